#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TMB
{

/**
    The processor's own state blob of a hosted Quillet, as a file holds it.

    JUCE's VST3 hosting saves an instance as XML that carries the component's
    and the controller's state streams in base 64. The component's stream is
    the processor's blob followed by a private trailer of JUCE's plug-in
    wrapper; the blob alone ("VC2!", the length of its XML text, the text and
    a zero byte) is what --save-state writes and --state reads.
*/
class PluginState
{
public:
    /** The processor's blob, cut out of what the hosted instance saves; empty if it cannot be found. */
    static juce::MemoryBlock save (juce::AudioPluginInstance& instance);

    /** Hands a blob to the instance as a host restores a component's state. */
    static void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& blob);

    /** True when `data` starts with a complete blob of this form. */
    static bool isBlob (const juce::MemoryBlock& data) noexcept;

    /** The parameter state tree inside a blob, as XML; null when it is not a blob. */
    static std::unique_ptr<juce::XmlElement> toXml (const juce::MemoryBlock& blob);

    /** A parameter's plain value in the tree of a blob; NaN when it is missing. */
    static double getValue (const juce::XmlElement& state, const juce::String& parameterId);

    /**
        Whether the instance took a restored blob, judged by what it saves right
        after the restore: the same root element, and every "PARAM" child of the
        blob that names one of its parameters with the blob's value. A plug-in
        that ignores a blob keeps its own tree, which fails one or the other.
        Returns an empty text when it took the blob, else what it did not take.
    */
    static juce::String findWhatWasIgnored (const juce::MemoryBlock& restored, const juce::MemoryBlock& savedAfterwards);

private:
    static constexpr const char* componentTag = "IComponent";
    static constexpr const char* wrapperTag = "VST3PluginState";

    static size_t getBlobSize (const juce::MemoryBlock& data) noexcept;
};

} // namespace TMB
