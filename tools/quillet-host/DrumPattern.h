#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace TMB
{

/**
    The input that `quillet-host render` uses when no file is given: four bars
    of a plain rock beat at 120 BPM, synthesised here so that the command works
    on a machine without audio files. Kick on one and three (with a push before
    three in every other bar), snare on two and four, and a fill over three toms
    at the end of the last bar. Hits ring out under the next ones, as played
    drums do; the stereo version places the toms from left to right.

    The same sample rate and channel count always give the same samples.
*/
class DrumPattern
{
public:
    static constexpr double tempo = 120.0;
    static constexpr int numBars = 4;
    static constexpr int beatsPerBar = 4;
    static constexpr const char* name = "embedded drum pattern";

    static juce::AudioBuffer<float> synthesise (double sampleRate, int numChannels);

    /** The pattern's length in seconds. */
    static double getLengthInSeconds() noexcept;

    static juce::String getDescription();

private:
    enum class Drum
    {
        kick,
        snare,
        highTom,
        middleTom,
        lowTom
    };

    struct Hit
    {
        double beat;
        Drum drum;
        double velocity;
    };

    static juce::Array<Hit> getHits();
    static void addHit (juce::AudioBuffer<double>& mix, const Hit& hit, double sampleRate, juce::Random& noise);
    static double pan (Drum drum) noexcept;
};

} // namespace TMB
