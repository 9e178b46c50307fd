#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace TMB
{

/**
    The editor's pictures, decoded once per process.

    Decoding the film strips one after another would keep a window that opens
    cold waiting for all of them, and juce::ImageCache drops pictures that
    nobody holds after a few seconds, so every later opening would be cold
    again. The first editor therefore starts every picture decoding side by
    side on worker threads and goes on building itself meanwhile; each widget
    that asks for a picture through getFromMemory() waits for that one alone.
    A finished picture is handed to juce::ImageCache under the key that
    juce::ImageCache::getFromMemory() looks it up by, and held here, which
    keeps it cached until JUCE shuts down.

    Palette PNGs, the form of the product's pictures, are decoded by
    PalettePngDecoder into the same pixels as JUCE's loader in about half its
    time; anything else by JUCE's loader.

    Message thread only, apart from decode().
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

    /** Decodes one picture as preloading does, bypassing the cache. Any thread. */
    static juce::Image decode (const Source& source);

    /** Starts decoding every source that is not decoded yet, side by side, and returns without waiting. */
    void preload (const juce::Array<Source>& sources);

    /**
        The picture at `data`, from juce::ImageCache::getFromMemory(). A picture
        being preloaded is waited for, and one that no worker has started yet
        is decoded on this thread, so that no picture is decoded twice.
    */
    juce::Image getFromMemory (const void* data, int size);

    /** The pixel memory of the pictures held, in bytes. */
    size_t getPixelMemory() const;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (EditorImages)

private:
    /** One picture on its way: whoever claims it first (a worker or the message thread) decodes it. */
    struct PendingPicture
    {
        explicit PendingPicture (Source s) : source (s) {}

        /** Decodes the picture unless another thread has claimed it. */
        void decodeUnlessClaimed();

        const Source source;
        std::atomic<bool> claimed { false };
        juce::WaitableEvent decoded { true };
        juce::Image image;
        bool collected = false;
    };

    EditorImages() = default;
    ~EditorImages() override;

    bool isHeld (const void* data) const;
    void hold (const void* data, const juce::Image& image);
    PendingPicture* findPending (const void* data) const;
    void collect (PendingPicture& picture);
    void finishPreloading();
    void startWorkers();
    void joinWorkers();

    juce::Array<const void*> heldSources;
    juce::Array<juce::Image> heldImages;

    // The pictures of the last preload, largest first; the workers read the
    // list, which changes only while none runs.
    std::vector<std::unique_ptr<PendingPicture>> pending;
    std::vector<std::thread> workers;

    JUCE_DECLARE_NON_COPYABLE (EditorImages)
};

} // namespace TMB
