/*
 * Runs the tool's render command and compares the files it writes, sample by sample, with a
 * reference made by driving the processor directly in the test process. A typical test writes an
 * input, starts the command through HostToolRun, reads the result back and holds it against
 * expectedRender, which adds the reported tail to the input and passes it to renderInProcess. Both
 * sides must apply the same program and settings, so snareSettings feeds the command line and the
 * reference alike. The last suite gives the command arguments or files that it must refuse and
 * checks that the folder stays as it was.
 */
#include "DrumPattern.h"
#include "HostToolRun.h"
#include "ProcessorHarness.h"
#include "QuilletParameterId.h"
#include "RenderLength.h"
#include "RenderTestFiles.h"

#include <unistd.h>

namespace TMB::test
{
namespace
{

// Indexes in the factory's program list, where 0 is Default. They have to agree with the names and
// the index that the tests pass to --program, or command and reference would use different
// programs.
constexpr int snare = 1;
constexpr int toms = 2;
constexpr int bassDrum = 3;
// Filter's four choices lie a third apart, so index 2, HighPass, is 2/3 once normalised.
constexpr float highPass = 2.0f / 3.0f;


/** One normalised parameter value, as the command's --set gives it and the reference applies it. */
struct Setting
{
    int index;
    float normalised;
    // Read by snareArguments alone. Settings that serve just the reference leave it empty.
    const char* argument;
};

// The number and the text in a row must mean the same value, because the reference takes the first
// and the command the second.
const Setting snareSettings[] { { Attack, 0.6f, "Attack=0.6" }, { Filter, highPass, "Filter=HighPass" } };

/**
    The same steps on the plug-in's own code, in process: layout and precision,
    the state, preparation, one block, the program and the settings, one more
    block, preparation again, then the input block by block.
*/
template <typename Sample>
juce::AudioBuffer<float> renderInProcess (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize,
                                          int program, const juce::Array<Setting>& settings,
                                          const juce::MemoryBlock& state = {})
{
    const auto numChannels = input.getNumChannels();
    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    auto processor = makeQuillet();
    // Precision is chosen before prepare, so that the processor is prepared for the sample type it
    // is about to receive.
    processor->setProcessingPrecision (std::is_same_v<Sample, double> ? juce::AudioProcessor::doublePrecision
                                                                      : juce::AudioProcessor::singlePrecision);

    if (! state.isEmpty())
        processor->setStateInformation (state.getData(), (int) state.getSize());

    prepare (*processor, sampleRate, blockSize, channels);
    juce::MidiBuffer midi;
    juce::AudioBuffer<Sample> silence (numChannels, blockSize);
    silence.clear();
    // One block has to pass before the program is set: HostProgramTest shows that a hosted
    // instance swallows a program change made before its first block.
    processor->processBlock (silence, midi);

    // A negative index means that no program is selected.
    if (program >= 0)
    {
        processor->setCurrentProgram (program);
        processor->processBlock (silence, midi);
    }

    // Settings come after the program because a program sets the parameters itself and would
    // overwrite them. With Toms and Mix at 0.9, Tune keeps the program's value and Mix takes the
    // setting.
    for (const auto& setting : settings)
        setNormalised (*processor, setting.index, setting.normalised);

    silence.clear();
    processor->processBlock (silence, midi);
    // Preparing again puts a fresh start between the silent blocks, which just let the values
    // through, and the first sample of the input.
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> output (numChannels, input.getNumSamples());

    for (int position = 0; position < input.getNumSamples(); position += blockSize)
    {
        // The last block holds what is left and may be shorter. With 48000 samples and blocks of
        // 512, 93 full blocks cover 47616 samples and the last one has 384.
        const auto numSamples = juce::jmin (blockSize, input.getNumSamples() - position);
        juce::AudioBuffer<Sample> block (numChannels, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (ch, i, (Sample) input.getSample (ch, position + i));

        // The block is processed in place, so the same buffer holds the result that is copied out
        // below. For double precision, the way back to float happens after processing, as the
        // output buffer is float in both cases.
        processor->processBlock (block, midi);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                output.setSample (ch, position + i, (float) block.getSample (ch, i));
    }

    return output;
}

/** What the command must write: the input, then as much silence as the bundle reports for its tail. */
template <typename Sample>
juce::AudioBuffer<float> expectedRender (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize,
                                         int program, const juce::Array<Setting>& settings,
                                         const juce::MemoryBlock& state = {})
{
    const auto tail = reportedTailSamples (sampleRate);
    // An EXPECT, since this function returns a value and cannot use ASSERT. The tail is appended
    // as real silence, so the processor runs on through it and the result has the input's length
    // plus the tail.
    EXPECT_GE (tail, 0);
    return renderInProcess<Sample> (withSilenceAfter (input, tail), sampleRate, blockSize, program, settings, state);
}

// Base of the render fixtures, adding a full round trip through files to the folder and path
// helper that it inherits.
class HostRenderCommandTest : public RenderFolderTest
{
protected:
    /** Renders the file `in.wav` (written from `input`) with these extra arguments into `out.wav`. */
    AudioFile renderFile (const juce::AudioBuffer<float>& input, double sampleRate, const juce::StringArray& arguments)
    {
        // The names are fixed, so a second call in the same test replaces both files. A test that
        // compares two renders keeps the returned AudioFile of the first.
        writeAudio (folder.getChildFile ("in.wav"), input, sampleRate);

        juce::StringArray command { "render", "--in", path ("in.wav"), "--out", path ("out.wav") };
        command.addArray (arguments);
        const auto run = HostToolRun::run (command);
        // A failed run is recorded with the tool's output, but the function still goes on to read
        // the file, because it has to return something.
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return readAudio (folder.getChildFile ("out.wav"));
    }
};

juce::StringArray snareArguments()
{
    // Yields --program Snare --set Attack=0.6 --set Filter=HighPass, with a --set of its own in
    // front of each assignment.
    juce::StringArray arguments { "--program", "Snare" };

    for (const auto& setting : snareSettings)
        arguments.addArray ({ "--set", setting.argument });

    return arguments;
}

struct FormatCase
{
    const char* name;
    double sampleRate;
    int numChannels;
    bool doublePrecision;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name, where it would
// otherwise dump the bytes of the struct.
void PrintTo (const FormatCase& formatCase, std::ostream* os)
{
    *os << formatCase.name;
}

class HostRenderFormatTest : public HostRenderCommandTest,
                             public testing::WithParamInterface<FormatCase>
{
};

TEST_P (HostRenderFormatTest, RenderedFileEqualsTheInProcessProcessor)
{
    // Block size of the reference. The command gets no --block here, and HostRenderBlockTest shows
    // that the size does not change the output.
    constexpr int blockSize = 512;
    constexpr double seconds = 1.0;
    const auto& format = GetParam();
    const auto input = drumInput (format.sampleRate, format.numChannels, seconds);

    auto arguments = snareArguments();

    if (format.doublePrecision)
        arguments.add ("--double");

    const auto rendered = renderFile (input, format.sampleRate, arguments);
    EXPECT_EQ (rendered.sampleRate, format.sampleRate);
    // A 32-bit float file stores the samples without rounding, which is why the comparison below
    // can ask for zero differences and needs no tolerance.
    EXPECT_EQ (rendered.bitsPerSample, 32);
    EXPECT_TRUE (rendered.floatingPoint);

    const juce::Array<Setting> settings (snareSettings, (int) std::size (snareSettings));
    // The sample type is a template argument and the format is known at run time, so both versions
    // are instantiated and the flag picks one.
    const auto expected = format.doublePrecision
                              ? expectedRender<double> (input, format.sampleRate, blockSize, snare, settings)
                              : expectedRender<float> (input, format.sampleRate, blockSize, snare, settings);

    juce::String first;
    EXPECT_EQ (countDifferences (rendered.samples, expected, first), 0) << first;

    // The enhancer must have changed the signal for the comparison to mean anything.
    const auto silenceAfter = withSilenceAfter (input, reportedTailSamples (format.sampleRate));
    // More than half as many values as the input holds must differ. An input of 48000 samples in
    // two channels has 96000 values, so at least 48001 have to change.
    EXPECT_GT (countDifferences (expected, silenceAfter, first), input.getNumSamples() * input.getNumChannels() / 2);
}

// Each rate occurs once in mono and once in stereo, with float on one side and double on the
// other, so six cases cover both precisions at every rate. The names become part of the test names
// and must be unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P (
    Formats, HostRenderFormatTest,
    testing::Values (FormatCase { "Mono44k1Float", 44100.0, 1, false },
                     FormatCase { "Mono48kDouble", 48000.0, 1, true },
                     FormatCase { "Mono96kFloat", 96000.0, 1, false },
                     FormatCase { "Stereo44k1Double", 44100.0, 2, true },
                     FormatCase { "Stereo48kFloat", 48000.0, 2, false },
                     FormatCase { "Stereo96kDouble", 96000.0, 2, true }),
    [] (const testing::TestParamInfo<FormatCase>& test) { return std::string (test.param.name); });

class HostRenderBlockTest : public HostRenderCommandTest,
                            public testing::WithParamInterface<int>
{
};

TEST_P (HostRenderBlockTest, EveryBlockSizeGivesTheSameOutput)
{
    constexpr double sampleRate = 48000.0;
    // Stays the same while the command's block size varies, so that a dependence on the block size
    // shows up as a difference.
    constexpr int referenceBlockSize = 512;
    const auto input = drumInput (sampleRate, 2, 0.5);

    auto arguments = snareArguments();
    arguments.addArray ({ "--block", juce::String (GetParam()) });
    const auto rendered = renderFile (input, sampleRate, arguments);

    const juce::Array<Setting> settings (snareSettings, (int) std::size (snareSettings));
    const auto expected = expectedRender<float> (input, sampleRate, referenceBlockSize, snare, settings);

    juce::String first;
    EXPECT_EQ (countDifferences (rendered.samples, expected, first), 0) << first;
}

// 1 is the smallest size that the command takes, 31 does not divide 512 and so moves the block
// boundaries against those of the reference, and 4096 spans eight reference blocks.
INSTANTIATE_TEST_SUITE_P (Blocks, HostRenderBlockTest, testing::Values (1, 31, 512, 4096));

TEST_F (HostRenderCommandTest, EmbeddedPatternRendersAtTheRateAndChannelsAsked)
{
    constexpr double sampleRate = 44100.0;
    // Without --in the command renders its embedded pattern, and --rate and --channels describe
    // that pattern. The program is given by index here, 1 being Snare.
    const auto run = HostToolRun::run ({ "render", "--rate", "44100", "--channels", "1", "--program", "1",
                                "--out", path ("pattern.wav") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = readAudio (folder.getChildFile ("pattern.wav"));
    EXPECT_EQ (rendered.sampleRate, sampleRate);

    const auto pattern = DrumPattern::synthesise (sampleRate, 1);
    // The cast drops any fraction of a sample. Eight seconds at 44100 Hz give 352800 samples.
    EXPECT_EQ (pattern.getNumSamples(), (int) (DrumPattern::getLengthInSeconds() * sampleRate));

    juce::String first;
    const auto expected = expectedRender<float> (pattern, sampleRate, 512, snare, {});
    EXPECT_EQ (countDifferences (rendered.samples, expected, first), 0) << first;
}

TEST_F (HostRenderCommandTest, SavedStateRestoresInTheNextRender)
{
    constexpr double sampleRate = 48000.0;
    const auto input = drumInput (sampleRate, 2, 0.5);
    // This run renders and saves in one go, so the state file belongs to the very settings that
    // are heard in its output.
    const auto first = renderFile (input, sampleRate, { "--program", "Toms", "--set", "Mix=0.9",
                                                        "--save-state", path ("toms.state") });

    juce::MemoryBlock blob;
    ASSERT_TRUE (folder.getChildFile ("toms.state").loadFileAsData (blob));

    // Exactly the processor's blob: magic, text length, text, zero byte.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::createStringFromData (blob.getData(), 4), "VC2!");
    // The 9 bytes beyond the text are four of magic, four of length and the closing zero. A text
    // of 100 bytes therefore makes a file of 109 with 100 in its length field.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (blob.begin() + 4), blob.getSize() - 9);
    EXPECT_EQ (blob[blob.getSize() - 1], 0);

    const auto state = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (state->hasTagName ("OK"));
    ASSERT_NE (state->getChildByAttribute ("id", "Mix"), nullptr);
    EXPECT_FLOAT_EQ ((float) state->getChildByAttribute ("id", "Mix")->getDoubleAttribute ("value"), 0.9f);
    // Tune was not set on the command line, so this value comes from the Toms program. Together
    // with Mix it shows that the state holds the program's values as well as the later change.
    EXPECT_FLOAT_EQ ((float) state->getChildByAttribute ("id", "Tune")->getDoubleAttribute ("value"), 0.395f);

    // Neither program nor setting is passed this time, so an equal output has to come from the
    // state file.
    const auto second = renderFile (input, sampleRate, { "--state", path ("toms.state") });

    juce::String difference;
    EXPECT_EQ (countDifferences (second.samples, first.samples, difference), 0) << difference;

    // Ties the first render to the reference too; otherwise two renders that ignored the options
    // in the same way would still match each other.
    const auto expected = expectedRender<float> (input, sampleRate, 512, toms, { { Mix, 0.9f, "" } });
    EXPECT_EQ (countDifferences (first.samples, expected, difference), 0) << difference;
}

TEST_F (HostRenderCommandTest, TwentyFourBitOutputHoldsTheSameSamples)
{
    constexpr double sampleRate = 48000.0;
    // 8388608 is 2 to the power of 23. A signed 24-bit sample divides full scale into that many
    // steps, so one step is about 0.00000012, the most that storing the sample may move it.
    constexpr float leastSignificantBit = 1.0f / 8388608.0f;
    const auto input = drumInput (sampleRate, 2, 0.5);

    auto arguments = snareArguments();
    arguments.addArray ({ "--bits", "24" });
    const auto rendered = renderFile (input, sampleRate, arguments);
    EXPECT_EQ (rendered.bitsPerSample, 24);
    EXPECT_FALSE (rendered.floatingPoint);

    const juce::Array<Setting> settings (snareSettings, (int) std::size (snareSettings));
    const auto expected = expectedRender<float> (input, sampleRate, 512, snare, settings);
    // The loops below index both buffers by the reference's length, so a shorter file has to stop
    // the test here.
    ASSERT_EQ (rendered.samples.getNumSamples(), expected.getNumSamples());

    for (int ch = 0; ch < expected.getNumChannels(); ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_NEAR (rendered.samples.getSample (ch, i), expected.getSample (ch, i), leastSignificantBit)
                << "channel " << ch << ", sample " << i;
}

TEST_F (HostRenderCommandTest, SummaryReportsTheLevelsOfTheFilesAndThePlotIsAPicture)
{
    const auto run = HostToolRun::run ({ "render", "--program", "Snare", "--out", path ("snare.wav"),
                                "--plot", path ("snare.png") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = readAudio (folder.getChildFile ("snare.wav"));
    // An empty file would leave the peak at 0, whose logarithm is minus infinity.
    ASSERT_GT (rendered.samples.getNumSamples(), 0);

    float peak = 0.0f;

    for (int ch = 0; ch < rendered.samples.getNumChannels(); ++ch)
        peak = juce::jmax (peak, rendered.samples.getMagnitude (ch, 0, rendered.samples.getNumSamples()));

    // The level in decibels relative to full scale, with one decimal: a peak of 0.5 gives -6.0,
    // which is then padded to six characters to line up with the summary's column.
    const auto peakText = juce::String (20.0 * std::log10 ((double) peak), 1);

    // The pattern's eight seconds, then the tail that the plug-in reports.
    constexpr double sampleRate = 48000.0;
    // The command gets no --rate, so the tail is counted at 48000 Hz. A tail of 480 samples, for
    // example, would add 0.01 s and make the text 8.010.
    const auto seconds = DrumPattern::getLengthInSeconds() + (double) reportedTailSamples (sampleRate) / sampleRate;

    // The summary is searched for separate pieces because the figures between them, such as the
    // speed against real time, change from run to run.
    for (const auto& expected : { juce::String ("Rendered embedded drum pattern"), juce::String ("program     Snare"),
                                  "output      peak " + peakText.paddedLeft (' ', 6) + " dBFS",
                                  juce::String ("input       peak"), juce::String (" at the end ("),
                                  "x real time (" + juce::String (seconds, 3) + " s of audio in ",
                                  "plot        " + path ("snare.png") })
        EXPECT_TRUE (run.output.contains (expected)) << expected << "\n" << run.output;

    const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile ("snare.png"));
    // An image that could not be loaded is null and has width 0, so these checks also cover a
    // missing or broken picture.
    EXPECT_EQ (image.getWidth(), 1600);
    EXPECT_EQ (image.getHeight(), 640);
}

TEST_F (HostRenderCommandTest, AnExistingOutputIsReplaced)
{
    ASSERT_TRUE (folder.getChildFile ("out.wav").replaceWithText ("an older file"));
    const auto input = drumInput (48000.0, 1, 0.25);
    const auto rendered = renderFile (input, 48000.0, {});

    EXPECT_EQ (rendered.samples.getNumSamples(), input.getNumSamples() + reportedTailSamples (48000.0));
    // The two files are in.wav and out.wav. The second count includes hidden files, so a hidden
    // temporary file left beside the output would fail the test.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false).size(), 2);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 2);
}

TEST_F (HostRenderCommandTest, ARepeatedSettingTakesItsLastValue)
{
    constexpr double sampleRate = 48000.0;
    const auto input = drumInput (sampleRate, 2, 0.25);
    writeAudio (folder.getChildFile ("in.wav"), input, sampleRate);

    const auto run = HostToolRun::run ({ "render", "--in", path ("in.wav"), "--out", path ("out.wav"), "--program", "Toms",
                                         "--set", "Mix=0.3", "--set", "Tune=0.5", "--set", "Mix=0.9" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // One string spans both lines, so it checks their order and that nothing stands between them.
    // The replaced Mix=0.3 must not be listed at all.
    EXPECT_TRUE (run.output.contains ("set         Tune=0.5\n  set         Mix=0.9\n")) << run.output;
    EXPECT_FALSE (run.output.contains ("Mix=0.3")) << run.output;

    juce::String difference;
    // The reference gets just the values that should win, without the 0.3.
    const Setting lastValues[] { { Tune, 0.5f, "" }, { Mix, 0.9f, "" } };
    const juce::Array<Setting> settings (lastValues, (int) std::size (lastValues));
    const auto expected = expectedRender<float> (input, sampleRate, 512, toms, settings);
    EXPECT_EQ (countDifferences (readAudio (folder.getChildFile ("out.wav")).samples, expected, difference), 0) << difference;
}

TEST_F (HostRenderCommandTest, ATakenStateIsReportedRestoredWhateverTheCaseOfItsRoot)
{
    const auto saved = HostToolRun::run ({ "render", "--program", "Toms", "--out", path ("first.wav"),
                                           "--save-state", path ("toms.state") });
    ASSERT_EQ (saved.exitCode, 0) << saved.output;

    juce::MemoryBlock blob;
    ASSERT_TRUE (folder.getChildFile ("toms.state").loadFileAsData (blob));
    // Skips the eight header bytes and leaves out the closing zero as well, hence the size minus
    // 9. Nothing but the case of the root tag is changed.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9)
                          .replace ("<OK>", "<ok>").replace ("</OK>", "</ok>");
    // Makes sure that the replacement found its tag. Without this, an unchanged state would be
    // restored and the test would pass without trying the lower-case root.
    ASSERT_TRUE (text.contains ("<ok>"));

    const auto lowerCase = makeStateBlob (text);
    ASSERT_TRUE (folder.getChildFile ("lower.state").replaceWithData (lowerCase.getData(), lowerCase.getSize()));

    // No --program is given, so the output can match the Toms render only if the state was really
    // taken.
    const auto restored = HostToolRun::run ({ "render", "--state", path ("lower.state"), "--out", path ("second.wav") });
    ASSERT_EQ (restored.exitCode, 0) << restored.output;
    EXPECT_TRUE (restored.output.contains ("state       restored from " + path ("lower.state"))) << restored.output;

    juce::String difference;
    EXPECT_EQ (countDifferences (readAudio (folder.getChildFile ("second.wav")).samples,
                                 readAudio (folder.getChildFile ("first.wav")).samples, difference), 0) << difference;
}

class HostRenderTailTest : public HostRenderCommandTest,
                           public testing::WithParamInterface<double>
{
};

TEST_P (HostRenderTailTest, TheTailThatThePluginReportsFollowsTheInput)
{
    const auto sampleRate = GetParam();
    const auto input = drumInput (sampleRate, 2, 0.25);
    const auto tail = reportedTailSamples (sampleRate);
    ASSERT_GE (tail, 0);

    writeAudio (folder.getChildFile ("in.wav"), input, sampleRate);
    // Shared by both runs, so that they differ in nothing but the output name and --no-tail.
    const juce::StringArray arguments { "render", "--in", path ("in.wav"), "--program", "BassDrum" };

    auto withTail = arguments;
    withTail.addArray ({ "--out", path ("tail.wav") });
    const auto run = HostToolRun::run (withTail);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = readAudio (folder.getChildFile ("tail.wav"));
    EXPECT_EQ (rendered.samples.getNumSamples(), input.getNumSamples() + tail);

    // RenderLength takes the tail in seconds, so the samples are divided by the rate: 4410 samples
    // at 44100 Hz would be 0.1 s. The flag says whether the tail is part of the render, and the
    // command must print the same description.
    const RenderLength length (input.getNumSamples(), (double) tail / sampleRate, sampleRate, true);
    EXPECT_TRUE (run.output.contains ("length      " + length.describe())) << run.output;

    juce::String difference;
    const auto expected = expectedRender<float> (input, sampleRate, 512, bassDrum, {});
    EXPECT_EQ (countDifferences (rendered.samples, expected, difference), 0) << difference;

    // --no-tail: the input's length, and the same samples up to there.
    auto withoutTail = arguments;
    withoutTail.addArray ({ "--out", path ("input.wav"), "--no-tail" });
    const auto cut = HostToolRun::run (withoutTail);
    ASSERT_EQ (cut.exitCode, 0) << cut.output;

    const auto inputOnly = readAudio (folder.getChildFile ("input.wav"));
    const RenderLength inputLength (input.getNumSamples(), (double) tail / sampleRate, sampleRate, false);
    EXPECT_TRUE (cut.output.contains ("length      " + inputLength.describe())) << cut.output;

    // One reference serves both runs. Silence appended after the input cannot change the samples
    // before it, so the first part of the long render is what --no-tail must write.
    juce::AudioBuffer<float> start (expected.getNumChannels(), input.getNumSamples());

    for (int ch = 0; ch < start.getNumChannels(); ++ch)
        start.copyFrom (ch, 0, expected, ch, 0, input.getNumSamples());

    EXPECT_EQ (countDifferences (inputOnly.samples, start, difference), 0) << difference;
}

// The rates differ from the 48000 Hz of most tests here, so a tail counted at a fixed rate would
// give a wrong length.
INSTANTIATE_TEST_SUITE_P (Rates, HostRenderTailTest, testing::Values (44100.0, 96000.0));

struct FailureCase
{
    const char* name;
    juce::StringArray arguments;   // "{}" stands for the test's folder
    // 2 stands for a command line that is refused as such, including two options that name the
    // same file, and 1 for a file, folder, bundle or state that turns out to be unusable.
    int exitCode;
    const char* message;
};

void PrintTo (const FailureCase& failureCase, std::ostream* os)
{
    *os << failureCase.name;
}

class HostRenderFailureTest : public HostRenderCommandTest,
                              public testing::WithParamInterface<FailureCase>
{
protected:
    void SetUp() override
    {
        // The base class comes first, as everything below is written into its folder.
        HostRenderCommandTest::SetUp();

        // A recognisable text in place of an earlier render, so that the test can tell whether a
        // refused command touched it.
        ASSERT_TRUE (folder.getChildFile ("out.wav").replaceWithText ("the previous render"));
        ASSERT_TRUE (folder.getChildFile ("text.wav").replaceWithText ("no sound in here"));
        ASSERT_TRUE (folder.getChildFile ("Empty.vst3").createDirectory().wasOk());
        writeAudio (folder.getChildFile ("drums.wav"), drumInput (48000.0, 2, 0.1), 48000.0);
        writeAudio (folder.getChildFile ("three.wav"), drumInput (48000.0, 3, 0.1), 48000.0);
        // The target of a symbolic link is resolved from the link's own folder, so the bare name
        // is enough. The hard link takes full paths and needs drums.wav to exist already; it is a
        // second name for the same file, which comparing paths cannot reveal.
        ASSERT_EQ (::symlink ("drums.wav", path ("link.wav").toRawUTF8()), 0);
        ASSERT_EQ (::link (path ("drums.wav").toRawUTF8(), path ("hard.wav").toRawUTF8()), 0);

        // Headers that JUCE reads but whose samples it cannot: 12 bits, 65535 channels.
        const juce::MemoryBlock someBytes (1024, true);
        writeHandMadeWav (folder.getChildFile ("twelve.wav"), 1, 48000, 12, false, 1024, someBytes);
        writeHandMadeWav (folder.getChildFile ("many.wav"), 65535, 48000, 16, false, 1024, someBytes);

        // States with a valid header around what the plug-in ignores.
        writeBlob ("junk.state", "no XML in here");
        writeBlob ("foreign.state", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Foo><PARAM id=\"Mix\" value=\"0.25\"/></Foo>");
    }

    void writeBlob (const juce::String& name, const juce::String& text)
    {
        const auto blob = makeStateBlob (text);
        ASSERT_TRUE (folder.getChildFile (name).replaceWithData (blob.getData(), blob.getSize()));
    }
};

TEST_P (HostRenderFailureTest, PrintsOneLineAndWritesNothing)
{
    // Counted after SetUp has placed its files, so any entry more or less is the command's doing.
    const auto before = folder.findChildFiles (juce::File::findFilesAndDirectories, false);

    // Every case also asks for a saved state and a plot, so a refusal that came after one of them
    // was written would leave an extra file. Some cases rely on these two names to collide with
    // their own.
    juce::StringArray arguments { "render", "--save-state", path ("new.state"), "--plot", path ("new.png") };

    for (auto argument : GetParam().arguments)
        arguments.add (argument.replace ("{}", folder.getFullPathName()));

    const auto run = HostToolRun::run (arguments);

    EXPECT_EQ (run.exitCode, GetParam().exitCode) << run.output;
    EXPECT_TRUE (run.output.startsWith ("quillet-host: ")) << run.output;
    // The message is matched as a part of the line, so a case may quote just its telling piece,
    // and {} is replaced here as in the arguments.
    EXPECT_TRUE (run.output.contains (juce::String (GetParam().message).replace ("{}", folder.getFullPathName())))
        << run.output;
    // The final line break is trimmed first, so a line break that remains means a second line of
    // output.
    EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << run.output;

    // A count alone would miss an overwritten file, so the text of out.wav is checked as well.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), before.size());
    EXPECT_EQ (folder.getChildFile ("out.wav").loadFileAsString(), "the previous render");
}

// Files that collide are named in several ways: by the same path, by a detour such as
// {}/./new.state, by a symbolic link and by a hard link. new.png and new.state come from the
// options that the test body adds to each case.
INSTANTIATE_TEST_SUITE_P (
    Errors, HostRenderFailureTest,
    testing::Values (
        FailureCase { "NoOutput", {}, 2, "render needs --out FILE" },
        FailureCase { "UnknownOption", { "--out", "{}/out.wav", "--louder" }, 2, "no option \"--louder\"" },
        FailureCase { "OptionWithoutValue", { "--out", "{}/out.wav", "--program" }, 2, "--program: 1 required NAME|INDEX missing" },
        FailureCase { "UnknownParameter", { "--out", "{}/out.wav", "--set", "Punch=1" }, 2,
                      "unknown parameter \"Punch\" (parameters: Power, Tune, Filter, FilterByp, Attack, AttackMute, "
                      "Sustain, SustainMute, Mix, DryMute)" },
        FailureCase { "ValueAboveRange", { "--out", "{}/out.wav", "--set", "Attack=1.5" }, 2,
                      "Attack takes a value from 0 to 1 (got \"1.5\")" },
        FailureCase { "ValueNotANumber", { "--out", "{}/out.wav", "--set", "Mix=loud" }, 2,
                      "Mix takes a value from 0 to 1" },
        FailureCase { "UnknownChoice", { "--out", "{}/out.wav", "--set", "Filter=Notch" }, 2,
                      "Filter has no value \"Notch\" (values: LowPass, BandPass, HighPass, Scoop, or an index from 0 to 3)" },
        FailureCase { "ChoiceIndexAboveRange", { "--out", "{}/out.wav", "--set", "Power=2" }, 2,
                      "Power has no value \"2\" (values: Off, On" },
        FailureCase { "SetWithoutValue", { "--out", "{}/out.wav", "--set", "Attack" }, 2, "--set wants ID=VALUE" },
        FailureCase { "UnknownProgram", { "--out", "{}/out.wav", "--program", "Cymbals" }, 2,
                      "unknown program \"Cymbals\" (programs: Default, Snare, Toms, BassDrum; or an index from 0 to 3)" },
        FailureCase { "ProgramIndexAboveRange", { "--out", "{}/out.wav", "--program", "4" }, 2, "no program with index 4" },
        FailureCase { "BlockOfNothing", { "--out", "{}/out.wav", "--block", "0" }, 2, "--block must be a block size from 1" },
        FailureCase { "ThreeChannelPattern", { "--out", "{}/out.wav", "--channels", "3" }, 2, "--channels must be 1 or 2" },
        FailureCase { "RateTooLow", { "--out", "{}/out.wav", "--rate", "400" }, 2, "--rate must be a whole number of hertz from 8000" },
        FailureCase { "BitsUnknown", { "--out", "{}/out.wav", "--bits", "16" }, 2, "--bits must be 32 (float) or 24" },
        FailureCase { "RateForAFile", { "--in", "{}/drums.wav", "--out", "{}/out.wav", "--rate", "44100" }, 2,
                      "a file given with --in is rendered at its own rate" },
        FailureCase { "MissingInput", { "--in", "{}/none.wav", "--out", "{}/out.wav" }, 1, "no input file at" },
        FailureCase { "InputNotAudio", { "--in", "{}/text.wav", "--out", "{}/out.wav" }, 1,
                      "text.wav is not a WAV or AIFF file that can be read" },
        FailureCase { "ThreeChannelFile", { "--in", "{}/three.wav", "--out", "{}/out.wav" }, 1,
                      "Quillet refuses 3 channels in and out (it takes mono or stereo)" },
        FailureCase { "MissingBundle", { "--plugin", "{}/None.vst3", "--out", "{}/out.wav" }, 1, "no plug-in bundle at" },
        FailureCase { "EmptyBundle", { "--plugin", "{}/Empty.vst3", "--out", "{}/out.wav" }, 1,
                      "could not be loaded as a VST3 module" },
        FailureCase { "MissingState", { "--state", "{}/none.state", "--out", "{}/out.wav" }, 1, "no state file at" },
        FailureCase { "StateNotABlob", { "--state", "{}/text.wav", "--out", "{}/out.wav" }, 1,
                      "is not a saved plug-in state" },
        FailureCase { "OutputFolderMissing", { "--out", "{}/none/out.wav" }, 1, "no such folder" },
        FailureCase { "IgnoredStateText", { "--state", "{}/junk.state", "--out", "{}/out.wav" }, 1,
                      "Quillet did not take the state in {}/junk.state: its text is not XML" },
        FailureCase { "IgnoredStateRoot", { "--state", "{}/foreign.state", "--out", "{}/out.wav" }, 1,
                      "the plug-in kept its own state (<OK>, not the file's <Foo>)" },
        FailureCase { "RateNotWhole", { "--out", "{}/out.wav", "--rate", "44100.5" }, 2, "--rate must be a whole number" },
        FailureCase { "ValueWithoutDigitsBeforeExponent", { "--out", "{}/out.wav", "--set", "Tune=e5" }, 2,
                      "Tune takes a value from 0 to 1 (got \"e5\")" },
        FailureCase { "ValueWithTwoPoints", { "--out", "{}/out.wav", "--set", "Tune=0.5.5" }, 2,
                      "Tune takes a value from 0 to 1 (got \"0.5.5\")" },
        FailureCase { "ValueWithTrailingSign", { "--out", "{}/out.wav", "--set", "Tune=1-" }, 2,
                      "Tune takes a value from 0 to 1 (got \"1-\")" },
        FailureCase { "EmptyInput", { "--in", "", "--out", "{}/out.wav" }, 2, "--in needs a value, not an empty text" },
        FailureCase { "TwelveBitFile", { "--in", "{}/twelve.wav", "--out", "{}/out.wav" }, 1,
                      "twelve.wav holds 12-bit integer samples, which cannot be read" },
        FailureCase { "ChannelsBeyondSixteenBitsSigned", { "--in", "{}/many.wav", "--out", "{}/out.wav" }, 1,
                      "Quillet refuses 65535 channels in and out" },
        FailureCase { "OutputIsThePlot", { "--out", "{}/new.png" }, 2, "--out and --plot name the same file ({}/new.png)" },
        FailureCase { "OutputIsTheSavedState", { "--out", "{}/./new.state" }, 2, "--out and --save-state name the same file" },
        FailureCase { "OutputIsTheInput", { "--in", "{}/drums.wav", "--out", "{}/drums.wav" }, 2,
                      "--in and --out name the same file" },
        FailureCase { "OutputIsTheInputThroughALink", { "--in", "{}/drums.wav", "--out", "{}/link.wav" }, 2,
                      "--in and --out name the same file" },
        FailureCase { "OutputIsAHardLinkOfTheInput", { "--in", "{}/hard.wav", "--out", "{}/drums.wav" }, 2,
                      "--in and --out name the same file" },
        FailureCase { "StateIsTheSavedState", { "--state", "{}/new.state", "--out", "{}/out.wav" }, 2,
                      "--state and --save-state name the same file" }),
    [] (const testing::TestParamInfo<FailureCase>& test) { return std::string (test.param.name); });

} // namespace
} // namespace TMB::test
