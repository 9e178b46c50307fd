/*
 * Drives a RecordingProcessor through preparation, normal blocks and bypassed blocks, and compares
 * what its recorder saw with the expected sequence. Preparation stores the host's settings and
 * raises settingsChanged when they differ from the previous ones; the next block then hands over
 * every parameter, while other blocks hand over only those that moved far enough from the value
 * last sent. Tests therefore prepare first, change values, process a block and then read the
 * recorded calls. Further tests cover the bus layouts, a product without parameters, gestures and
 * the default editor.
 */
#include "ProcessorHarness.h"
#include "RecordingProduct.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace TMB;
using test::HandOver;

// The framework builds a new fixture for each test, so the processor starts unprepared and with an
// empty record every time.
class BlockProcessing : public testing::Test
{
protected:
    // The input is silent because these tests look at the recorded calls, not at the sound. The
    // default of 16 samples is the number that reappears in the expected process entries.
    void processBlock (int numSamples = 16)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // The value goes in as a normalised one, and the tests expect the same number to be handed
    // over. They rely on plain and normalised values being equal for these parameters.
    void setPlain (int index, float value)
    {
        test::setNormalised (processor, index, value);
    }

    std::vector<HandOver> takeCalls()
    {
        // A moved-from vector is valid but its content is unspecified, so clear() is what
        // guarantees that the next block records into an empty list. Some tests call this only to
        // discard what has been recorded so far.
        auto calls = std::move (processor.recorder.calls);
        processor.recorder.calls.clear();
        return calls;
    }

    test::RecordingProcessor processor;
};

TEST_F (BlockProcessing, FirstPreparationStoresTheSettingsAndChangesNothingElse)
{
    // Lowered first, so that finding it raised below proves that the preparation raised it.
    processor.ignoreNextProgramChange = false;
    test::prepare (processor, 44100.0, 512);

    EXPECT_TRUE (processor.ignoreNextProgramChange.load());
    EXPECT_FALSE (processor.settingsChanged.load());
    EXPECT_EQ (processor.lastSampleRate.load(), 44100.0);
    EXPECT_EQ (processor.lastBlockSize.load(), 512);
    EXPECT_EQ (processor.lastNumInputChannels.load(), 2);
    EXPECT_EQ (processor.lastNumOutputChannels.load(), 2);

    EXPECT_EQ (processor.recorder.numPrepares, 1);
    EXPECT_EQ (processor.recorder.sampleRate, 44100.0);
    EXPECT_EQ (processor.recorder.maxBlockSize, 512);
    EXPECT_EQ (processor.recorder.numInputChannels, 2);
}

constexpr auto infinity = std::numeric_limits<double>::infinity();
constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr auto epsilon = std::numeric_limits<double>::epsilon();

// One pair of preparations: the first always in stereo with blocks of 512, the second with the
// settings given here.
struct SettingsCase
{
    const char* what;
    double firstRate;
    double sampleRate;
    int blockSize;
    bool mono;
    // Whether the second preparation must raise settingsChanged.
    bool changed;
};

// Near 44100 doubles lie about 7.3e-12 apart and the tolerance is about 9.8e-12. The factor 1 +
// epsilon moves the rate by one step, which counts as the same rate; 1 + 4 * epsilon moves it by
// five, about 3.6e-11, which counts as new.
const SettingsCase settingsCases[] {
    { "same settings", 44100.0, 44100.0, 512, false, false },
    { "new sample rate", 44100.0, 48000.0, 512, false, true },
    { "new block size", 44100.0, 44100.0, 256, false, true },
    { "stereo to mono", 44100.0, 44100.0, 512, true, true },
    { "rate within the tolerance", 44100.0, 44100.0 * (1.0 + epsilon), 512, false, false },
    { "rate just outside the tolerance", 44100.0, 44100.0 * (1.0 + 4 * epsilon), 512, false, true },
    { "rate not a number", 44100.0, notANumber, 512, false, true },
    { "not a number twice", notANumber, notANumber, 512, false, true },
    { "a negative rate and its positive", -48000.0, 48000.0, 512, false, true },
    // JUCE 7.0.5's own approximatelyEqual gets these five wrong: it calls an
    // infinite rate equal to every other rate but itself, and scales its
    // tolerance by the larger value rather than the larger magnitude.
    { "an infinite rate after a finite one", 44100.0, infinity, 512, false, true },
    { "a finite rate after an infinite one", infinity, 44100.0, 512, false, true },
    { "minus infinity after infinity", infinity, -infinity, 512, false, true },
    { "an infinite rate twice", infinity, infinity, 512, false, false },
    { "a negative rate within the tolerance", -48000.0, -48000.0 * (1.0 + epsilon), 512, false, false },
};

class PreparationSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P (PreparationSettings, MarkAChangeOnlyWhenTheyDiffer)
{
    const auto& c = GetParam();
    test::RecordingProcessor processor;
    test::prepare (processor, c.firstRate, 512);
    // The first preparation raised this flag. With it lowered, the check below shows that the
    // second one was not taken for a first preparation, even after a rate that was negative,
    // infinite or not a number.
    processor.ignoreNextProgramChange = false;

    test::prepare (processor, c.sampleRate, c.blockSize,
                   c.mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());

    EXPECT_EQ (processor.settingsChanged.load(), c.changed) << c.what;
    EXPECT_FALSE (processor.ignoreNextProgramChange.load()) << c.what;
    EXPECT_EQ (processor.lastBlockSize.load(), c.blockSize);
    EXPECT_EQ (processor.recorder.numPrepares, 2);
}

INSTANTIATE_TEST_SUITE_P (Cases, PreparationSettings, testing::ValuesIn (settingsCases));

// The third preparation repeats the second, so on its own it would report no change. The flag must
// survive it, because no block has yet handed the parameters over for the new rate.
TEST_F (BlockProcessing, ThePreparationFlagIsNeverClearedByAnotherPreparation)
{
    test::prepare (processor, 44100.0, 512);
    test::prepare (processor, 48000.0, 512);
    test::prepare (processor, 48000.0, 512);

    EXPECT_TRUE (processor.settingsChanged.load());
}

TEST_F (BlockProcessing, PreparingAtRateZeroCountsAsNeverPrepared)
{
    test::prepare (processor, 0.0, 512);
    processor.ignoreNextProgramChange = false;
    // Rate and block size both differ from the previous call, yet no change is reported: a stored
    // rate of zero marks the processor as unprepared, so this call takes the path of a first
    // preparation.
    test::prepare (processor, 48000.0, 256);

    EXPECT_TRUE (processor.ignoreNextProgramChange.load());
    EXPECT_FALSE (processor.settingsChanged.load());
}

TEST_F (BlockProcessing, FirstBlockHandsOverOnlyValuesThatLeftTheirDefaults)
{
    // Set before the first preparation and still handed over by the first block. Parameters 0 and
    // 2 stay at their default of 0 and must not appear.
    setPlain (1, 0.25f);
    test::prepare (processor, 48000.0, 64);
    processBlock();

    // In a process entry the second field is the number of samples and the third is always 0; in
    // the other two kinds they are the parameter's index and value.
    const std::vector<HandOver> expected {
        { HandOver::setParameter, 1, 0.25f },
        { HandOver::parameterUpdated, 1, 0.25f },
        { HandOver::process, 16, 0.0f },
    };
    EXPECT_EQ (takeCalls(), expected);
    // The first processed block is what lowers the flag that the preparation raised.
    EXPECT_FALSE (processor.ignoreNextProgramChange.load());
}

TEST_F (BlockProcessing, ChangedSettingsHandEveryParameterOverOnceInAscendingOrder)
{
    test::prepare (processor, 48000.0, 64);
    // This block uses up the first hand-over, so that what follows comes from the change of rate
    // alone.
    processBlock();
    setPlain (2, 0.5f);
    test::prepare (processor, 96000.0, 64);
    // Discards the earlier block's record; otherwise its process entry would come first in the
    // comparison below.
    takeCalls();

    processBlock (8);
    // Parameters 0 and 1 have not moved but are sent again because the settings changed. Parameter
    // 2, which did move, is sent once and not a second time for its move.
    const std::vector<HandOver> expected {
        { HandOver::setParameter, 0, 0.0f }, { HandOver::parameterUpdated, 0, 0.0f },
        { HandOver::setParameter, 1, 0.0f }, { HandOver::parameterUpdated, 1, 0.0f },
        { HandOver::setParameter, 2, 0.5f }, { HandOver::parameterUpdated, 2, 0.5f },
        { HandOver::process, 8, 0.0f },
    };
    EXPECT_EQ (takeCalls(), expected);
    EXPECT_FALSE (processor.settingsChanged.load());

    // With the flag lowered and nothing moved, only the processing itself is recorded.
    processBlock (8);
    EXPECT_EQ (takeCalls(), (std::vector<HandOver> { { HandOver::process, 8, 0.0f } }));
}

