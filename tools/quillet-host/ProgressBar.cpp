/*
 * Draws the percentage of a job done over a single terminal line, returning to its start with "\r"
 * each time.
 */
#include "ProgressBar.h"

namespace TMB
{

namespace
{
    double nowInSeconds()
    {
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }
}

ProgressBar::ProgressBar (std::ostream& output, juce::int64 totalWork)
    : stream (output), total (juce::jmax ((juce::int64) 1, totalWork)), startSeconds (nowInSeconds())
{
}

void ProgressBar::update (juce::int64 done)
{
    const auto percent = (int) (100 * juce::jlimit ((juce::int64) 0, total, done) / total);

    // The percentage is remembered only when drawn, so one reached during the delay still appears
    // at the first update after it.
    if (percent == shownPercent || nowInSeconds() - startSeconds <= delaySeconds)
        return;

    shownPercent = percent;
    drawn = true;

    const auto filled = percent * barWidth / 100;
    stream << "\rrendering [" << juce::String::repeatedString ("#", filled)
           << juce::String::repeatedString ("-", barWidth - filled) << "] "
           << juce::String (percent).paddedLeft (' ', 3) << "%" << std::flush;
}

void ProgressBar::finish()
{
    if (! drawn)
        return;

    // The text around the bar takes 17 columns: 11 before it, then "] ", three digits and "%". The
    // 18 blanks cover that with one to spare.
    constexpr int textAroundBar = 18;
    stream << "\r" << juce::String::repeatedString (" ", barWidth + textAroundBar) << "\r" << std::flush;
    drawn = false;
}

} // namespace TMB
