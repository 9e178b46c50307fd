#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace TMB
{

/**
    A one-line progress bar with percent on a stream (stderr), drawn only once
    a job has run for more than a second, so that short jobs print nothing, and
    erased again when the job finishes.
*/
class ProgressBar
{
public:
    static constexpr double delaySeconds = 1.0;
    static constexpr int barWidth = 40;

    ProgressBar (std::ostream& stream, juce::int64 total);

    void update (juce::int64 done);

    /** Erases the bar if it was drawn. */
    void finish();

private:
    std::ostream& stream;
    const juce::int64 total;
    const double startSeconds;
    int shownPercent = -1;
    bool drawn = false;
};

} // namespace TMB