TEST_F (BlockProcessing, SmallMovesAccumulateUntilTheyReachTheThreshold)
{
    test::prepare (processor, 48000.0, 64);
    setPlain (0, 0.5f);
    processBlock();
    takeCalls();

    // The move is 0.00005, half the threshold of 0.0001, so nothing is sent and 0.5 stays the
    // value last sent.
    setPlain (0, 0.50005f);
    processBlock();
    EXPECT_EQ (takeCalls().size(), 1u) << "0.00005 is below the threshold";

    // The distance is measured from the last sent value, 0.5, and so reaches the threshold.
    // Measured from the previous block's 0.50005 it would again be only 0.00005, and a slow
    // movement would never be sent.
    setPlain (0, 0.5001f);
    processBlock();
    const std::vector<HandOver> expected {
        { HandOver::setParameter, 0, 0.5001f },
        { HandOver::parameterUpdated, 0, 0.5001f },
        { HandOver::process, 16, 0.0f },
    };
    EXPECT_EQ (takeCalls(), expected);
}

TEST_F (BlockProcessing, AMoveOfExactlyTheThresholdIsHandedOver)
{
    test::prepare (processor, 48000.0, 64);
    // The last sent value is still the default 0, so the difference is exactly 0.0001f, without
    // rounding. The comparison has to include equality for this to be sent.
    setPlain (2, 0.0001f);
    processBlock();

    ASSERT_FALSE (processor.recorder.calls.empty());
    EXPECT_EQ (processor.recorder.calls.front(), (HandOver { HandOver::setParameter, 2, 0.0001f }));
}

TEST_F (BlockProcessing, TheThresholdIsComparedInSinglePrecision)
{
    // The move from `from` to `to` is 0.0001f once rounded to float, and so
    // handed over, but 9.9999997e-5 exactly, below the threshold.
    constexpr float from = 0x1.c2da02p-18f;
    constexpr float to = 0x1.bf9bcep-14f;
    // These two checks confirm the premise: the same pair lies on the threshold in float and below
    // it in double. Without that the test could pass whichever precision the processor used.
    ASSERT_EQ (to - from, 0.0001f);
    ASSERT_LT ((double) to - (double) from, (double) 0.0001f);

    test::prepare (processor, 48000.0, 64);
    // The start value is about 0.0000067, too close to the default 0 to be sent directly. Going by
    // way of 0.5 makes the move large enough, so that it becomes the last sent value.
    setPlain (0, 0.5f);
    processBlock();
    setPlain (0, from);
    processBlock();
    ASSERT_EQ (processor.lastSentValues[0], from);
    takeCalls();

    setPlain (0, to);
    processBlock();

    ASSERT_FALSE (processor.recorder.calls.empty());
    EXPECT_EQ (processor.recorder.calls.front(), (HandOver { HandOver::setParameter, 0, to }));
}

// Hosts may send blocks of no samples. The hand-over must not depend on there being audio, and the
// signal processor is still called, with a count of 0.
TEST_F (BlockProcessing, AnEmptyBlockStillHandsOverAndProcesses)
{
    test::prepare (processor, 48000.0, 64);
    setPlain (0, 0.75f);
    processBlock (0);

    const std::vector<HandOver> expected {
        { HandOver::setParameter, 0, 0.75f },
        { HandOver::parameterUpdated, 0, 0.75f },
        { HandOver::process, 0, 0.0f },
    };
    EXPECT_EQ (takeCalls(), expected);
}

TEST_F (BlockProcessing, BypassWithoutLatencyPassesTheBlockThroughUntouched)
{
    test::prepare (processor, 48000.0, 64);
    setPlain (0, 0.9f);

    juce::AudioBuffer<double> buffer (2, 32);
    // The left channel runs from 0.01 to 0.32 and the right has twice those values, so swapped
    // channels, a shift or a gain would all show in the exact comparison below.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 32; ++i)
            buffer.setSample (ch, i, 0.01 * (i + 1) * (ch + 1));
    const juce::AudioBuffer<double> original (buffer);

    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));

    EXPECT_TRUE (processor.recorder.calls.empty());
    EXPECT_EQ (processor.recorder.numBypassed, 0);
    // A bypassed block, unlike a processed one, leaves this flag raised and hands over no
    // parameters.
    EXPECT_TRUE (processor.ignoreNextProgramChange.load());

    // The move to 0.9 was not lost: it is still measured against the value last sent, so the first
    // normal block passes it on before processing.
    processBlock();
    EXPECT_EQ (processor.recorder.calls.front(), (HandOver { HandOver::setParameter, 0, 0.9f }))
        << "changes made during a bypass reach the signal processor afterwards";
}

