/*
 * Moves pictures from encoded bytes to a cached image in three steps. preload() fills the pending
 * list and starts workers, which walk it and decode what nobody has claimed. getFromMemory()
 * collects the picture asked for, which puts it in JUCE's cache and the held list, and once all
 * are collected the workers are joined and the list is cleared. The claimed flag decides who
 * decodes, and the decoded event tells the collecting thread that the image is ready. Since
 * workers read the pending list without a lock, it must not change while they run.
 */
#include "EditorImages.h"

#include "PalettePngDecoder.h"

#include <BinaryData.h>
#include <FrameworkBinaryData.h>

#include <algorithm>
#include <system_error>

namespace TMB
{

JUCE_IMPLEMENT_SINGLETON (EditorImages)

namespace
{
    /** The key under which juce::ImageCache::getFromMemory() files the picture at `data`. */
    juce::int64 cacheKeyFor (const void* data) noexcept
    {
        // The address itself is the key, so a picture is identified by where its bytes lie and not
        // by their content.
        return (juce::int64) (juce::pointer_sized_int) data;
    }

    template <typename Lookup, typename FileNameLookup>
    void addPictures (juce::Array<EditorImages::Source>& sources, const char* const* names, int numNames,
                      Lookup lookUp, FileNameLookup originalFileName)
    {
        for (int i = 0; i < numNames; ++i)
        {
            // The catalogues may hold other resources too, such as fonts, so the original file
            // name decides what counts as a picture.
            if (! juce::String (originalFileName (names[i])).endsWithIgnoreCase (".png"))
                continue;

            EditorImages::Source source;
            source.data = lookUp (names[i], source.size);
            sources.add (source);
        }
    }
}

void EditorImages::PendingPicture::decodeUnlessClaimed()
{
    // exchange() sets the flag and returns its old value in one atomic step, so of two threads
    // arriving together exactly one sees false and decodes.
    if (claimed.exchange (true))
        return;

    image = EditorImages::decode (source);
    // The image is stored before the signal, so a thread that has waited may read it. The event is
    // a manual-reset one and stays signalled for later waits.
    decoded.signal();
}

EditorImages::~EditorImages()
{
    // Workers use the pending list of this object, so they must have ended before its members are
    // destroyed.
    joinWorkers();
    clearSingletonInstance();
}

juce::Array<EditorImages::Source> EditorImages::catalogueSources()
{
    juce::Array<Source> sources;
    addPictures (sources, BinaryData::namedResourceList, BinaryData::namedResourceListSize,
                 BinaryData::getNamedResource, BinaryData::getNamedResourceOriginalFilename);
    addPictures (sources, FrameworkBinaryData::namedResourceList, FrameworkBinaryData::namedResourceListSize,
                 FrameworkBinaryData::getNamedResource, FrameworkBinaryData::getNamedResourceOriginalFilename);
    return sources;
}

juce::Image EditorImages::decode (const Source& source)
{
    // An empty result means that the palette decoder did not deliver this picture, and JUCE's
    // loader gets its turn.
    if (auto palettePicture = PalettePngDecoder::decode (source.data, (size_t) source.size))
        return std::move (*palettePicture);

    return juce::ImageFileFormat::loadFrom (source.data, (size_t) source.size);
}

void EditorImages::preload (const juce::Array<Source>& sources)
{
    // This joins the workers of an earlier preload, after which the pending list may be changed.
    finishPreloading();

    for (const auto& source : sources)
    {
        // Skips null data, pictures held from before and a source listed twice in the same call.
        if (source.data == nullptr || isHeld (source.data) || findPending (source.data) != nullptr)
            continue;

        // A picture someone else already decoded is kept as it is.
        if (auto cached = juce::ImageCache::getFromHashCode (cacheKeyFor (source.data)); cached.isValid())
        {
            hold (source.data, cached);
            continue;
        }

        pending.push_back (std::make_unique<PendingPicture> (source));
    }

    // The largest first, so that the last picture to finish is a small one.
    std::stable_sort (pending.begin(), pending.end(),
                      [] (const auto& a, const auto& b) { return a->source.size > b->source.size; });

    startWorkers();
}

juce::Image EditorImages::getFromMemory (const void* data, int size)
{
    if (auto* picture = findPending (data); picture != nullptr && ! picture->collected)
    {
        collect (*picture);

        // The last picture collected ends the preload: the workers have nothing left to decode, so
        // joining them is quick.
        if (std::all_of (pending.begin(), pending.end(), [] (const auto& p) { return p->collected; }))
            finishPreloading();
    }

    // A picture collected above is found in the cache by its address; one that was never preloaded
    // is decoded here by JUCE if it is not cached.
    return juce::ImageCache::getFromMemory (data, size);
}

size_t EditorImages::getPixelMemory() const
{
    size_t bytes = 0;

    for (const auto& image : heldImages)
    {
        if (image.isValid())
        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            // The line stride counts whole rows in bytes, padding included: a stride of 400 and a
            // height of 50 make 20000 bytes.
            bytes += (size_t) pixels.lineStride * (size_t) pixels.height;
        }
    }

    return bytes;
}

bool EditorImages::isHeld (const void* data) const
{
    return heldSources.contains (data);
}

void EditorImages::hold (const void* data, const juce::Image& image)
{
    heldSources.add (data);
    heldImages.add (image);
}

EditorImages::PendingPicture* EditorImages::findPending (const void* data) const
{
    for (const auto& picture : pending)
        if (picture->source.data == data)
            return picture.get();

    return nullptr;
}

void EditorImages::collect (PendingPicture& picture)
{
    // Not claimed by any worker yet (or there are none): decoded right here.
    picture.decodeUnlessClaimed();
    // Returns at once if this thread did the decoding, and otherwise blocks until the worker that
    // claimed the picture has finished.
    picture.decoded.wait();

    juce::ImageCache::addImageToCache (picture.image, cacheKeyFor (picture.source.data));
    hold (picture.source.data, picture.image);
    // Drops this extra reference; the cache and the held list keep the pixels alive.
    picture.image = {};
    picture.collected = true;
}

void EditorImages::finishPreloading()
{
    for (auto& picture : pending)
        if (! picture->collected)
            collect (*picture);

    // The workers may still be walking the list even when all pictures are decoded, so they are
    // joined before it is cleared.
    joinWorkers();
    pending.clear();
}

void EditorImages::startWorkers()
{
    // Three pictures on eight cores get three threads and forty get eight; an empty list starts
    // none.
    const auto numWorkers = std::min (pending.size(), (size_t) juce::jmax (1, juce::SystemStats::getNumCpus()));

    // Each worker walks the whole list and passes over claimed pictures, so the work spreads
    // without a shared queue.
    const auto decodeAll = [this]
    {
        for (auto& picture : pending)
            picture->decodeUnlessClaimed();
    };

    // A host that cannot give us more threads gets each picture decoded on
    // the message thread when it is asked for.
    try
    {
        // If a thread fails to start, those already running stay in the list and are joined as
        // usual.
        for (size_t w = 0; w < numWorkers; ++w)
            workers.emplace_back (decodeAll);
    }
    catch (const std::system_error&) {}
}

void EditorImages::joinWorkers()
{
    // Destroying a std::thread that is still joinable ends the process, so each is joined before
    // the list is cleared.
    for (auto& worker : workers)
        worker.join();

    workers.clear();
}

} // namespace TMB
