/*
 * Checks the tail time that QuilletDsp reports against the ringing measured in its output. A test
 * sets the controls, plays half a second of full-scale input and then silence through the dsp, and
 * takes the last sample at or above the threshold as the end of the tail. The reported time must
 * not be shorter than a measured one nor, from 44.1 kHz up, much longer than the longest. The
 * other tests cover the value itself: whole samples, unmoved by the controls, zero without a
 * usable rate, and passed on unchanged by the processor.
 */
#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace TMB;

constexpr double silenceLevel = 3.1622776601683795e-5;   // -90 dBFS
constexpr double inputSeconds = 0.5;
constexpr int blockSize = 512;

/** Full-scale inputs: a square wave at half the sample rate, noise, and a low sine. */
enum class Input { nyquistSquare, noise, lowSine };

// Noise is a random sign at full level rather than a random amplitude, so it carries as much power
// as the square wave. The sine stays at 60 Hz at every sample rate.
double inputSample (Input input, int i, double sampleRate, juce::Random& random)
{
    switch (input)
    {
        case Input::nyquistSquare: return (i % 2) == 0 ? 1.0 : -1.0;
        case Input::noise:         return random.nextBool() ? 1.0 : -1.0;
        case Input::lowSine:       return std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * i / sampleRate);
    }

    return 0.0;
}

/**
    Plays `inputSeconds` of a full-scale input through a mono enhancer, then
    silence for `listenSeconds`, and returns how long after the input stopped
    the output last reached -90 dBFS.
*/
double measuredTail (QuilletDsp& dsp, Input input, double sampleRate, double listenSeconds)
{
    const auto inputLength = (int) (sampleRate * inputSeconds);
    const auto length = inputLength + (int) (sampleRate * listenSeconds);
    std::vector<double> signal ((size_t) length, 0.0);
    // The fixed seed gives the same noise on each call, so a failure can be repeated.
    juce::Random random (3);

    for (int i = 0; i < inputLength; ++i)
        signal[(size_t) i] = inputSample (input, i, sampleRate, random);

    for (int start = 0; start < length; start += blockSize)
    {
        // The block is processed in place, so the vector holds the output afterwards and the scan
        // below reads that.
        double* channel[] { signal.data() + start };
        dsp.process (std::min (blockSize, length - start), channel, channel);
    }

    // Starting on the last input sample makes the result 0 when nothing audible follows. If the
    // last audible sample is inputLength + 99, the result is 100 samples, about 2.1 ms at 48 kHz.
    int lastAudible = inputLength - 1;

    for (int i = inputLength; i < length; ++i)
        if (std::abs (signal[(size_t) i]) >= silenceLevel)
            lastAudible = i;

    return (lastAudible + 1 - inputLength) / sampleRate;
}

/**
    The controls that ring longest: the body layer at its loudest, the
    layers alone in the output, each filter shape, bypassed or not, and the
    Tune steps where the oscillator overshoots its table most.
*/
void setRingingControls (QuilletDsp& dsp, double sampleRate, int filter, bool bypassed, int tuneStep)
{
    dsp.prepare (sampleRate, blockSize, 1, 1);
    dsp.setParameter (Attack, 1.0f);
    dsp.setParameter (Sustain, 1.0f);
    dsp.setParameter (Mix, 1.0f);
    // Filter takes its plain index, 0 to 3, while the other controls take 0 to 1.
    dsp.setParameter (Filter, (float) filter);
    dsp.setParameter (FilterByp, bypassed ? 1.0f : 0.0f);
    // The added quarter keeps the value off the exact multiples of 1/97: step 96 gives 96.25 / 97
    // = 0.992.
    dsp.setParameter (Tune, ((float) tuneStep + 0.25f) / 97.0f);
    dsp.prepare (sampleRate, blockSize, 1, 1);
}

TEST (QuilletDspTail, CoversTheLongestRingingMeasuredAfterAFullScaleInput)
{
    const auto owner = test::makeQuillet();

    for (const auto sampleRate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (testing::Message() << sampleRate << " Hz");
        QuilletDsp dsp { *owner };
        dsp.prepare (sampleRate, blockSize, 1, 1);
        // Read once per rate, before the controls are set, and it has to cover all 216
        // combinations below.
        const auto reported = dsp.getTailSeconds();

        double longest = 0.0;

        for (int filter = 0; filter < 4; ++filter)
            for (const auto bypassed : { false, true })
                for (const auto tuneStep : { 0, 30, 60, 84, 86, 88, 91, 93, 96 })
                    for (const auto input : { Input::nyquistSquare, Input::noise, Input::lowSine })
                    {
                        setRingingControls (dsp, sampleRate, filter, bypassed, tuneStep);
                        // Listening 0.1 s past the reported time leaves room for a longer tail to
                        // show; without it the assertion could not fail.
                        const auto measured = measuredTail (dsp, input, sampleRate, reported + 0.1);
                        longest = std::max (longest, measured);

                        ASSERT_LE (measured, reported) << "filter " << filter << (bypassed ? " bypassed" : "")
                                                       << ", Tune step " << tuneStep << ", input " << (int) input;
                    }

        // The body layer's envelope falls with a 20 ms time constant, so the
        // output needs at least 10.4 of them to fall by 90 dB.
        EXPECT_GT (longest, 0.2);

        // At 8 kHz the report only has to be long enough, not close.
        if (sampleRate >= 44100.0)
            EXPECT_LT (reported - longest, 0.1) << "the bound is not far from what the enhancer does";
    }
}

TEST (QuilletDspTail, IsAWholeNumberOfSamplesFoundAtPreparation)
{
    const auto owner = test::makeQuillet();
    QuilletDsp dsp { *owner };
    EXPECT_EQ (dsp.getTailSeconds(), 0.0) << "no rate, no tail";

    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        dsp.prepare (sampleRate, blockSize, 2, 2);
        const auto samples = dsp.getTailSeconds() * sampleRate;

        // Going from samples to seconds and back can leave a rounding error, hence the tolerance.
        EXPECT_NEAR (samples, std::round (samples), 1e-6) << sampleRate;
        EXPECT_GT (dsp.getTailSeconds(), 0.25);
        EXPECT_LT (dsp.getTailSeconds(), 0.35);

        dsp.setParameter (Sustain, 1.0f);
        dsp.setParameter (Filter, 2.0f);
        dsp.prepare (sampleRate, blockSize, 2, 2);
        EXPECT_EQ (dsp.getTailSeconds() * sampleRate, samples) << "the controls do not change it";
    }
}

TEST (QuilletDspTail, IsZeroAtRatesThatAreNoRates)
{
    const auto owner = test::makeQuillet();
    QuilletDsp dsp { *owner };

    for (const auto sampleRate : { 0.0, -48000.0, std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN() })
    {
        // A valid rate comes first, so a tail left over from it would show as a value other than
        // zero.
        dsp.prepare (48000.0, blockSize, 2, 2);
        dsp.prepare (sampleRate, blockSize, 2, 2);
        EXPECT_EQ (dsp.getTailSeconds(), 0.0) << sampleRate;
    }
}

TEST (QuilletDspTail, IsWhatTheProcessorReportsToTheHost)
{
    const auto processor = test::makeQuillet();
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);

    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        test::prepare (*processor, sampleRate, blockSize);
        EXPECT_EQ (processor->getTailLengthSeconds(), processor->dsp->getTailSeconds());
        // Rules out that the two values agree merely because both are still zero.
        EXPECT_GT (processor->getTailLengthSeconds(), 0.25);
    }
}

} // namespace