TEST_F (BlockProcessing, BypassWithLatencyLetsTheSignalProcessorBypass)
{
    // Has to be set before the preparation, which is where the processor takes over the latency it
    // reports to the host.
    processor.recorder.reportedLatency = 7;
    test::prepare (processor, 48000.0, 64);
    EXPECT_EQ (processor.getLatencySamples(), 7);

    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);

    EXPECT_EQ (processor.recorder.numBypassed, 1);
    // The bypass itself goes to the signal processor, but neither parameters nor a normal process
    // call do.
    EXPECT_TRUE (processor.recorder.calls.empty());
}

TEST_F (BlockProcessing, SetParameterValueSetsTheValueInsideAGesture)
{
    // Writes both kinds of notification into one list, so that their order can be checked as well
    // as their number.
    struct GestureListener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override { events.add ("value " + juce::String (value)); }
        void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }
        juce::StringArray events;
    } listener;

    auto* parameter = processor.getParameters()[1];
    parameter->addListener (&listener);
    processor.setParameterValue (1, 0.5f);
    // These three indices belong to no parameter, one below the range and two above it. The calls
    // must return without any event reaching the parameter being watched.
    processor.setParameterValue (-1, 0.5f);
    processor.setParameterValue (64, 0.5f);
    processor.setParameterValue (40, 0.5f);
    // The processor belongs to the fixture and outlives this local listener, so it must not keep a
    // pointer to it.
    parameter->removeListener (&listener);

    EXPECT_EQ (listener.events, (juce::StringArray { "begin", "value 0.5", "end" }));
    EXPECT_EQ (test::plainValue (processor, 1), 0.5f);
}

TEST (BaseProcessor, AnEmptyProductStartsEmpty)
{
    // Built with no parameters, which also leaves it without programs.
    test::RecordingProcessor processor (0);

    EXPECT_EQ (processor.getNumPrograms(), 0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.numParameters, 0);
    EXPECT_TRUE (processor.ignoreNextProgramChange.load());
    EXPECT_FALSE (processor.settingsChanged.load());
    EXPECT_EQ (processor.getProgramName (0), "");

    // Lowered so that the program change is not simply swallowed by the flag; the index must stay
    // 0 because there is no program 2.
    processor.ignoreNextProgramChange = false;
    processor.setCurrentProgram (2);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // The flag must be lowered even when there is no parameter to hand over, or it would stay
    // raised for good.
    processor.settingsChanged = true;
    processor.syncParameters();
    EXPECT_FALSE (processor.settingsChanged.load());
}

struct LayoutCase
{
    const char* what;
    juce::AudioChannelSet input, output;
    bool accepted;
};

class BusLayouts : public testing::TestWithParam<LayoutCase> {};

// Both sides must carry the same layout, and that layout must be mono or stereo. The row with two
// discrete channels shows that the channel sets are compared, not merely the number of channels.
TEST_P (BusLayouts, AcceptOnlyMonoOrStereoOnBothSides)
{
    const auto& c = GetParam();
    test::RecordingProcessor processor;
    EXPECT_EQ (processor.isBusesLayoutSupported (test::layoutWith (c.input, c.output)), c.accepted) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BusLayouts,
    testing::Values (
        LayoutCase { "mono to mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        LayoutCase { "stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        LayoutCase { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        LayoutCase { "stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        LayoutCase { "disabled input", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
        LayoutCase { "disabled output", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), false },
        LayoutCase { "three channels", juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR(), false },
        LayoutCase { "5.1", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
        LayoutCase { "stereo and discrete two", juce::AudioChannelSet::stereo(),
                     juce::AudioChannelSet::discreteChannels (2), false }));

TEST (BusLayouts, AMissingMainBusIsRefused)
{
    test::RecordingProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    // Only an output bus is added, so the list of input buses is empty. That differs from a
    // disabled input, where the bus exists but has no channels.
    layout.outputBuses.add (juce::AudioChannelSet::stereo());

    EXPECT_FALSE (processor.isBusesLayoutSupported (layout));
}

TEST (ProcessorFramework, OffersTheGenericEditorUntilAProductHasItsOwn)
{
    // Declared before the editor so that it is destroyed after it; a JUCE editor must be gone
    // before its processor is.
    test::RecordingProcessor processor;
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    EXPECT_TRUE (processor.hasEditor());
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);
}

} // namespace
