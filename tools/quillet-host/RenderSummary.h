#pragma once

#include "LevelStatistics.h"

namespace TMB
{

/** The lines that `quillet-host render` prints when it is done. */
class RenderSummary
{
public:
    juce::String input;
    juce::String output;
    juce::String format;
    juce::String processing;
    juce::String length;
    juce::String program;
    juce::StringArray settings;
    juce::String restoredState;
    juce::String savedState;
    juce::String plot;
    double lengthInSeconds = 0.0;
    double wallSeconds = 0.0;
    LevelStatistics inputLevels;
    LevelStatistics pluginLevels;    // what the plug-in put out
    LevelStatistics outputLevels;    // what the file holds
    bool integerOutput = false;
    juce::int64 numClipped = 0;
    double meterReading = 0.0;
    double meterLevel = 0.0;

    /** Speed as a multiple of real time; 0 when nothing was timed. */
    double getSpeed() const noexcept;

    /** How many samples an integer file clipped, and how loud the plug-in was. */
    juce::String describeClipping() const;

    juce::String toString() const;

private:
    static juce::String describeLevels (const LevelStatistics& levels);
};

} // namespace TMB
