#include "MeterReadout.h"

namespace TMB
{

// Through the one-pole coefficient, as the plug-in computes it, so that both round alike.
MeterReadout::MeterReadout (double sampleRate) noexcept
    : decay (1.0 - (1.0 - std::exp (-1.0 / (decaySeconds * sampleRate))))
{
}

double MeterReadout::getLevel() const noexcept
{
    return level;
}

double MeterReadout::getReading() const noexcept
{
    const auto floor = (float) juce::jmax (level, std::numeric_limits<double>::epsilon());
    const auto decibels = std::log10 (floor) * 20.0f;
    return (double) (float) (((double) decibels + (double) decibelRange) / (double) decibelRange);
}

} // namespace TMB
