/*
 * Checks what a host finds in a newly created Quillet processor: its name, buses, flags,
 * parameters and their texts. The processors come from the harness factory, and the tests read
 * them through the JUCE interface and, in places, through their own fields. One table of expected
 * parameters drives the check of IDs, kinds, defaults and texts. The last test changes one of two
 * instances and confirms that the other does not follow.
 */
#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

namespace
{

using namespace TMB;

// What one parameter should look like after creation. The default is a plain value, so for a
// choice it is the item's index: Filter has 3, shown as "Scoop", where the host sees the
// normalised value 1.
struct ParameterCase
{
    int index;
    const char* id;
    bool isChoice;
    float defaultPlain;
    const char* defaultText;
};

// Rows are matched by their index field, not by position. A parameter without a row would still be
// counted by the test below, but its properties would go unchecked.
const ParameterCase parameterCases[] {
    { Power, "Power", true, 1.0f, "On" },
    { Tune, "Tune", false, 0.0f, "0.00" },
    { Filter, "Filter", true, 3.0f, "Scoop" },
    { FilterByp, "FilterByp", true, 0.0f, "Off" },
    { Attack, "Attack", false, 0.0f, "0.00" },
    { AttackMute, "AttackMute", true, 0.0f, "Off" },
    { Sustain, "Sustain", false, 0.0f, "0.00" },
    { SustainMute, "SustainMute", true, 0.0f, "Off" },
    { Mix, "Mix", false, 0.0f, "0.00" },
    { DryMute, "DryMute", true, 0.0f, "Off" },
};

TEST (QuilletProcessor, IsCompleteWhenTheFactoryReturns)
{
    const auto processor = test::makeQuillet();

    EXPECT_EQ (processor->getName(), "Quillet");
    EXPECT_EQ (processor->getNumPrograms(), 4);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_TRUE (processor->valueTreeState.state.isValid());
    EXPECT_EQ (processor->valueTreeState.state.getType().toString(), "OK");
    // Set from the start, so the first setCurrentProgram call only clears the flag and selects
    // nothing.
    EXPECT_TRUE (processor->ignoreNextProgramChange.load());
    EXPECT_FALSE (processor->settingsChanged.load());
    EXPECT_EQ (processor->lastSampleRate.load(), 0.0);
    EXPECT_EQ (processor->lastBlockSize.load(), 0);
    EXPECT_EQ (processor->lastNumInputChannels.load(), 0);
    EXPECT_EQ (processor->lastNumOutputChannels.load(), 0);
    EXPECT_EQ (processor->numOutputParameters, 0);

    // The cast gives null unless the dsp really is a QuilletDsp, so the assertion has to come
    // before its fields are read.
    auto* dsp = dynamic_cast<QuilletDsp*> (processor->dsp);
    ASSERT_NE (dsp, nullptr);
    EXPECT_EQ (dsp->processor, processor.get());
    EXPECT_EQ (dsp->sampleRate, 0.0);
}

TEST (QuilletProcessor, HasOneStereoInputAndOneStereoOutput)
{
    const auto processor = test::makeQuillet();

    // Asserted first because getBus returns null for a bus that does not exist, and both pointers
    // are used without a check.
    ASSERT_EQ (processor->getBusCount (true), 1);
    ASSERT_EQ (processor->getBusCount (false), 1);

    const auto* input = processor->getBus (true, 0);
    const auto* output = processor->getBus (false, 0);
    EXPECT_EQ (input->getName(), "Input");
    EXPECT_EQ (output->getName(), "Output");
    EXPECT_EQ (input->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (output->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (input->isEnabled() && output->isEnabled());
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
}

TEST (QuilletProcessor, AnswersTheHostsSimpleQuestions)
{
    const auto processor = test::makeQuillet();

    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0) << "no tail before the first preparation";
    EXPECT_TRUE (processor->supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_EQ (processor->getLatencySamples(), 0);
    // Null tells the host that no parameter acts as the bypass; neither Power nor FilterByp is
    // offered as one.
    EXPECT_EQ (processor->getBypassParameter(), nullptr);
}

TEST (QuilletProcessor, CreatesTheTenParametersInIndexOrder)
{
    const auto processor = test::makeQuillet();
    const auto& parameters = processor->getParameters();

    ASSERT_EQ (processor->numParameters, numQuilletParameters);
    ASSERT_EQ (parameters.size(), numQuilletParameters);

    for (const auto& c : parameterCases)
    {
        SCOPED_TRACE (c.id);
        // The ranged type is needed for convertFrom0to1 below.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[c.index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (processor->parameterIds[c.index], c.id);
        EXPECT_EQ (parameter->getParameterID(), c.id);
        EXPECT_EQ (parameter->getName (100), c.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // Comparing two booleans checks both directions: a choice must be an AudioParameterChoice
        // and a continuous parameter must not be one.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr, c.isChoice);

        EXPECT_EQ (processor->lastSentValues[c.index], c.defaultPlain);
        // Compares addresses, not numbers: the processor must hold the very atomic that the value
        // tree state updates, or it would miss later changes.
        EXPECT_EQ (processor->parameterValues[c.index], processor->valueTreeState.getRawParameterValue (c.id));
        EXPECT_EQ (test::plainValue (*processor, c.index), c.defaultPlain);
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.defaultText);
        EXPECT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), c.defaultPlain);
    }
}

TEST (QuilletProcessor, ShowsChoiceAndValueTexts)
{
    const auto processor = test::makeQuillet();
    const auto& parameters = processor->getParameters();

    const juce::StringArray filterTexts { "LowPass", "BandPass", "HighPass", "Scoop" };
    // Four choices split the normalised range into thirds, so i = 2 gives 0.667, which has to read
    // "HighPass".
    for (int i = 0; i < filterTexts.size(); ++i)
        EXPECT_EQ (parameters[Filter]->getText ((float) i / 3.0f, 100), filterTexts[i]);

    EXPECT_EQ (parameters[Power]->getText (0.0f, 100), "Off");
    EXPECT_EQ (parameters[Power]->getText (1.0f, 100), "On");
    EXPECT_EQ (parameters[Filter]->getValueForText ("HighPass"), 2.0f / 3.0f);

    for (const auto index : { Tune, Attack, Sustain, Mix })
    {
        EXPECT_EQ (parameters[index]->getText (0.0f, 100), "0.00");
        EXPECT_EQ (parameters[index]->getText (0.5f, 100), "50.00");
        EXPECT_EQ (parameters[index]->getText (1.0f, 100), "100.0");
        // The value is just under 0.00035. Times 100 in double precision it is 0.0349999988, which
        // would show as 0.03; the single-precision product lands just above 0.035 and shows as
        // 0.04.
        EXPECT_EQ (parameters[index]->getText (0x1.6f0068p-12f, 100), "0.04") << "shown in single precision";
        EXPECT_EQ (parameters[index]->getValueForText ("5.25"), 0.0525f);
        // 150 percent would be 1.5 and is held at the top of the range, while text without a
        // number counts as 0.
        EXPECT_EQ (parameters[index]->getValueForText ("150"), 1.0f);
        EXPECT_EQ (parameters[index]->getValueForText ("none"), 0.0f);
    }
}

TEST (QuilletProcessor, PlainValuesFollowTheHostsNormalisedValues)
{
    const auto processor = test::makeQuillet();

    // Filter's plain range is 0 to 3, so a third of the way is 1. Attack runs from 0 to 1, where
    // plain and normalised values are the same.
    test::setNormalised (*processor, Filter, 1.0f / 3.0f);
    test::setNormalised (*processor, Attack, 0.25f);
    test::setNormalised (*processor, Power, 0.0f);

    EXPECT_EQ (test::plainValue (*processor, Filter), 1.0f);
    EXPECT_EQ (test::plainValue (*processor, Attack), 0.25f);
    EXPECT_EQ (test::plainValue (*processor, Power), 0.0f);
}

TEST (QuilletProcessor, InstancesShareNothing)
{
    const auto first = test::makeQuillet();
    const auto second = test::makeQuillet();

    test::setNormalised (*first, Mix, 0.75f);
    // Without this the program change would be swallowed and the first instance would stay at
    // program 0. Program 3 then replaces the 0.75 in Mix with its own 0.515.
    first->ignoreNextProgramChange = false;
    first->setCurrentProgram (3);

    juce::MemoryBlock firstState;
    first->getStateInformation (firstState);

    EXPECT_EQ (test::plainValue (*second, Mix), 0.0f);
    EXPECT_EQ (second->getCurrentProgram(), 0);
    EXPECT_TRUE (second->ignoreNextProgramChange.load());
    EXPECT_NE (first->dsp, second->dsp);

    juce::MemoryBlock secondState;
    second->getStateInformation (secondState);
    EXPECT_NE (firstState, secondState);
}

} // namespace
