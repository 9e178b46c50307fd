/*
 * Plays one drum signal through the hosted instance and through a processor from makeQuillet, and
 * requires the two recordings to agree in every bit. The function play takes either processor
 * through a fixed script of set-up, uneven blocks, a program change and automation, and compare
 * counts the samples that differ. The parameterised fixture runs this pair in mono and stereo, in
 * single and double precision. A last comparison with the untreated signal keeps two pass-through
 * results from counting as success.
 */
#include "HostFixture.h"
#include "ProcessorHarness.h"

namespace TMB::test
{
namespace
{

struct RenderCase
{
    const char* name;
    juce::AudioChannelSet channels;
    juce::AudioProcessor::ProcessingPrecision precision;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo (const RenderCase& renderCase, std::ostream* os)
{
    *os << renderCase.name;
}

constexpr int snare = 1;

// Uneven block lengths, as hosts deliver them; every one fits the prepared maximum.
constexpr int blockLengths[] { 256, 256, 100, 256, 37, 256, 256, 1, 256, 200 };
// Both are indices into blockLengths, and each change is made just before its block is processed:
// the program at sample 256, the automation at 256 + 256 + 100 + 256 + 37 = 905.
constexpr int blockWithProgramChange = 1;
constexpr int blockWithAutomation = 5;

/**
    Drives a processor the way a host does and returns everything it played:
    prepare, one block, program "Snare", more blocks, then automation of the
    filter and the attack, and more blocks. The hosted instance and the
    in-process reference go through exactly these steps.
*/
template <typename Sample>
juce::AudioBuffer<Sample> play (juce::AudioProcessor& processor, const RenderCase& renderCase,
                                double sampleRate, int maximumBlockSize)
{
    // Starting from the current layout changes the main input and output alone and leaves other
    // buses as they are.
    auto layout = processor.getBusesLayout();
    layout.getChannelSet (true, 0) = renderCase.channels;
    layout.getChannelSet (false, 0) = renderCase.channels;
    // The ASSERT macros return without a value, so a function that returns a buffer can use only
    // EXPECT here.
    EXPECT_TRUE (processor.setBusesLayout (layout));

    // The precision has to be set before prepareToPlay, and Sample must match it: float for
    // singlePrecision, double for doublePrecision.
    processor.setProcessingPrecision (renderCase.precision);
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);

    const auto numChannels = renderCase.channels.size();
    int total = 0;

    for (const auto length : blockLengths)
        total += length;

    juce::AudioBuffer<Sample> played (numChannels, total);
    juce::MidiBuffer midi;
    int position = 0;

    for (int block = 0; block < (int) std::size (blockLengths); ++block)
    {
        if (block == blockWithProgramChange)
            processor.setCurrentProgram (snare);

        if (block == blockWithAutomation)
        {
            // The values are normalised to 0..1. The generous length passed to getName keeps a
            // name from being shortened before it is compared.
            for (const auto& [name, value] : { std::pair { "Filter", 1.0f / 3.0f }, std::pair { "Attack", 0.8f } })
                for (auto* parameter : processor.getParameters())
                    if (parameter->getName (1024) == name)
                        parameter->setValueNotifyingHost (value);
        }

        const auto length = blockLengths[block];
        juce::AudioBuffer<Sample> buffer (numChannels, length);
        // Passing the position makes each block a slice of one continuous signal; without it every
        // block would begin the signal again.
        fillDrumSignal (buffer, sampleRate, position);
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < numChannels; ++ch)
            played.copyFrom (ch, position, buffer, ch, 0, length);

        position += length;
    }

    processor.releaseResources();
    return played;
}

struct Comparison
{
    int differences = 0;
    juce::String first;
};

/** Compares two recordings bit for bit. */
template <typename Sample>
Comparison compare (const juce::AudioBuffer<Sample>& actual, const juce::AudioBuffer<Sample>& expected)
{
    // The loops run over the size of expected, so actual must be at least as large; the caller
    // asserts equal shapes first.
    Comparison result;

    for (int ch = 0; ch < expected.getNumChannels(); ++ch)
    {
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            const auto a = actual.getSample (ch, i);
            const auto b = expected.getSample (ch, i);

            // Comparing bytes tells 0.0 from -0.0 and accepts identical NaNs, neither of which ==
            // would do.
            if (std::memcmp (&a, &b, sizeof (Sample)) == 0)
                continue;

            if (result.differences++ == 0)
                result.first = "channel " + juce::String (ch) + ", sample " + juce::String (i) + ": "
                             + juce::String (a, 17) + " instead of " + juce::String (b, 17);
        }
    }

    return result;
}

// HostFixture already brings the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class HostRenderTest : public HostFixture,
                       public testing::WithParamInterface<RenderCase>
{
protected:
    template <typename Sample>
    void expectHostedMatchesInProcess()
    {
        const auto hosted = play<Sample> (*instance, GetParam(), sampleRate, blockSize);

        const auto reference = makeQuillet();
        const auto expected = play<Sample> (*reference, GetParam(), sampleRate, blockSize);

        ASSERT_EQ (hosted.getNumChannels(), expected.getNumChannels());
        ASSERT_EQ (hosted.getNumSamples(), expected.getNumSamples());

        const auto comparison = compare (hosted, expected);
        EXPECT_EQ (comparison.differences, 0) << "first difference at " << comparison.first;

        // The enhancer must really have changed the signal for the comparison to mean anything.
        juce::AudioBuffer<Sample> dry (expected.getNumChannels(), expected.getNumSamples());
        // The blocks add up to 1874 samples, so more than 937 must differ. The count runs over all
        // channels, which for stereo means 937 out of 3748.
        fillDrumSignal (dry, sampleRate);
        EXPECT_GT (compare (expected, dry).differences, expected.getNumSamples() / 2);
    }
};

TEST_P (HostRenderTest, HostedBundleMatchesInProcessProcessorBitForBit)
{
    // The precision is a run-time value while the sample type is fixed at compile time, so the
    // branch picks the matching instantiation.
    if (GetParam().precision == juce::AudioProcessor::doublePrecision)
        expectHostedMatchesInProcess<double>();
    else
        expectHostedMatchesInProcess<float>();
}

INSTANTIATE_TEST_SUITE_P (
    Blocks, HostRenderTest,
    testing::Values (
        RenderCase { "StereoFloat", juce::AudioChannelSet::stereo(), juce::AudioProcessor::singlePrecision },
        RenderCase { "StereoDouble", juce::AudioChannelSet::stereo(), juce::AudioProcessor::doublePrecision },
        RenderCase { "MonoFloat", juce::AudioChannelSet::mono(), juce::AudioProcessor::singlePrecision },
        RenderCase { "MonoDouble", juce::AudioChannelSet::mono(), juce::AudioProcessor::doublePrecision }),
    [] (const testing::TestParamInfo<RenderCase>& test) { return std::string (test.param.name); });

} // namespace
} // namespace TMB::test
