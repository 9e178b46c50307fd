/*
 * Renders a fixed drum beat into an audio buffer. synthesise() asks getHits() for the strokes,
 * timed in beats, and addHit() adds each one to a double-precision mix that is scaled and turned
 * into floats at the end. A single random generator with a fixed seed runs through all the hits,
 * so changing their order, number or length changes the noise of the later ones.
 */
#include "DrumPattern.h"

namespace TMB
{

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double secondsPerMinute = 60.0;
    constexpr double ringOut = 1.0;          // seconds a hit may sound
    constexpr double outputLevel = 0.3;      // about -5 dBFS where hits overlap most
    constexpr juce::int64 noiseSeed = 1385;

    struct Voice
    {
        double startFrequency;   // pitch at the stroke, Hz
        double endFrequency;     // pitch the skin settles to, Hz
        double pitchDecay;       // seconds for the pitch glide
        double toneDecay;        // seconds for the tone to fall by 1/e
        double noiseLevel;       // share of the stroke's noise (snare wires, stick)
        double noiseDecay;       // seconds for the noise to fall by 1/e
    };

    constexpr Voice kickVoice { 150.0, 48.0, 0.03, 0.28, 0.15, 0.008 };
    constexpr Voice snareVoice { 260.0, 185.0, 0.02, 0.11, 0.9, 0.07 };
    constexpr Voice highTomVoice { 240.0, 165.0, 0.05, 0.25, 0.12, 0.012 };
    constexpr Voice middleTomVoice { 180.0, 120.0, 0.05, 0.3, 0.12, 0.012 };
    constexpr Voice lowTomVoice { 130.0, 85.0, 0.06, 0.38, 0.12, 0.012 };

    const Voice& voiceFor (int drum) noexcept
    {
        // The order here must match the Drum enum, whose integer value is the index: snare is 1 in
        // both.
        constexpr const Voice* voices[] { &kickVoice, &snareVoice, &highTomVoice, &middleTomVoice, &lowTomVoice };
        return *voices[drum];
    }
}

juce::AudioBuffer<float> DrumPattern::synthesise (double sampleRate, int numChannels)
{
    // Four bars of four beats at 120 BPM last 8 s, which is 384000 samples at 48 kHz.
    const auto length = (int) std::ceil (getLengthInSeconds() * sampleRate);
    juce::AudioBuffer<double> mix (numChannels, length);
    // addHit() adds to what is there, and a new AudioBuffer's memory is not zeroed.
    mix.clear();

    juce::Random noise (noiseSeed);

    for (const auto& hit : getHits())
        addHit (mix, hit, sampleRate, noise);

    juce::AudioBuffer<float> pattern (numChannels, length);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < length; ++i)
            pattern.setSample (ch, i, (float) (outputLevel * mix.getSample (ch, i)));

    return pattern;
}

double DrumPattern::getLengthInSeconds() noexcept
{
    return numBars * beatsPerBar * secondsPerMinute / tempo;
}

juce::String DrumPattern::getDescription()
{
    return juce::String (name) + " (" + juce::String (numBars) + " bars at " + juce::String ((int) tempo) + " BPM)";
}

juce::Array<DrumPattern::Hit> DrumPattern::getHits()
{
    juce::Array<Hit> hits;

    for (int bar = 0; bar < numBars; ++bar)
    {
        const auto first = (double) (bar * beatsPerBar);
        const bool lastBar = bar == numBars - 1;

        hits.add ({ first, Drum::kick, 1.0 });
        hits.add ({ first + 1.0, Drum::snare, 0.9 });

        // Bars count from zero, so this adds the extra kick to the second and fourth bars.
        if (bar % 2 == 1)
            hits.add ({ first + 1.5, Drum::kick, 0.7 });

        hits.add ({ first + 2.0, Drum::kick, 0.95 });

        if (! lastBar)
        {
            hits.add ({ first + 3.0, Drum::snare, 0.9 });
            continue;
        }

        // The fill: sixteenths down the toms over the last beat.
        hits.add ({ first + 3.0, Drum::highTom, 0.85 });
        hits.add ({ first + 3.25, Drum::highTom, 0.75 });
        hits.add ({ first + 3.5, Drum::middleTom, 0.85 });
        hits.add ({ first + 3.75, Drum::lowTom, 0.95 });
    }

    return hits;
}

void DrumPattern::addHit (juce::AudioBuffer<double>& mix, const Hit& hit, double sampleRate, juce::Random& noise)
{
    const auto& voice = voiceFor ((int) hit.drum);
    const auto start = (int) std::round (hit.beat * secondsPerMinute / tempo * sampleRate);
    // The last stroke, at beat 15.75, starts 0.125 s before the end and is cut off there instead
    // of ringing for its full second.
    const auto end = juce::jmin (mix.getNumSamples(), start + (int) (ringOut * sampleRate));

    // Equal-power placement; a mono mix takes the centre.
    const auto angle = (pan (hit.drum) + 1.0) * juce::MathConstants<double>::pi / 4.0;
    // A centred drum has an angle of pi / 4 and a gain of 1 on both sides; the high tom at -0.5
    // gets about 1.31 left and 0.54 right. There are two gains, so the mix must have one or two
    // channels.
    const double gains[] { mix.getNumChannels() == 1 ? 1.0 : std::cos (angle) * std::sqrt (2.0),
                           std::sin (angle) * std::sqrt (2.0) };

    double phase = 0.0;

    for (int i = start; i < end; ++i)
    {
        const auto t = (i - start) / sampleRate;
        const auto frequency = voice.endFrequency
                             + (voice.startFrequency - voice.endFrequency) * std::exp (-t / voice.pitchDecay);
        // The pitch glides, so the phase is summed step by step; multiplying the current frequency
        // by t would bend the pitch wrongly.
        phase += twoPi * frequency / sampleRate;

        const auto tone = std::sin (phase) * std::exp (-t / voice.toneDecay);
        // One noise value is drawn per sample, outside the channel loop, so both sides carry the
        // same noise.
        const auto hiss = (noise.nextDouble() * 2.0 - 1.0) * voice.noiseLevel * std::exp (-t / voice.noiseDecay);
        const auto sample = hit.velocity * (tone + hiss);

        for (int ch = 0; ch < mix.getNumChannels(); ++ch)
            mix.getWritePointer (ch)[i] += gains[ch] * sample;
    }
}

double DrumPattern::pan (Drum drum) noexcept
{
    switch (drum)
    {
        case Drum::highTom:   return -0.5;
        case Drum::middleTom: return 0.1;
        case Drum::lowTom:    return 0.5;
        case Drum::kick:
        case Drum::snare:     break;
    }

    return 0.0;
}

} // namespace TMB
