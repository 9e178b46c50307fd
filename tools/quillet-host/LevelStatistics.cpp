/*
 * Turns the running totals into levels: no samples give an RMS of 0, and a level of 0.5 reads
 * "-6.0".
 */
#include "LevelStatistics.h"

namespace TMB
{

double LevelStatistics::getPeak() const noexcept
{
    return peak;
}

double LevelStatistics::getRms() const noexcept
{
    return count > 0 ? std::sqrt (sumOfSquares / (double) count) : 0.0;
}

juce::String LevelStatistics::toDecibelText (double level)
{
    if (level <= 0.0)
        return "-inf";

    return juce::String (20.0 * std::log10 (level), 1);
}

} // namespace TMB
