/*
 * Checks how the four factory programs are stored, selected and applied. The flag
 * ignoreNextProgramChange decides whether a selection counts: while it is set, setCurrentProgram
 * only clears it; otherwise the call clamps the index and writes the program's values to the
 * parameters. Creation sets the flag and so does the first preparation, while a processed block or
 * a completed change leaves it clear. Tests that need a change to work at once clear the flag by
 * hand or process a block first. The dsp receives new values when the next block is processed.
 */
#include "ProcessorHarness.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

namespace
{

using namespace TMB;

/** Records the values the host is told, in order. */
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }

    // Counting the beginnings is enough to show whether a gesture was sent.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
    int gestures = 0;
};

// The audio is silent because only the side effects matter here: the block passes changed
// parameter values to the dsp and clears the swallow flag.
void processOneBlock (juce::AudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

struct ProgramRow
{
    const char* name;
    float values[numQuilletParameters];
};

// Values are normalised and stand in parameter index order. Filter, the third, is therefore 1 for
// Scoop, whose plain value is 3, and 0 for LowPass.
const ProgramRow factoryPrograms[] {
    { "Default", { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0 } },
    { "Snare", { 1, 0.604f, 1, 0, 0.512f, 0, 0.308f, 0, 0.307f, 0 } },
    { "Toms", { 1, 0.395f, 1, 0, 0.407f, 0, 0.391f, 0, 0.515f, 0 } },
    { "BassDrum", { 1, 0.187f, 0, 0, 0.305f, 0, 0.303f, 0, 0.515f, 0 } },
};

TEST (Programs, HoldTheFourFactoryRecords)
{
    const auto processor = test::makeQuillet();
    ASSERT_EQ (processor->numPrograms, 4);

    for (int p = 0; p < 4; ++p)
    {
        const auto& record = processor->programs[p];
        EXPECT_EQ (record.index, p);
        EXPECT_EQ (record.name, factoryPrograms[p].name);
        EXPECT_EQ (processor->getProgramName (p), factoryPrograms[p].name);
        ASSERT_EQ (record.numValues, numQuilletParameters);

        for (int i = 0; i < numQuilletParameters; ++i)
            EXPECT_EQ (record.values[i], factoryPrograms[p].values[i]) << record.name << " value " << i;
    }

    // This is 0.604 rounded to single precision, so the record must hold exactly what the float
    // literal gives.
    EXPECT_EQ (processor->programs[1].values[Tune], 0.60399997234344482421875f);
}

TEST (Programs, TheFirstChangeAfterCreationIsSwallowed)
{
    const auto processor = test::makeQuillet();

    processor->setCurrentProgram (1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_FALSE (processor->ignoreNextProgramChange.load());
    EXPECT_EQ (test::plainValue (*processor, Attack), 0.0f);

    processor->setCurrentProgram (1);
    EXPECT_EQ (processor->getCurrentProgram(), 1);
    EXPECT_FLOAT_EQ (test::plainValue (*processor, Attack), 0.512f);
}

TEST (Programs, ASwallowBeforeTheFirstPreparationIsFollowedByAnother)
{
    const auto processor = test::makeQuillet();
    processor->setCurrentProgram (2);
    // The call above used up the flag from creation, but the first preparation sets it again. The
    // second call is therefore lost too, and only the third selects program 2.
    test::prepare (*processor, 48000.0, 512);

    processor->setCurrentProgram (2);
    EXPECT_EQ (processor->getCurrentProgram(), 0);

    processor->setCurrentProgram (2);
    EXPECT_EQ (processor->getCurrentProgram(), 2);
}

TEST (Programs, OnlyOneChangeIsSwallowedWhenNoneCameBeforePreparation)
{
    const auto processor = test::makeQuillet();
    test::prepare (*processor, 48000.0, 512);

    // Creation and preparation have both set the flag by now, yet it does not count: one swallowed
    // call clears it.
    processor->setCurrentProgram (2);
    EXPECT_EQ (processor->getCurrentProgram(), 0);

    processor->setCurrentProgram (2);
    EXPECT_EQ (processor->getCurrentProgram(), 2);
}

/** Runs the processor's first preparation the moment a parameter changes, as a host thread might. */
struct PreparationDuringChange : juce::AudioProcessorParameter::Listener
{
    explicit PreparationDuringChange (juce::AudioProcessor& p) : processor (p) {}

    void parameterValueChanged (int, float) override
    {
        // Only the first notification prepares; later ones pass without effect.
        if (! prepared)
            test::prepare (processor, 48000.0, 512);

        prepared = true;
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessor& processor;
    bool prepared = false;
};

TEST (Programs, AChangeEndsWithNoChangeSwallowedEvenIfAPreparationCameBetween)
{
    const auto processor = test::makeQuillet();
    // Uses up the swallow from creation, so that the next call really applies the program.
    processor->setCurrentProgram (1);
    ASSERT_FALSE (processor->ignoreNextProgramChange.load());

    PreparationDuringChange preparation (*processor);
    auto* tune = processor->valueTreeState.getParameter (processor->parameterIds[Tune]);
    // Tune is the second value a program applies, so the preparation strikes while the later ones
    // are still to come.
    tune->addListener (&preparation);

    processor->setCurrentProgram (1);
    // The listener is a local object and has to be removed before it goes out of scope.
    tune->removeListener (&preparation);

    ASSERT_TRUE (preparation.prepared);
    EXPECT_EQ (processor->getCurrentProgram(), 1);
    // The preparation set the flag in the middle of the change, so the change must clear it when
    // it ends. Otherwise the selection of program 2 below would be lost.
    EXPECT_FALSE (processor->ignoreNextProgramChange.load());

    processor->setCurrentProgram (2);
    EXPECT_EQ (processor->getCurrentProgram(), 2);
}

TEST (Programs, AProcessedBlockEndsTheSwallowButABypassedOneDoesNot)
{
    const auto processor = test::makeQuillet();
    test::prepare (*processor, 48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlockBypassed (buffer, midi);
    EXPECT_TRUE (processor->ignoreNextProgramChange.load());

    // Unlike the bypassed block, this one clears the flag, so the very next selection takes
    // effect.
    processOneBlock (*processor);
    processor->setCurrentProgram (2);
    EXPECT_EQ (processor->getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (test::plainValue (*processor, Mix), 0.515f);
}

TEST (Programs, IndicesAreClamped)
{
    const auto processor = test::makeQuillet();
    processor->ignoreNextProgramChange = false;

    // 100 is held at the last index, 3, and -5 below at 0. getProgramName limits its index in the
    // same way.
    processor->setCurrentProgram (100);
    EXPECT_EQ (processor->getCurrentProgram(), 3);
    EXPECT_EQ (test::plainValue (*processor, Filter), 0.0f) << "BassDrum selects LowPass";

    processor->setCurrentProgram (-5);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (test::plainValue (*processor, Filter), 3.0f) << "Default selects Scoop";

    EXPECT_EQ (processor->getProgramName (-1), "Default");
    EXPECT_EQ (processor->getProgramName (7), "BassDrum");
}

TEST (Programs, ApplyingSnareTellsTheHostEveryValueInOrderWithoutGestures)
{
    const auto processor = test::makeQuillet();
    processor->ignoreNextProgramChange = false;
    HostRecorder host;
    processor->addListener (&host);

    processor->setCurrentProgram (1);
    processor->removeListener (&host);

    const auto& snare = factoryPrograms[1];
    std::vector<std::pair<int, float>> expected;
    // The host is told normalised values, so the entry for Filter is { 2, 1.0 } although its plain
    // value is 3.
    for (int i = 0; i < numQuilletParameters; ++i)
        expected.push_back ({ i, snare.values[i] });

    // Comparing the whole list checks order, number and values together. Parameters that already
    // held the program's value, such as Power at 1, must be reported too.
    EXPECT_EQ (host.changes, expected);
    EXPECT_EQ (host.gestures, 0);

    const juce::StringArray texts { "On", "60.40", "Scoop", "Off", "51.20", "Off", "30.80", "Off", "30.70", "Off" };
    for (int i = 0; i < numQuilletParameters; ++i)
        EXPECT_EQ (processor->getParameters()[i]->getCurrentValueAsText(), texts[i]) << i;
}

TEST (Programs, DefaultReturnsEveryParameterToItsDefault)
{
    const auto processor = test::makeQuillet();
    processor->ignoreNextProgramChange = false;
    // BassDrum first moves Tune, Filter, Attack, Sustain and Mix away from their defaults; without
    // it the check would pass on an untouched processor.
    processor->setCurrentProgram (3);
    processor->setCurrentProgram (0);

    for (auto* parameter : processor->getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (100);
}

TEST (Programs, TheNewValuesReachTheSignalProcessorWithTheNextBlock)
{
    const auto processor = test::makeQuillet();
    test::prepare (*processor, 48000.0, 512);
    processOneBlock (*processor);

    processor->setCurrentProgram (1);
    // The parameter has already changed, but the record of what the dsp was last sent has not,
    // because sending waits for the next block.
    EXPECT_EQ (processor->lastSentValues[Attack], 0.0f);

    processOneBlock (*processor);
    EXPECT_FLOAT_EQ (processor->lastSentValues[Attack], 0.512f);
    // The dsp is sent plain values, so Filter's normalised 1 arrives as 3.
    EXPECT_FLOAT_EQ (processor->lastSentValues[Filter], 1.0f * 3.0f);
}

TEST (Programs, NamesCannotBeChanged)
{
    const auto processor = test::makeQuillet();
    processor->changeProgramName (0, "Mine");

    EXPECT_EQ (processor->getProgramName (0), "Default");
}

} // namespace
