#pragma once

#include "PluginCommandOptions.h"

namespace TMB
{

/**
    The options of `quillet-host render`, which the command line's parser
    fills (see HostCommandLine); check() then reads the texts it collected.

    Checking covers only what can be checked without the plug-in: the shape of
    each option and the ranges of the numbers. Parameter IDs, their values and
    program names are the plug-in's to judge, once it is loaded; whether two
    paths name one file is the renderer's to find out, on the file system.

    An option given more than once takes its last value, as in other
    command-line tools, and so does a parameter set twice with --set.
*/
class RenderOptions : public PluginCommandOptions
{
public:
    static constexpr int defaultSampleRate = 48000;
    static constexpr int minimumSampleRate = 8000;
    static constexpr int maximumSampleRate = 384000;
    static constexpr int defaultBlockSize = 512;
    static constexpr int maximumBlockSize = 65536;
    static constexpr int defaultNumChannels = 2;
    static constexpr int floatBits = 32;
    static constexpr int integerBits = 24;

    /** Declares the render command's options on `command`, bound to this object. */
    void declare (CLI::App& command);

    /** Reads what the parser collected; fails with a one-line reason. */
    juce::Result check();

    juce::String bundlePath;
    juce::String inputPath;
    juce::String outputPath;
    juce::String statePath;
    juce::String saveStatePath;
    juce::String plotPath;
    double sampleRate = defaultSampleRate;
    int blockSize = defaultBlockSize;
    bool doublePrecision = false;
    int numChannels = defaultNumChannels;
    int bitsPerSample = floatBits;
    bool renderTail = true;

private:
    juce::Result checkTexts();
    juce::Result checkNumbers();

    OptionText bundleText { "--plugin" };
    OptionText inputText { "--in" };
    OptionText outputText { "--out" };
    OptionText stateText { "--state" };
    OptionText saveStateText { "--save-state" };
    OptionText plotText { "--plot" };
    OptionText rateText { "--rate" };
    OptionText blockText { "--block" };
    OptionText channelsText { "--channels" };
    OptionText bitsText { "--bits" };
    bool noTail = false;
};

} // namespace TMB
