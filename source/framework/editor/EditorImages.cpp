#include "EditorImages.h"

#include <BinaryData.h>
#include <FrameworkBinaryData.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace TMB
{

JUCE_IMPLEMENT_SINGLETON (EditorImages)

namespace
{
    /** The key under which juce::ImageCache::getFromMemory() files the picture at `data`. */
    juce::int64 cacheKeyFor (const void* data) noexcept
    {
        return (juce::int64) (juce::pointer_sized_int) data;
    }

    template <typename Lookup, typename FileNameLookup>
    void addPictures (juce::Array<EditorImages::Source>& sources, const char* const* names, int numNames,
                      Lookup lookUp, FileNameLookup originalFileName)
    {
        for (int i = 0; i < numNames; ++i)
        {
            if (! juce::String (originalFileName (names[i])).endsWithIgnoreCase (".png"))
                continue;

            EditorImages::Source source;
            source.data = lookUp (names[i], source.size);
            sources.add (source);
        }
    }
}

EditorImages::~EditorImages()
{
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

void EditorImages::preload (const juce::Array<Source>& sources)
{
    std::vector<Source> pending;

    for (const auto& source : sources)
    {
        if (source.data == nullptr || isHeld (source.data))
            continue;

        // A picture someone else already decoded is kept as it is.
        if (auto cached = juce::ImageCache::getFromHashCode (cacheKeyFor (source.data)); cached.isValid())
        {
            heldSources.add (source.data);
            heldImages.add (cached);
            continue;
        }

        pending.push_back (source);
    }

    if (pending.empty())
        return;

    // The largest first, so that the last picture to finish is a small one.
    std::sort (pending.begin(), pending.end(), [] (const Source& a, const Source& b) { return a.size > b.size; });

    std::vector<juce::Image> decoded (pending.size());
    std::atomic<size_t> next { 0 };

    const auto decodeRemaining = [&]
    {
        for (auto i = next++; i < pending.size(); i = next++)
            decoded[i] = juce::ImageFileFormat::loadFrom (pending[i].data, (size_t) pending[i].size);
    };

    const auto numWorkers = std::min (pending.size(), (size_t) juce::jmax (1, juce::SystemStats::getNumCpus()));
    std::vector<std::thread> workers;

    // A host that cannot give us more threads gets the work done on this one.
    try
    {
        for (size_t w = 1; w < numWorkers; ++w)
            workers.emplace_back (decodeRemaining);
    }
    catch (const std::system_error&) {}

    decodeRemaining();

    for (auto& worker : workers)
        worker.join();

    for (size_t i = 0; i < pending.size(); ++i)
    {
        juce::ImageCache::addImageToCache (decoded[i], cacheKeyFor (pending[i].data));
        heldSources.add (pending[i].data);
        heldImages.add (decoded[i]);
    }
}

size_t EditorImages::getPixelMemory() const
{
    size_t bytes = 0;

    for (const auto& image : heldImages)
    {
        if (image.isValid())
        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            bytes += (size_t) pixels.lineStride * (size_t) pixels.height;
        }
    }

    return bytes;
}

bool EditorImages::isHeld (const void* data) const
{
    return heldSources.contains (data);
}

} // namespace TMB
