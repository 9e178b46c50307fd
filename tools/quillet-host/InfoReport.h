#pragma once

#include "PluginLoader.h"

namespace TMB
{

/**
    The text of `quillet-host info`: what a host sees of a loaded bundle.

    Building the report drives the instance as a host would: it proposes bus
    layouts while the instance is inactive, then prepares it once to read the
    latency and the tail, and releases it again.
*/
class InfoReport
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    InfoReport (const PluginLoader& loader, juce::AudioPluginInstance& instance);

    juce::String toString() const;

private:
    using Row = juce::StringArray;

    static juce::String formatTable (const juce::Array<Row>& rows, const juce::String& indent);
    static juce::String describeSet (const juce::AudioChannelSet& set);
    static juce::String formatNumber (double value);

    juce::String describeFactory() const;
    juce::String describeClasses() const;
    juce::String describePlugin() const;
    juce::String describeBuses() const;
    juce::String describeLayouts() const;
    juce::String describeParameters() const;
    juce::String describePrograms() const;

    const PluginLoader& loader;
    juce::AudioPluginInstance& instance;
};

} // namespace TMB
