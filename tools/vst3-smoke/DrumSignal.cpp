/*
 * Computes one channel of the pattern frame by frame: the frame index decides when a drum is
 * struck, and two resonators and a noise source decay in between. All state is local to the call,
 * so equal arguments give equal samples, and a shorter run is the beginning of a longer one. The
 * channel number selects the noise seed and the balance of snare against hats.
 */
#include "DrumSignal.h"

#include <cstddef>
#include <cstdint>

namespace TMB
{

namespace
{
    constexpr int beatFrames = 12000;   // 120 beats per minute at 48 kHz, in eighths
    constexpr double kickRotation = 0.9999691576;   // cos (2 pi 60 Hz / 48 kHz)
    constexpr double snareRotation = 0.9996907341;  // cos (2 pi 190 Hz / 48 kHz)

    /** A decaying two-pole resonator, started with a single impulse. */
    struct Resonator
    {
        double previous = 0.0, current = 0.0, twoCos = 0.0;

        void strike (double cosine, double amplitude) noexcept
        {
            // The output swells to about amplitude / sin (angle per sample): 0.006 gives the kick
            // a peak near 0.76.
            twoCos = 2.0 * cosine;
            previous = 0.0;
            current = amplitude;
        }

        double next (double damping) noexcept
        {
            // Damping both terms shrinks the oscillation by this factor per sample.
            const auto value = (twoCos * current - previous) * damping;
            previous = current * damping;
            current = value;
            return value;
        }
    };

    /** White noise in [-1, 1) from a 32-bit linear congruential generator. */
    struct Noise
    {
        std::uint32_t state;

        double next() noexcept
        {
            // Unsigned arithmetic wraps modulo 2^32, as the generator requires.
            state = state * 1664525u + 1013904223u;
            return static_cast<double> (static_cast<std::int32_t> (state)) / 2147483648.0;
        }
    };
}

std::vector<double> DrumSignal::makeChannel (int channel, int numFrames)
{
    std::vector<double> samples (static_cast<std::size_t> (numFrames));

    Resonator kick, snare;
    Noise noise { 0x5eed0000u + static_cast<std::uint32_t> (channel) };
    double noiseLevel = 0.0, hatLevel = 0.0;
    const double pan = channel == 0 ? 0.8 : 0.6;

    for (int i = 0; i < numFrames; ++i)
    {
        const auto step = i / beatFrames;
        const auto atStep = i % beatFrames == 0;

        // Kicks fall on steps 0, 4, 8, so at frames 0, 48000, 96000; snares fall midway between.
        if (atStep && step % 4 == 0)
            kick.strike (kickRotation, 0.006);

        if (atStep && step % 4 == 2)
        {
            snare.strike (snareRotation, 0.012);
            noiseLevel = 0.35;
        }

        if (atStep)
            hatLevel = 0.12;

        // One value per frame feeds both snare and hats.
        const auto white = noise.next();
        const auto hiss = white * hatLevel;
        hatLevel *= 0.9985;
        noiseLevel *= 0.9993;

        samples[static_cast<std::size_t> (i)] = kick.next (0.99994)
                                         + (snare.next (0.9996) + white * noiseLevel) * pan
                                         + hiss * (1.0 - pan);
    }

    return samples;
}

} // namespace TMB
