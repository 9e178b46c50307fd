/*
 * Compares the parameters that a host sees with a fixed table of names, IDs, defaults and texts.
 * The table follows the plug-in's parameter order, since the tests walk both by index; the
 * wrapper's Bypass and Program come right after it. Further tests cover step counts, choice names
 * and the way from text back to a value.
 */
#include "HostFixture.h"

namespace TMB::test
{
namespace
{

using HostParameterTest = HostFixture;

constexpr int numProductParameters = 10;

struct ExpectedParameter
{
    const char* name;
    float defaultValue;
    const char* textAtZero;
    // The midpoints fit rounding to the nearest index with ties going to the even one: two choices
    // give 0.5 x 1 = 0.5, index 0, and four give 0.5 x 3 = 1.5, index 2.
    const char* textAtHalf;
    const char* textAtOne;
};

// Normalised defaults and texts as a host shows them. A two-choice parameter
// reads 0.5 as its first choice, the four-choice Filter as its third.
const ExpectedParameter expectedParameters[numProductParameters] {
    { "Power",       1.0f, "Off",     "Off",      "On" },
    { "Tune",        0.0f, "0.00",    "50.00",    "100.0" },
    { "Filter",      1.0f, "LowPass", "HighPass", "Scoop" },
    { "FilterByp",   0.0f, "Off",     "Off",      "On" },
    { "Attack",      0.0f, "0.00",    "50.00",    "100.0" },
    { "AttackMute",  0.0f, "Off",     "Off",      "On" },
    { "Sustain",     0.0f, "0.00",    "50.00",    "100.0" },
    { "SustainMute", 0.0f, "Off",     "Off",      "On" },
    { "Mix",         0.0f, "0.00",    "50.00",    "100.0" },
    { "DryMute",     0.0f, "Off",     "Off",      "On" },
};

/** The VST3 parameter ID that JUCE's wrapper derives from a parameter ID string. */
juce::String vst3IdFor (const juce::String& parameterId)
{
    // Clears the top bit of the hash, because VST3 keeps parameter IDs from 0x80000000 upwards for
    // the host. A hash of -1, for example, becomes 2147483647.
    constexpr juce::uint32 positiveIds = 0x7fffffffu;
    return juce::String (static_cast<juce::uint32> (parameterId.hashCode()) & positiveIds);
}

juce::String idOf (const juce::AudioProcessorParameter& parameter)
{
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
    // An empty string can never match vst3IdFor, whose result has at least one digit, so a
    // parameter without a hosted ID fails the comparison.
    return hosted != nullptr ? hosted->getParameterID() : juce::String();
}

TEST_F (HostParameterTest, TenProductParametersThenBypassAndProgram)
{
    const auto& parameters = instance->getParameters();
    // Ten parameters plus two make 12. The assertion also keeps the indexes 10 and 11 below within
    // the list.
    ASSERT_EQ (parameters.size(), numProductParameters + 2);

    EXPECT_EQ (parameters[numProductParameters], instance->getBypassParameter());
    EXPECT_EQ (parameters[numProductParameters]->getName (1024), "Bypass");
    EXPECT_EQ (parameters[numProductParameters + 1]->getName (1024), "Program");
}

TEST_F (HostParameterTest, ProductParametersShowTheirIdsDefaultsAndTexts)
{
    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), numProductParameters);

    for (int i = 0; i < numProductParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        const auto& parameter = *parameters[i];
        SCOPED_TRACE (expected.name);

        EXPECT_EQ (parameter.getName (1024), expected.name);
        EXPECT_EQ (idOf (parameter), vst3IdFor (expected.name));
        EXPECT_TRUE (parameter.isAutomatable());
        EXPECT_EQ (parameter.getDefaultValue(), expected.defaultValue);
        // The instance is new and nothing has been set, so its current value must still be the
        // default.
        EXPECT_EQ (parameter.getValue(), expected.defaultValue);
        EXPECT_EQ (parameter.getText (0.0f, 1024), expected.textAtZero);
        EXPECT_EQ (parameter.getText (0.5f, 1024), expected.textAtHalf);
        EXPECT_EQ (parameter.getText (1.0f, 1024), expected.textAtOne);
    }
}

TEST_F (HostParameterTest, ChoiceParametersAreSteppedAndFloatParametersContinuous)
{
    const std::pair<const char*, int> steps[] { { "Power", 2 }, { "Filter", 4 }, { "FilterByp", 2 },
                                                { "AttackMute", 2 }, { "SustainMute", 2 }, { "DryMute", 2 } };

    for (const auto& [name, numSteps] : steps)
    {
        auto* parameter = findParameter (*instance, name);
        ASSERT_NE (parameter, nullptr) << name;
        EXPECT_TRUE (parameter->isDiscrete()) << name;
        EXPECT_EQ (parameter->getNumSteps(), numSteps) << name;
    }

    for (const auto* name : { "Tune", "Attack", "Sustain", "Mix" })
    {
        auto* parameter = findParameter (*instance, name);
        ASSERT_NE (parameter, nullptr) << name;
        EXPECT_FALSE (parameter->isDiscrete()) << name;
    }
}

TEST_F (HostParameterTest, FilterNamesEveryChoice)
{
    auto* filter = findParameter (*instance, "Filter");
    ASSERT_NE (filter, nullptr);

    const char* choices[] { "LowPass", "BandPass", "HighPass", "Scoop" };

    // Four choices lie a third apart: i = 1 gives 1/3 and BandPass, i = 3 gives 1 and Scoop.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (filter->getText ((float) i / 3.0f, 1024), choices[i]);
}

TEST_F (HostParameterTest, FloatTextsReadBackAsValues)
{
    auto* tune = findParameter (*instance, "Tune");
    ASSERT_NE (tune, nullptr);

    // Text is read on the 0 to 100 scale and returned normalised, so "5.25" gives 0.0525. A number
    // beyond the range is held at the end, 150 giving 1, and text without a number reads as 0.
    EXPECT_FLOAT_EQ (tune->getValueForText ("50"), 0.5f);
    EXPECT_FLOAT_EQ (tune->getValueForText ("5.25"), 0.0525f);
    EXPECT_FLOAT_EQ (tune->getValueForText ("100.0"), 1.0f);
    EXPECT_FLOAT_EQ (tune->getValueForText ("150"), 1.0f);
    EXPECT_FLOAT_EQ (tune->getValueForText ("none"), 0.0f);
}

TEST_F (HostParameterTest, ProgramParameterNamesThePrograms)
{
    auto* program = findParameter (*instance, "Program");
    ASSERT_NE (program, nullptr);

    // The order is that of the program indexes, spread over 0 to 1 in thirds, so Toms at index 2
    // sits at 2/3.
    const char* names[] { "Default", "Snare", "Toms", "BassDrum" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (program->getText ((float) i / 3.0f, 1024), names[i]);
}

} // namespace
} // namespace TMB::test
