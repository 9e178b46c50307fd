#pragma once

#include <vector>

namespace TMB
{

/**
    A stereo drum pattern for the smoke runs: a kick, a snare (tone and
    noise) and closed hats in eighths at 120 beats per minute and 48 kHz.

    It is made with additions and multiplications of doubles only (resonators
    and an integer noise generator, no library maths), so every platform and
    word size computes exactly the same samples.
*/
class DrumSignal
{
public:
    static std::vector<double> makeChannel (int channel, int numFrames);
};

} // namespace TMB
