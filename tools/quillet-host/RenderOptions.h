#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    The arguments of `quillet-host render`:

        render [--plugin BUNDLE] [--in FILE] --out FILE [--program NAME|INDEX]
               [--set ID=VALUE]... [--state FILE] [--save-state FILE] [--rate HZ]
               [--block N] [--double] [--channels 1|2] [--bits 24|32] [--plot FILE.png]

    Parsing checks only what can be checked without the plug-in: the shape of
    each option and the ranges of the numbers. Parameter IDs, their values and
    program names are the plug-in's to judge, once it is loaded.
*/
class RenderOptions
{
public:
    struct Setting
    {
        juce::String parameterId;
        juce::String value;
    };

    static constexpr double defaultSampleRate = 48000.0;
    static constexpr double minimumSampleRate = 8000.0;
    static constexpr double maximumSampleRate = 384000.0;
    static constexpr int defaultBlockSize = 512;
    static constexpr int maximumBlockSize = 65536;
    static constexpr int defaultNumChannels = 2;
    static constexpr int floatBits = 32;
    static constexpr int integerBits = 24;

    /** Reads the arguments after the word "render"; fails with a one-line reason. */
    juce::Result parse (const juce::StringArray& arguments);

    /** Reads the value of one --set, "ID=VALUE"; fails with a one-line reason. */
    static juce::Result parseSetting (const juce::String& text, Setting& setting);

    /** Paths as given, resolved against the current folder; an empty path gives File(). */
    static juce::File resolve (const juce::String& path);

    juce::String bundlePath;
    juce::String inputPath;
    juce::String outputPath;
    juce::String program;
    juce::Array<Setting> settings;
    juce::String statePath;
    juce::String saveStatePath;
    juce::String plotPath;
    double sampleRate = defaultSampleRate;
    int blockSize = defaultBlockSize;
    bool doublePrecision = false;
    int numChannels = defaultNumChannels;
    int bitsPerSample = floatBits;

    static juce::String getUsage();

private:
    juce::Result parseOption (const juce::String& option, const juce::String& value);
    juce::Result check() const;

    bool rateGiven = false;
    bool channelsGiven = false;
};

} // namespace TMB
