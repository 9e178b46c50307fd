#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TMB
{

/**
    The editor's pictures, decoded once per process.

    Decoding the film strips one after another would keep a window that opens
    cold waiting for all of them, and juce::ImageCache drops pictures that
    nobody holds after a few seconds, so every later opening would be cold
    again. The first editor therefore has every picture decoded side by side
    on worker threads and handed to juce::ImageCache under the key that
    juce::ImageCache::getFromMemory() looks it up by; the widgets then find
    them there. Holding them here keeps them cached until JUCE shuts down.

    Message thread only.
*/
class EditorImages : private juce::DeletedAtShutdown
{
public:
    /** The bytes of one encoded picture. */
    struct Source
    {
        const void* data = nullptr;
        int size = 0;
    };

    /** Every picture of the product's and the framework's catalogues. */
    static juce::Array<Source> catalogueSources();

    /** Decodes every source that is not decoded yet, side by side, and keeps it cached. */
    void preload (const juce::Array<Source>& sources);

    /** The pixel memory of the pictures held, in bytes. */
    size_t getPixelMemory() const;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (EditorImages)

private:
    EditorImages() = default;
    ~EditorImages() override;

    bool isHeld (const void* data) const;

    juce::Array<const void*> heldSources;
    juce::Array<juce::Image> heldImages;

    JUCE_DECLARE_NON_COPYABLE (EditorImages)
};

} // namespace TMB
