#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace CLI
{
class App;
class Option;
}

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
    command-line tools; --set is kept once per parameter by the renderer,
    with the last value given for it.
*/
class RenderOptions
{
public:
    struct Setting
    {
        juce::String parameterId;
        juce::String value;
    };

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
    bool renderTail = true;

private:
    struct Text
    {
        const char* name;
        std::string value;
        CLI::Option* option = nullptr;

        bool wasGiven() const;
    };

    juce::Result checkTexts();
    juce::Result checkSettings();
    juce::Result checkNumbers();

    Text bundleText { "--plugin", {} };
    Text inputText { "--in", {} };
    Text outputText { "--out", {} };
    Text programText { "--program", {} };
    Text stateText { "--state", {} };
    Text saveStateText { "--save-state", {} };
    Text plotText { "--plot", {} };
    Text rateText { "--rate", {} };
    Text blockText { "--block", {} };
    Text channelsText { "--channels", {} };
    Text bitsText { "--bits", {} };
    std::vector<std::string> settingTexts;
    bool noTail = false;
};

} // namespace TMB
