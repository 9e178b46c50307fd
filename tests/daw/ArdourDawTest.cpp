#include "ArdourSession.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace TMB::test
{
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int engineBlockSize = 1024;
    constexpr int lengthInSamples = 3 * 48000;

    // Ardour bounces in chunks of this size and announces it to the plug-in
    // as a new maximum block size.
    constexpr int bounceBlockSize = 8192;

    // From here on a bounce has left the glide from the default settings
    // behind: twenty time constants of the 50 ms smoothing.
    constexpr int settledFrom = 48000;

    // Normalised values of the choice parameters, as a host sends them.
    constexpr float off = 0.0f;
    constexpr float on = 1.0f;
    constexpr float lowPass = 0.0f;
    constexpr float highPass = 2.0f / 3.0f;

    // Both sides run the same code on the same float input.
    constexpr float sampleTolerance = 1.0e-6f;
    constexpr float levelToleranceDecibels = 0.01f;

    const char* const inputBounce = "input";
    const char* const savedBounce = "snare";

    struct BounceCase
    {
        const char* name;
        ArdourSession::Settings settings;
    };

    /** All ten parameters in index order, at their defaults except for the given ones. */
    ArdourSession::Settings withDefaults (const ArdourSession::Settings& changes)
    {
        ArdourSession::Settings settings { { "Power", on },      { "Tune", 0.0f },       { "Filter", 1.0f },
                                           { "FilterByp", off }, { "Attack", 0.0f },     { "AttackMute", off },
                                           { "Sustain", 0.0f },  { "SustainMute", off }, { "Mix", 0.0f },
                                           { "DryMute", off } };

        for (const auto& [name, value] : changes)
            for (auto& entry : settings)
                if (entry.first == name)
                    entry.second = value;

        return settings;
    }

    const std::vector<BounceCase>& bounceCases()
    {
        static const std::vector<BounceCase> cases {
            { "defaults", withDefaults ({}) },
            { "power-off", withDefaults ({ { "Power", off }, { "Mix", 1.0f }, { "DryMute", on }, { "Attack", 0.8f }, { "Sustain", 0.6f } }) },
            { "attack-low", withDefaults ({ { "Mix", 1.0f }, { "DryMute", on }, { "Attack", 0.3f } }) },
            { "attack-high", withDefaults ({ { "Mix", 1.0f }, { "DryMute", on }, { "Attack", 0.9f } }) },
            { "attack-muted", withDefaults ({ { "Mix", 1.0f }, { "DryMute", on }, { "Attack", 0.9f }, { "AttackMute", on } }) },
            { "body-half", withDefaults ({ { "Mix", 1.0f }, { "DryMute", on }, { "Sustain", 0.5f }, { "Tune", 0.5f }, { "Filter", lowPass } }) },
            { "body-full", withDefaults ({ { "Mix", 1.0f }, { "DryMute", on }, { "Sustain", 1.0f }, { "Tune", 0.5f }, { "Filter", lowPass } }) },
            { "blend", withDefaults ({ { "Mix", 0.5f }, { "Attack", 0.7f }, { "Sustain", 0.4f }, { "Filter", highPass }, { "FilterByp", on } }) },
        };
        return cases;
    }

    /** The "Snare" program's values: saved with the session and expected back after reopening it. */
    const ArdourSession::Settings& savedSettings()
    {
        static const auto settings = withDefaults ({ { "Tune", 0.604f }, { "Attack", 0.512f }, { "Sustain", 0.308f }, { "Mix", 0.307f } });
        return settings;
    }

    /**
        The same settings on the plug-in's shared code in this process, the
        way Ardour drives it: the parameters reach the processor in a block of
        the running engine, then the bounce prepares it again with its larger
        block size. That counts as new settings, so the controls start from
        their defaults and every parameter is handed over again with the
        bounce's first block.
    */
    juce::AudioBuffer<float> renderInProcess (const juce::AudioBuffer<float>& input, const ArdourSession::Settings& settings)
    {
        auto quillet = makeQuillet();
        prepare (*quillet, sampleRate, engineBlockSize);

        for (const auto& [name, value] : settings)
            quillet->valueTreeState.getParameter (name)->setValueNotifyingHost (value);

        juce::MidiBuffer midi;
        juce::AudioBuffer<float> silence (input.getNumChannels(), engineBlockSize);
        silence.clear();
        quillet->processBlock (silence, midi);

        prepare (*quillet, sampleRate, bounceBlockSize);

        juce::AudioBuffer<float> output (input);

        for (int start = 0; start < output.getNumSamples(); start += bounceBlockSize)
        {
            const auto length = std::min (bounceBlockSize, output.getNumSamples() - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            quillet->processBlock (block, midi);
        }

        return output;
    }

    float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
    {
        auto largest = 0.0f;

        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            for (int i = from; i < a.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

        return largest;
    }

    float peak (const juce::AudioBuffer<float>& audio, int from = 0)
    {
        return audio.getMagnitude (from, audio.getNumSamples() - from);
    }

    float decibels (double level)
    {
        return (float) juce::Decibels::gainToDecibels (level, -1000.0);
    }
} // namespace

class ArdourDaw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        session = std::make_unique<ArdourSession> (juce::File (QUILLET_DAW_RUN_FOLDER), sampleRate, engineBlockSize, lengthInSamples);
        session->bounceInput (inputBounce);

        for (const auto& c : bounceCases())
            session->bounceWith (c.name, c.settings);

        session->bounceSaveAndReopen (savedBounce, savedSettings());

        const auto started = juce::Time::getMillisecondCounterHiRes();
        outcome = session->run();
        std::printf ("Ardour ran for %.1f s\n", (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    }

    static void TearDownTestSuite() { session.reset(); }

    void SetUp() override { ASSERT_TRUE (outcome.wasOk()) << outcome.getErrorMessage(); }

    static ArdourSession::Bounce bounced (const juce::String& name)
    {
        auto result = session->getBounce (name);
        EXPECT_TRUE (result.has_value()) << "Ardour wrote no bounce " << name;
        return result.value_or (ArdourSession::Bounce {});
    }

    static inline std::unique_ptr<ArdourSession> session;
    static inline juce::Result outcome = juce::Result::fail ("Ardour has not run");
};

TEST_F (ArdourDaw, ListsQuilletsParametersByName)
{
    const juce::StringArray expected { "Power", "Tune", "Filter", "FilterByp", "Attack",
                                       "AttackMute", "Sustain", "SustainMute", "Mix", "DryMute" };
    const auto& names = session->getParameterNames();

    ASSERT_GE (names.size(), expected.size()) << names.joinIntoString (", ").toStdString();

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (names[i], expected[i]) << "parameter " << i;
}

TEST_F (ArdourDaw, TrackRecordedTheDrumPattern)
{
    const auto input = bounced (inputBounce);

    ASSERT_EQ (input.audio.getNumChannels(), 2);
    EXPECT_EQ (input.audio.getNumSamples(), lengthInSamples);
    EXPECT_EQ (input.sampleRate, sampleRate);
    EXPECT_GT (decibels (peak (input.audio)), -6.0f);
    EXPECT_NEAR (input.ardourPeak, peak (input.audio), sampleTolerance);

    auto channelsDiffer = 0.0f;

    for (int i = 0; i < input.audio.getNumSamples(); ++i)
        channelsDiffer = std::max (channelsDiffer, std::abs (input.audio.getSample (0, i) - input.audio.getSample (1, i)));

    EXPECT_GT (channelsDiffer, 0.1f) << "the two channels should carry different hits";
}

TEST_F (ArdourDaw, BouncesMatchTheProcessorRunInProcess)
{
    const auto input = bounced (inputBounce);

    for (const auto& c : bounceCases())
    {
        SCOPED_TRACE (c.name);
        const auto output = bounced (c.name);
        ASSERT_EQ (output.audio.getNumChannels(), input.audio.getNumChannels());
        ASSERT_EQ (output.audio.getNumSamples(), input.audio.getNumSamples());

        const auto expected = renderInProcess (input.audio, c.settings);
        EXPECT_LE (largestDifference (output.audio, expected), sampleTolerance);
        EXPECT_NEAR (output.ardourPeak, peak (expected), sampleTolerance);

        std::printf ("%-13s Ardour: peak %8.2f dBFS, RMS %8.2f dBFS; in process: peak %8.2f dBFS\n", c.name,
                     decibels (output.ardourPeak), decibels (output.ardourRms), decibels (peak (expected)));
    }
}

TEST_F (ArdourDaw, NeutralSettingsPassTheInputThrough)
{
    const auto input = bounced (inputBounce);

    // Mix 0 fades the layers out completely: the input comes back sample for
    // sample. Power off fades the whole effect out, once the glide from the
    // default Power on has settled.
    EXPECT_EQ (largestDifference (bounced ("defaults").audio, input.audio), 0.0f);
    EXPECT_LE (largestDifference (bounced ("power-off").audio, input.audio, settledFrom), sampleTolerance);
}

TEST_F (ArdourDaw, GainsMoveTheLevelAsTheControlsPredict)
{
    // With the dry signal muted the output is one layer through a linear
    // filter, so it scales with that layer's gain: Attack spans 27 dB over its
    // range and Sustain 24 dB.
    const auto attackRise = decibels (peak (bounced ("attack-high").audio, settledFrom))
                          - decibels (peak (bounced ("attack-low").audio, settledFrom));
    const auto sustainRise = decibels (peak (bounced ("body-full").audio, settledFrom))
                           - decibels (peak (bounced ("body-half").audio, settledFrom));

    EXPECT_NEAR (attackRise, 27.0f * (0.9f - 0.3f), levelToleranceDecibels);
    EXPECT_NEAR (sustainRise, 24.0f * (1.0f - 0.5f), levelToleranceDecibels);

    // Muting the only layer leaves nothing once DryMute's glide has faded
    // the dry signal out.
    EXPECT_LE (peak (bounced ("attack-muted").audio, settledFrom), sampleTolerance);
}

TEST_F (ArdourDaw, ReopenedSessionKeepsParameterValues)
{
    const auto& saved = session->getSavedValues();
    const auto& reopened = session->getReopenedValues();

    for (const auto& [name, value] : savedSettings())
    {
        SCOPED_TRACE (name.toStdString());
        ASSERT_EQ (saved.count (name), 1u);
        ASSERT_EQ (reopened.count (name), 1u);
        EXPECT_NEAR (saved.at (name), value, 1.0e-5f);
        EXPECT_EQ (reopened.at (name), saved.at (name));
        std::printf ("%-12s set %.6f, saved %.6f, reopened %.6f\n", name.toRawUTF8(), value, saved.at (name), reopened.at (name));
    }

    const auto before = bounced (savedBounce);
    const auto after = bounced (juce::String (savedBounce) + "-reopened");
    ASSERT_EQ (after.audio.getNumSamples(), before.audio.getNumSamples());
    EXPECT_EQ (largestDifference (after.audio, before.audio), 0.0f);
    EXPECT_GT (peak (after.audio), 0.1f);
}

} // namespace TMB::test
