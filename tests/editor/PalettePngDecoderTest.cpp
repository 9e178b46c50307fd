/*
 * Checks that the palette PNG decoder gives the same picture as JUCE's own loader, and that it
 * returns nothing for input it does not handle. A small PNG writer turns a description of a
 * picture into bytes: random indices are filtered row by row, compressed, then wrapped in chunks
 * with their CRCs. Accepted files go through both decoders and are compared byte by byte; refused
 * ones are made by unusual descriptions or by changing a finished file. A last test runs over the
 * pictures built into the product.
 */
#include "EditorImages.h"
#include "PalettePngDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using TMB::PalettePngDecoder;

    /** A palette picture to encode as PNG, with the knobs a PNG writer has. */
    struct PalettePicture
    {
        int width = 37, height = 23;
        int paletteEntries = 256;
        int alphaEntries = 256;                         // the length of tRNS; 0 for none
        // Row y takes entry y modulo the length, so { 0, 5 } gives every second row filter 5. The
        // list must not be empty.
        std::vector<juce::uint8> filters { 0 };         // per row, repeated
        int idatChunks = 1;
        bool textChunks = false;                        // ancillary chunks before and after the pixels
        bool textAmidData = false;                      // an ancillary chunk between two IDAT chunks
        const char* chunkBeforeData = nullptr;          // the type of an empty chunk before the pixels
        // These two change only their bytes in the header. The rows are still written one byte per
        // index and from top to bottom.
        juce::uint8 bitDepth = 8, interlace = 0;
        int indexOffset = 0;                            // added to every index, to reach past the palette
    };

    // The CRC that PNG prescribes, with its bits in reversed order. It starts from all ones and is
    // inverted at the end.
    juce::uint32 crcOf (const juce::uint8* bytes, size_t size)
    {
        // Bit by bit, independently of the decoder's table.
        juce::uint32 crc = 0xffffffff;

        for (size_t i = 0; i < size; ++i)
        {
            crc ^= bytes[i];

            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
        }

        return ~crc;
    }

    // PNG stores its integers with the highest byte first.
    void writeBigEndian (juce::MemoryOutputStream& out, juce::uint32 value)
    {
        out.writeByte ((char) (value >> 24));
        out.writeByte ((char) (value >> 16));
        out.writeByte ((char) (value >> 8));
        out.writeByte ((char) value);
    }

    // Writes length, type, data and CRC. The length counts the data alone, while the CRC covers
    // type and data, which is why these two are joined first. The type must have four characters;
    // empty data is allowed, as in IEND.
    void writeChunk (juce::MemoryOutputStream& out, const char* type, const void* data, size_t size)
    {
        juce::MemoryBlock typeAndData (type, 4);
        typeAndData.append (data, size);

        writeBigEndian (out, (juce::uint32) size);
        out.write (typeAndData.getData(), typeAndData.getSize());
        writeBigEndian (out, crcOf (static_cast<const juce::uint8*> (typeAndData.getData()), typeAndData.getSize()));
    }

    // The value a PNG filter expects for a byte, judged from its neighbours: 1 takes the left one,
    // 2 the one above, 3 their average, 4 the Paeth choice. Filter 0 and unknown numbers predict
    // 0, so such rows are stored as they are.
    int predictor (juce::uint8 filter, int left, int above, int upperLeft)
    {
        switch (filter)
        {
            case 1: return left;
            case 2: return above;
            case 3: return (left + above) / 2;
            case 4:
            {
                // Picks the neighbour closest to left + above - upperLeft. With left 10, above 20
                // and upperLeft 12, p is 18 and the distances are 8, 2 and 6, so above wins. On a
                // tie left goes before above, and above before upperLeft; a decoder has to break
                // ties in the same order.
                const auto p = left + above - upperLeft;
                const auto pa = std::abs (p - left), pb = std::abs (p - above), pc = std::abs (p - upperLeft);
                return pa <= pb && pa <= pc ? left : (pb <= pc ? above : upperLeft);
            }
            default: return 0;
        }
    }

    juce::MemoryBlock encode (const PalettePicture& picture)
    {
        // Seeded from the size, so a description gives the same bytes on every run and a failure
        // can be repeated.
        juce::Random random (picture.width * 1000 + picture.height);
        const auto w = (size_t) picture.width;

        juce::MemoryOutputStream filtered;
        // The row above the first one counts as all zeros.
        std::vector<juce::uint8> above (w, 0), row (w);

        for (int y = 0; y < picture.height; ++y)
        {
            for (auto& index : row)
                index = (juce::uint8) (random.nextInt (picture.paletteEntries) + picture.indexOffset);

            const auto filter = picture.filters[(size_t) y % picture.filters.size()];
            filtered.writeByte ((char) filter);

            for (size_t x = 0; x < w; ++x)
            {
                // Beyond the left edge the neighbours count as 0. Predictions use the unfiltered
                // indices, which are what a decoder has rebuilt by then.
                const int left = x > 0 ? row[x - 1] : 0, upperLeft = x > 0 ? above[x - 1] : 0;
                // The difference wraps modulo 256: index 5 with a prediction of 10 is stored as
                // 251, and adding 10 again gives back 5.
                filtered.writeByte ((char) (juce::uint8) (row[x] - predictor (filter, left, above[x], upperLeft)));
            }

            above = row;
        }

        juce::MemoryOutputStream compressed;
        {
            // The inner scope matters: the compressor writes the end of its stream when it is
            // destroyed, which has to happen before compressed is read. Its default settings give
            // the zlib format that IDAT requires.
            juce::GZIPCompressorOutputStream zlib (compressed);
            zlib.write (filtered.getData(), filtered.getDataSize());
        }

        juce::MemoryOutputStream png;
        png.write ("\x89PNG\r\n\x1a\n", 8);

        juce::MemoryOutputStream header;
        writeBigEndian (header, (juce::uint32) picture.width);
        writeBigEndian (header, (juce::uint32) picture.height);
        header.writeByte ((char) picture.bitDepth);
        // Colour type 3 marks a palette picture. The two zeros after it are the compression and
        // filter methods.
        header.writeByte (3);
        header.writeByte (0);
        header.writeByte (0);
        header.writeByte ((char) picture.interlace);
        writeChunk (png, "IHDR", header.getData(), header.getDataSize());

        // Three bytes of colour for each palette entry, but one byte of alpha, and the alpha list
        // may be shorter or longer than the palette.
        std::vector<juce::uint8> palette ((size_t) picture.paletteEntries * 3), alpha ((size_t) picture.alphaEntries);

        for (auto& component : palette)
            component = (juce::uint8) random.nextInt (256);

        // Fully transparent, fully opaque and everything between.
        for (size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = (juce::uint8) (i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : random.nextInt (256));

        writeChunk (png, "PLTE", palette.data(), palette.size());

        if (! alpha.empty())
            writeChunk (png, "tRNS", alpha.data(), alpha.size());

        if (picture.textChunks)
            writeChunk (png, "tEXt", "Comment\0before", 14);

        if (picture.chunkBeforeData != nullptr)
            writeChunk (png, picture.chunkBeforeData, nullptr, 0);

        const auto* data = static_cast<const char*> (compressed.getData());
        const auto total = compressed.getDataSize();

        for (int i = 0; i < picture.idatChunks; ++i)
        {
            // Both ends are computed from the total, so the pieces join without gap or overlap:
            // 103 bytes in five chunks are cut at 20, 41, 61 and 82.
            const auto begin = total * (size_t) i / (size_t) picture.idatChunks;
            const auto end = total * (size_t) (i + 1) / (size_t) picture.idatChunks;
            writeChunk (png, "IDAT", data + begin, end - begin);

            // Written after the first IDAT, so it stands between pixel chunks only when there are
            // at least two of them.
            if (picture.textAmidData && i == 0)
                writeChunk (png, "tEXt", "Comment\0amid", 12);
        }

        if (picture.textChunks)
            writeChunk (png, "tEXt", "Comment\0after", 13);

        writeChunk (png, "IEND", nullptr, 0);
        return png.getMemoryBlock();
    }

    /** Whether the decoder's picture is JUCE's, in format, flags and every pixel byte. */
    testing::AssertionResult sameAsJuce (const juce::MemoryBlock& png)
    {
        const auto decoded = PalettePngDecoder::decode (png.getData(), png.getSize());
        // A variable may bear this name because the lookup before :: skips variables, so juce::
        // still means the namespace.
        const auto juce = juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());

        if (! decoded.has_value())
            return testing::AssertionFailure() << "not decoded";

        if (! juce.isValid() || decoded->getFormat() != juce.getFormat()
            || decoded->getWidth() != juce.getWidth() || decoded->getHeight() != juce.getHeight())
            return testing::AssertionFailure() << "differs from JUCE's " << juce.getWidth() << " x " << juce.getHeight()
                                               << " in format " << (int) juce.getFormat();

        // A picture without the flag yields an empty value, so a flag that only one side has set
        // also counts as a difference.
        if (decoded->getProperties()->getWithDefault ("originalImageHadAlpha", {})
            != juce.getProperties()->getWithDefault ("originalImageHadAlpha", {}))
            return testing::AssertionFailure() << "differs in originalImageHadAlpha";

        const juce::Image::BitmapData a (*decoded, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (juce, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.height; ++y)
            if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)) != 0)
                return testing::AssertionFailure() << "pixels differ in row " << y;

        return testing::AssertionSuccess();
    }

    // Default picture with one change applied, so that a case names just what sets it apart. The
    // parameter is a plain function pointer and takes only lambdas without captures.
    PalettePicture with (void (*change) (PalettePicture&))
    {
        PalettePicture picture;
        change (picture);
        return picture;
    }

    TEST (PalettePngDecoder, DecodesEveryFilterAndPaletteFormExactlyAsJuce)
    {
        // Each case has to be decoded as well as match: sameAsJuce fails when the decoder
        // declines. Where tRNS is shorter than the palette, the entries it leaves out are opaque,
        // such as 10 to 63 in the case with 64 entries.
        const struct
        {
            const char* what;
            PalettePicture picture;
        } cases[] {
            { "no filter", with ([] (PalettePicture&) {}) },
            { "sub", with ([] (PalettePicture& p) { p.filters = { 1 }; }) },
            { "up", with ([] (PalettePicture& p) { p.filters = { 2 }; }) },
            { "average", with ([] (PalettePicture& p) { p.filters = { 3 }; }) },
            { "paeth", with ([] (PalettePicture& p) { p.filters = { 4 }; }) },
            { "every filter, row after row", with ([] (PalettePicture& p) { p.filters = { 4, 0, 3, 1, 2 }; }) },
            { "opaque: no tRNS", with ([] (PalettePicture& p) { p.alphaEntries = 0; p.filters = { 2, 4 }; }) },
            { "tRNS shorter than the palette", with ([] (PalettePicture& p) { p.paletteEntries = 64; p.alphaEntries = 10; }) },
            { "a small palette", with ([] (PalettePicture& p) { p.paletteEntries = 16; p.alphaEntries = 16; }) },
            { "one pixel", with ([] (PalettePicture& p) { p.width = 1; p.height = 1; p.filters = { 4 }; }) },
            { "one column", with ([] (PalettePicture& p) { p.width = 1; p.height = 300; p.filters = { 3, 4 }; }) },
            { "wide, many rows per read", with ([] (PalettePicture& p) { p.width = 700; p.height = 97; p.filters = { 1, 2 }; }) },
            { "pixels split over chunks, text around them",
              with ([] (PalettePicture& p) { p.idatChunks = 5; p.textChunks = true; }) },
            { "an unknown ancillary chunk", with ([] (PalettePicture& p) { p.chunkBeforeData = "xYzW"; }) },
        };

        for (const auto& c : cases)
            EXPECT_TRUE (sameAsJuce (encode (c.picture))) << c.what;
    }

    /** The PNG with its bytes changed by `change`. */
    juce::MemoryBlock damaged (juce::MemoryBlock png, void (*change) (juce::MemoryBlock&))
    {
        // The PNG was passed by value, so the caller's copy stays whole and can serve several
        // cases.
        change (png);
        return png;
    }

    /** Where the chunk's type stands in the PNG; its data follows, then its CRC. */
    size_t offsetOf (const juce::MemoryBlock& png, const char* chunkType)
    {
        const auto* bytes = static_cast<const char*> (png.getData());

        // Finds the first place where the four bytes occur, or gives 0 when there is none. No
        // chunk type can stand at 0, because the signature does.
        for (size_t i = 0; i + 4 <= png.getSize(); ++i)
            if (std::memcmp (bytes + i, chunkType, 4) == 0)
                return i;

        return 0;
    }

    // Reads the length from the four bytes before the type and steps over type and data. For IHDR,
    // with its type at 12 and 13 bytes of data, the CRC is at 12 + 4 + 13 = 29. The chunk has to
    // be present, since there is nothing to read in front of offset 0.
    size_t crcOffsetOf (const juce::MemoryBlock& png, const char* chunkType)
    {
        const auto type = offsetOf (png, chunkType);
        const auto* length = static_cast<const juce::uint8*> (png.getData()) + type - 4;
        return type + 4 + (((size_t) length[0] << 24) | ((size_t) length[1] << 16) | ((size_t) length[2] << 8) | length[3]);
    }

    TEST (PalettePngDecoder, LeavesEverythingElseToJuce)
    {
        const auto plain = encode ({});

        // A picture with its own alpha channel, which JUCE writes without a palette.
        juce::MemoryOutputStream rgba;
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 8, 8, true), rgba);

        // Each file departs from a decodable one in one respect. Shifting by 55 gives indices from
        // 55 to 254, which pass 200 entries but still fit a byte. Cutting 20 bytes removes the 12
        // of IEND and the last 8 of IDAT. A flipped bit in the data or in the CRC breaks the
        // chunk's checksum either way. An unknown chunk is refused when its type starts with a
        // capital letter, which marks it as critical; xYzW is accepted above.
        const struct
        {
            const char* what;
            juce::MemoryBlock png;
        } cases[] {
            { "4-bit palette", encode (with ([] (PalettePicture& p) { p.bitDepth = 4; })) },
            { "interlaced", encode (with ([] (PalettePicture& p) { p.interlace = 1; })) },
            { "an index past the palette", encode (with ([] (PalettePicture& p) { p.paletteEntries = 200; p.alphaEntries = 0; p.indexOffset = 55; })) },
            { "tRNS longer than the palette", encode (with ([] (PalettePicture& p) { p.paletteEntries = 16; p.alphaEntries = 17; })) },
            { "an unknown filter", encode (with ([] (PalettePicture& p) { p.filters = { 0, 5 }; })) },
            { "RGBA", rgba.getMemoryBlock() },
            { "empty", {} },
            { "cut short", juce::MemoryBlock (plain.getData(), plain.getSize() - 20) },
            { "a damaged IDAT", damaged (plain, [] (juce::MemoryBlock& m) { m[offsetOf (m, "IDAT") + 10] ^= 1; }) },
            { "an IDAT whose CRC is wrong", damaged (plain, [] (juce::MemoryBlock& m) { m[crcOffsetOf (m, "IDAT")] ^= 1; }) },
            { "an unknown critical chunk before the pixels", encode (with ([] (PalettePicture& p) { p.chunkBeforeData = "XYZW"; })) },
            { "text amid the pixels", encode (with ([] (PalettePicture& p) { p.idatChunks = 2; p.textAmidData = true; })) },
            { "a damaged tRNS", damaged (plain, [] (juce::MemoryBlock& m) { m[offsetOf (m, "tRNS") + 10] ^= 1; }) },
            { "an unknown critical chunk", damaged (plain, [] (juce::MemoryBlock& m) { std::memcpy (&m[offsetOf (m, "IEND")], "IENX", 4); }) },
        };

        for (const auto& c : cases)
            EXPECT_FALSE (PalettePngDecoder::decode (c.png.getData(), c.png.getSize()).has_value()) << c.what;

        EXPECT_FALSE (PalettePngDecoder::decode (nullptr, 0).has_value());
    }

    TEST (PalettePngDecoder, DecodesTheProductsPicturesAndLeavesTheFrameworksToJuce)
    {
        int decoded = 0;

        for (const auto& source : TMB::EditorImages::catalogueSources())
        {
            const juce::MemoryBlock png (source.data, (size_t) source.size);

            // A picture that is declined is no failure in itself; the loop only compares those
            // that were decoded.
            if (PalettePngDecoder::decode (source.data, (size_t) source.size).has_value())
            {
                ++decoded;
                EXPECT_TRUE (sameAsJuce (png)) << source.size << " bytes";
            }
        }

        // The nine product pictures are palette PNGs, the framework's two RGBA.
        EXPECT_EQ (decoded, 9);
    }
}
