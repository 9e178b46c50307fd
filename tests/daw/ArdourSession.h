#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace TMB::test
{

/**
    One run of Debian's Ardour 7 without a display: its Lua session tool with
    the Dummy audio backend creates a session, records a generated drum pattern
    on a stereo track that holds Quillet, and bounces that region through the
    track once per planned step. Everything Ardour reads or writes stays under
    one folder that serves as its home, so no user settings leak in and none
    are left behind.
*/
class ArdourSession
{
public:
    /** Parameter names with the normalised values a host sends. */
    using Settings = std::vector<std::pair<juce::String, float>>;

    struct Bounce
    {
        juce::AudioBuffer<float> audio;
        double sampleRate = 0.0;
        /** Ardour's own analysis of the bounced region: its peak and RMS level, linear. */
        double ardourPeak = 0.0;
        double ardourRms = 0.0;
    };

    /** The engine runs at this rate and block size; every bounce is this long. */
    ArdourSession (juce::File folder, double sampleRate, int blockSize, int lengthInSamples);

    /** A bounce that stops before Quillet: the audio the plug-in receives. */
    void bounceInput (const juce::String& name);

    /** Sets Quillet's parameters by name, then bounces through it. */
    void bounceWith (const juce::String& name, const Settings& settings);

    /** As bounceWith, then saves, closes and reopens the session and bounces `name` + "-reopened". */
    void bounceSaveAndReopen (const juce::String& name, const Settings& settings);

    /** Runs Ardour through the plan; the error names what failed and ends with Ardour's output. */
    juce::Result run();

    /** Quillet's input parameters as Ardour lists them, in index order. */
    const juce::StringArray& getParameterNames() const noexcept { return parameterNames; }

    /** The bounce of this name, read from its files; empty when there is none. */
    std::optional<Bounce> getBounce (const juce::String& name) const;

    /** Parameter values Ardour held just before saving, and after reopening the session. */
    const std::map<juce::String, float>& getSavedValues() const noexcept { return savedValues; }
    const std::map<juce::String, float>& getReopenedValues() const noexcept { return reopenedValues; }

private:
    /** The program with the run's home, extra variables and a time limit that ends it for sure. */
    juce::StringArray boundedCommand (int timeoutSeconds, const juce::StringArray& variables,
                                      const juce::StringArray& program) const;
    juce::Result prepareHome() const;
    juce::Result writePlan() const;
    juce::Result runTool (const juce::StringArray& command, const juce::File& log) const;
    juce::Result readResults();

    juce::File getHome() const { return folder.getChildFile ("home"); }
    juce::File getWork() const { return folder.getChildFile ("work"); }

    juce::File folder;
    double sampleRate;
    int blockSize;
    int lengthInSamples;
    juce::StringArray plan;

    juce::StringArray parameterNames;
    std::map<juce::String, std::pair<double, double>> analyses;
    std::map<juce::String, std::map<int, juce::File>> bounceFiles;
    std::map<juce::String, float> savedValues;
    std::map<juce::String, float> reopenedValues;
};

} // namespace TMB::test
