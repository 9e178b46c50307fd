#include "EditorImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    using TMB::EditorImages;

    /** Whether two decoded pictures hold the same pixel bytes in the same format. */
    bool sameBitmap (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getFormat() != b.getFormat()
            || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;

        const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
        const auto rowBytes = (size_t) (pixelsA.width * pixelsA.pixelStride);

        for (int y = 0; y < pixelsA.height; ++y)
            if (std::memcmp (pixelsA.getLinePointer (y), pixelsB.getLinePointer (y), rowBytes) != 0)
                return false;

        return true;
    }

    juce::int64 cacheKeyFor (const void* data)
    {
        return (juce::int64) (juce::pointer_sized_int) data;
    }

    /** A picture with noise and transparency, so that decoding it takes a while and premultiplies. */
    juce::MemoryBlock encodedPicture (int width, int height, juce::int64 seed)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Random random (seed);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /**
        Pictures of these tests' own, never asked for before. They live as long
        as the process, since the caches file pictures under their address.
    */
    struct TestPictures
    {
        std::vector<juce::MemoryBlock> blocks;

        juce::Array<EditorImages::Source> sources() const
        {
            juce::Array<EditorImages::Source> list;

            for (const auto& block : blocks)
                list.add ({ block.getData(), (int) block.getSize() });

            return list;
        }
    };

    /** A new set of pictures on every call, so that the tests hold also when repeated in one process. */
    const TestPictures& freshPictures()
    {
        static std::vector<std::unique_ptr<TestPictures>> sets;

        auto pictures = std::make_unique<TestPictures>();
        const auto seed = (juce::int64) sets.size() * 10;
        pictures->blocks.push_back (encodedPicture (400, 3000, seed + 1));
        pictures->blocks.push_back (encodedPicture (64, 64, seed + 2));
        pictures->blocks.push_back (encodedPicture (200, 800, seed + 3));
        sets.push_back (std::move (pictures));
        return *sets.back();
    }

    TEST (EditorImages, GivesEveryCataloguePictureWithThePixelsOfASerialDecode)
    {
        auto& images = *EditorImages::getInstance();
        const auto sources = EditorImages::catalogueSources();
        EXPECT_EQ (sources.size(), 11);

        images.preload (sources);

        for (const auto& source : sources)
        {
            const auto serial = juce::ImageFileFormat::loadFrom (source.data, (size_t) source.size);
            EXPECT_TRUE (sameBitmap (images.getFromMemory (source.data, source.size), serial))
                << source.size << " bytes";
        }
    }

    TEST (EditorImages, APictureAskedForWhilePreloadingIsTheOneDecodedCachedAndPinned)
    {
        auto& images = *EditorImages::getInstance();
        const auto sources = freshPictures().sources();
        const auto memoryBefore = images.getPixelMemory();

        images.preload (sources);

        // Asked for at once, while the workers are still decoding.
        std::vector<juce::ImagePixelData*> pixelData;

        for (const auto& source : sources)
        {
            const auto image = images.getFromMemory (source.data, source.size);
            ASSERT_TRUE (image.isValid());
            EXPECT_TRUE (sameBitmap (image, juce::ImageFileFormat::loadFrom (source.data, (size_t) source.size)));

            // One decoded picture, referred to by the cache, by the pin and by this copy.
            EXPECT_EQ (image.getPixelData()->getReferenceCount(), 3);
            pixelData.push_back (image.getPixelData());
        }

        size_t expectedBytes = 0;

        for (const auto& source : sources)
        {
            const auto image = juce::ImageFileFormat::loadFrom (source.data, (size_t) source.size);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            expectedBytes += (size_t) pixels.lineStride * (size_t) pixels.height;
        }

        EXPECT_EQ (images.getPixelMemory() - memoryBefore, expectedBytes);

        // The cache lets go of pictures nobody else holds; these stay.
        juce::ImageCache::releaseUnusedImages();

        for (size_t i = 0; i < pixelData.size(); ++i)
            EXPECT_EQ (juce::ImageCache::getFromHashCode (cacheKeyFor (sources[(int) i].data)).getPixelData(),
                       pixelData[i]);
    }

    TEST (EditorImages, KeepsAPictureTheCacheAlreadyHoldsAndPreloadsNothingTwice)
    {
        auto& images = *EditorImages::getInstance();
        const auto sources = freshPictures().sources();
        const auto& first = sources.getReference (0);
        const auto decodedElsewhere = juce::ImageCache::getFromMemory (first.data, first.size);

        images.preload (sources);

        for (const auto& source : sources)
            images.getFromMemory (source.data, source.size);

        // Pinned as it was, by the cache, the pin and this copy, not decoded again.
        EXPECT_EQ (images.getFromMemory (first.data, first.size).getPixelData(), decodedElsewhere.getPixelData());
        EXPECT_EQ (decodedElsewhere.getPixelData()->getReferenceCount(), 3);

        const auto memoryHeld = images.getPixelMemory();
        images.preload (sources);
        EXPECT_EQ (images.getPixelMemory(), memoryHeld);
    }

    TEST (EditorImages, AnythingNotPreloadedComesStraightFromTheCache)
    {
        auto& images = *EditorImages::getInstance();
        const auto& block = freshPictures().blocks[1];
        const auto image = images.getFromMemory (block.getData(), (int) block.getSize());

        EXPECT_EQ (image.getPixelData(), juce::ImageCache::getFromMemory (block.getData(), (int) block.getSize()).getPixelData());
        EXPECT_FALSE (images.getFromMemory (nullptr, 0).isValid());
    }
}
