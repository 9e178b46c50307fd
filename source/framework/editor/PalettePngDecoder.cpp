/*
 * Decodes 8-bit, non-interlaced palette PNGs held in memory into a JUCE image, and gives an empty
 * optional for input it refuses. decode() first has readLayout() walk the chunks: LayoutReader
 * checks their order and fills a Layout with the size, palette, alpha and joined compressed data.
 * Only then is the image created, and readPixels() inflates the data in batches of rows, undoes
 * each row's filter and maps the indices through a converted palette. The pixel stage relies on
 * the limits and order that the chunk stage has enforced, so a check loosened there must be made
 * up for here.
 */
#include "PalettePngDecoder.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace TMB
{

namespace
{
    constexpr std::array<juce::uint8, 8> pngSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    constexpr size_t chunkFrameBytes = 12;     // length, type, then the CRC after the data
    constexpr size_t headerBytes = 13;
    constexpr juce::uint8 paletteColourType = 3;
    constexpr juce::uint8 supportedBitDepth = 8;
    constexpr int maxPaletteEntries = 256;

    // libpng's default limits, and a total that keeps every size an int.
    constexpr juce::uint32 maxSide = 1000000;
    // 16384 x 16384 is exactly 1 << 28 and passes; 1000000 x 269 has both sides allowed but is
    // refused by this total. At four bytes a pixel the largest picture takes 1 GiB, still within
    // an int.
    constexpr juce::uint64 maxPixels = (juce::uint64) 1 << 28;

    // Enough rows per inflation to keep the call overhead small, few enough to stay in the cache.
    constexpr int rowsPerRead = 32;

    // The order is the file format's: the values 0 to 4 are compared with the filter byte in front
    // of each row, so the names must not be rearranged.
    enum Filter : juce::uint8 { none, sub, up, average, paeth, numFilters };

    // Built from single bytes, so neither the alignment of p nor the machine's byte order matters:
    // 00 00 01 2c gives 300. The casts come before the shifts because a byte of 0x80 or more
    // shifted by 24 would not fit a signed int.
    juce::uint32 readBigEndian (const juce::uint8* p) noexcept
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
    }

    /** The CRC-32 of PNG chunks: reflected polynomial 0xedb88320. */
    class ChunkCrc
    {
    public:
        static juce::uint32 of (const juce::uint8* bytes, size_t numBytes) noexcept
        {
            // Built on the first call and shared from then on; the language makes this
            // initialisation thread-safe.
            static const auto table = makeTable();
            juce::uint32 crc = 0xffffffff;

            for (size_t i = 0; i < numBytes; ++i)
                crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);

            return crc ^ 0xffffffff;
        }

    private:
        static std::array<juce::uint32, 256> makeTable() noexcept
        {
            std::array<juce::uint32, 256> table {};

            for (juce::uint32 n = 0; n < 256; ++n)
            {
                auto c = n;

                // One step per bit of the index, lowest first. For n = 128, seven plain shifts
                // bring c to 1 and the eighth turns it into 0xedb88320, which becomes table[128].
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) != 0 ? 0xedb88320 ^ (c >> 1) : c >> 1;

                table[n] = c;
            }

            return table;
        }
    };

    // A view into the caller's buffer that owns nothing, so it is valid only while those bytes
    // are. readLayout() makes sure that the data and the CRC lie inside the buffer before it hands
    // a chunk on.
    struct Chunk
    {
        const juce::uint8* type;    // followed by the data, then the CRC of both
        const juce::uint8* data;
        juce::uint32 length;

        bool is (const char* name) const noexcept    { return std::memcmp (type, name, 4) == 0; }

        /** Critical chunks have an upper-case first letter; a reader must understand every one. */
        bool isCritical() const noexcept             { return (type[0] & 0x20) == 0; }

        bool isIntact() const noexcept
        {
            // The CRC covers the type as well as the data but not the length field, hence the four
            // extra bytes starting at type.
            return ChunkCrc::of (type, length + 4) == readBigEndian (data + length);
        }
    };

    /** What the chunks say about the picture, with its compressed pixels gathered from every IDAT chunk. */
    struct Layout
    {
        juce::uint32 width = 0, height = 0;
        std::array<juce::uint8, 3 * maxPaletteEntries> palette {};
        int numPaletteEntries = 0;
        std::array<juce::uint8, maxPaletteEntries> alpha {};
        int numAlphaEntries = 0;
        juce::MemoryBlock compressed;
    };

    bool readHeader (const Chunk& chunk, Layout& layout) noexcept
    {
        // The length must be checked before the fields are read, since the last one sits at offset
        // 12.
        if (chunk.length != headerBytes)
            return false;

        const auto* h = chunk.data;
        layout.width = readBigEndian (h);
        layout.height = readBigEndian (h + 4);

        const auto bitDepth = h[8], colourType = h[9], compression = h[10], filterMethod = h[11], interlace = h[12];

        // The product is taken in 64 bits because two sides of 1000000 multiply to 10^12, which
        // would wrap in 32 bits and could slip under the limit.
        return bitDepth == supportedBitDepth && colourType == paletteColourType
            && compression == 0 && filterMethod == 0 && interlace == 0
            && layout.width > 0 && layout.height > 0 && layout.width <= maxSide && layout.height <= maxSide
            && (juce::uint64) layout.width * layout.height <= maxPixels;
    }

    /** Takes the chunks in file order and refuses anything that this decoder would not read as libpng does. */
    class LayoutReader
    {
    public:
        enum class Result { more, complete, unreadable };

        explicit LayoutReader (Layout& layoutToFill) noexcept : layout (layoutToFill) {}

        Result read (const Chunk& chunk)
        {
            if (! seenHeader)
                return readHeaderChunk (chunk);

            // libpng skips ancillary chunks it does not know (and JUCE asks it to apply none it knows,
            // apart from tRNS) without their CRCs, but stops at a damaged critical one.
            if (! chunk.isCritical())
                return readAncillary (chunk);

            if (! chunk.isIntact())
                return Result::unreadable;

            if (chunk.is ("PLTE"))
                return readPalette (chunk);

            if (chunk.is ("IDAT"))
                return readData (chunk);

            // An IEND before any IDAT falls through to the refusal below, as do a second IHDR and
            // critical chunks of unknown type.
            if (chunk.is ("IEND") && seenData)
                return Result::complete;

            return Result::unreadable;
        }

    private:
        Result readHeaderChunk (const Chunk& chunk) noexcept
        {
            if (! chunk.is ("IHDR") || ! chunk.isIntact() || ! readHeader (chunk, layout))
                return Result::unreadable;

            seenHeader = true;
            return Result::more;
        }

        Result readAncillary (const Chunk& chunk) noexcept
        {
            // An ancillary chunk after the first IDAT closes the run of pixel data, so a later
            // IDAT is refused. Before the first IDAT this stays false.
            dataEnded = seenData;

            if (! chunk.is ("tRNS"))
                return Result::more;

            // The alpha values are matched to palette entries by position, so the palette has to
            // be there first, and both must be settled before the pixel data.
            if (layout.numPaletteEntries == 0 || seenData || chunk.length == 0
                || (int) chunk.length > layout.numPaletteEntries || ! chunk.isIntact())
                return Result::unreadable;

            std::memcpy (layout.alpha.data(), chunk.data, chunk.length);
            // A count above zero makes decode() choose an ARGB image, even if the alpha values are
            // all 255.
            layout.numAlphaEntries = (int) chunk.length;
            return Result::more;
        }

        Result readPalette (const Chunk& chunk) noexcept
        {
            // A second palette is refused, and so is a length that is not whole RGB triples. The
            // largest accepted length, 768 bytes, gives 256 entries.
            if (layout.numPaletteEntries != 0 || seenData || chunk.length == 0 || chunk.length % 3 != 0
                || chunk.length > layout.palette.size())
                return Result::unreadable;

            std::memcpy (layout.palette.data(), chunk.data, chunk.length);
            layout.numPaletteEntries = (int) chunk.length / 3;
            return Result::more;
        }

        Result readData (const Chunk& chunk)
        {
            // The pixel data is one run of IDAT chunks after the palette.
            if (layout.numPaletteEntries == 0 || dataEnded)
                return Result::unreadable;

            // The chunks together carry one zlib stream that may be split at any byte, so they are
            // joined before inflation. An empty IDAT adds nothing but still counts as seen.
            layout.compressed.append (chunk.data, chunk.length);
            seenData = true;
            return Result::more;
        }

        Layout& layout;
        bool seenHeader = false, seenData = false, dataEnded = false;
    };

    bool readLayout (const juce::uint8* bytes, size_t size, Layout& layout)
    {
        if (size < pngSignature.size() || std::memcmp (bytes, pngSignature.data(), pngSignature.size()) != 0)
            return false;

        LayoutReader reader (layout);
        size_t pos = pngSignature.size();

        // pos never passes size, so the unsigned subtraction cannot wrap.
        while (size - pos >= chunkFrameBytes)
        {
            Chunk chunk;
            chunk.length = readBigEndian (bytes + pos);
            chunk.type = bytes + pos + 4;
            chunk.data = bytes + pos + 8;

            // Compared by subtraction because adding a huge length to pos could overflow where
            // size_t has 32 bits. With 20 bytes left, a chunk may hold at most 8 bytes of data.
            if (chunk.length > size - pos - chunkFrameBytes)
                return false;

            pos += chunkFrameBytes + chunk.length;

            const auto result = reader.read (chunk);

            if (result != LayoutReader::Result::more)
                return result == LayoutReader::Result::complete;
        }

        // The bytes ran out before an IEND, so a truncated file is refused even if its pixel data
        // was whole.
        return false;
    }

    // Picks the neighbour nearest to left + above - upperLeft, with ties going to left, then
    // above. For 80, 110 and 100 the estimate is 90; left and upperLeft are both 10 away, so the
    // result is 80. The estimate can leave the byte range, hence the ints.
    juce::uint8 paethPredictor (int left, int above, int upperLeft) noexcept
    {
        const auto estimate = left + above - upperLeft;
        const auto toLeft = std::abs (estimate - left);
        const auto toAbove = std::abs (estimate - above);
        const auto toUpperLeft = std::abs (estimate - upperLeft);

        if (toLeft <= toAbove && toLeft <= toUpperLeft)
            return (juce::uint8) left;

        return (juce::uint8) (toAbove <= toUpperLeft ? above : upperLeft);
    }

    /** Undoes a row's filter in place, one byte per pixel, from the row above (zeros above the first row). */
    bool unfilter (juce::uint8 filter, juce::uint8* row, const juce::uint8* above, size_t width) noexcept
    {
        // Sums wrap at 256 as the format requires: 250 + 10 gives 4. The loops that use row[x - 1]
        // must run left to right, because they need the neighbour already restored.
        switch (filter)
        {
            case none:
                return true;

            case sub:
                for (size_t x = 1; x < width; ++x)
                    row[x] = (juce::uint8) (row[x] + row[x - 1]);
                return true;

            case up:
                for (size_t x = 0; x < width; ++x)
                    row[x] = (juce::uint8) (row[x] + above[x]);
                return true;

            // The two neighbours are added as ints, so 255 and 255 average to 255 instead of
            // losing the carry.
            case average:
                row[0] = (juce::uint8) (row[0] + (above[0] >> 1));

                for (size_t x = 1; x < width; ++x)
                    row[x] = (juce::uint8) (row[x] + ((row[x - 1] + above[x]) >> 1));
                return true;

            case paeth:
                // With no pixels to the left, both left neighbours count as zero and the predictor
                // always comes out as above[0].
                row[0] = (juce::uint8) (row[0] + above[0]);

                for (size_t x = 1; x < width; ++x)
                    row[x] = (juce::uint8) (row[x] + paethPredictor (row[x - 1], above[x], above[x - 1]));
                return true;

            case numFilters:
            default:
                return false;
        }
    }

    /** Converts rows of palette indices into the image's pixels through a table of the converted palette. */
    template <typename Pixel>
    class PaletteConverter
    {
    public:
        explicit PaletteConverter (const Layout& layout) noexcept
        {
            // As JUCE converts libpng's RGBA: alpha from tRNS (opaque past its end), then premultiplied.
            for (int i = 0; i < layout.numPaletteEntries; ++i)
            {
                const auto* rgb = layout.palette.data() + 3 * i;
                const auto alpha = i < layout.numAlphaEntries ? layout.alpha[(size_t) i] : (juce::uint8) 0xff;
                table[(size_t) i].setARGB (alpha, rgb[0], rgb[1], rgb[2]);
                table[(size_t) i].premultiply();
            }
        }

        // The table has 256 entries, so a byte index cannot leave it; readPixels() has already
        // refused rows that point past the palette.
        void convert (const juce::uint8* indices, juce::uint8* destination, size_t width) const noexcept
        {
            auto* pixels = reinterpret_cast<Pixel*> (destination);

            for (size_t x = 0; x < width; ++x)
                pixels[x] = table[indices[x]];
        }

    private:
        std::array<Pixel, maxPaletteEntries> table {};
    };

    /** The largest index in the row: past the palette, libpng and this decoder might disagree. */
    juce::uint8 largestIndex (const juce::uint8* row, size_t width) noexcept
    {
        juce::uint8 largest = 0;

        for (size_t x = 0; x < width; ++x)
            largest = juce::jmax (largest, row[x]);

        return largest;
    }

    template <typename Pixel>
    bool readPixels (const Layout& layout, const juce::Image::BitmapData& destination)
    {
        // convert() writes tightly packed Pixels, so an image that spaces its pixels differently
        // cannot be filled this way.
        if (destination.pixelStride != (int) sizeof (Pixel))
            return false;

        // The stream reads the block in place without a copy, so layout must outlive it.
        juce::MemoryInputStream source (layout.compressed, false);
        juce::GZIPDecompressorInputStream inflater (source);

        const auto width = (size_t) layout.width;
        const auto rowBytes = width + 1;    // each row starts with its filter type
        const PaletteConverter<Pixel> converter (layout);

        juce::HeapBlock<juce::uint8> rows (rowBytes * rowsPerRead);
        // Zeroed because the first row's filter expects a row of zeros above it.
        juce::HeapBlock<juce::uint8> above (width, true);

        for (int firstRow = 0; firstRow < (int) layout.height; firstRow += rowsPerRead)
        {
            // The last batch may be short: 70 rows are read as 32, 32 and 6.
            const auto numRows = juce::jmin (rowsPerRead, (int) layout.height - firstRow);
            const auto wanted = (int) rowBytes * numRows;

            if (inflater.read (rows, wanted) != wanted)
                return false;

            for (int r = 0; r < numRows; ++r)
            {
                auto* row = rows + rowBytes * (size_t) r;
                auto* indices = row + 1;

                // The range check has to follow unfilter(): until then the bytes are differences,
                // not indices.
                if (! unfilter (row[0], indices, above, width)
                    || largestIndex (indices, width) >= layout.numPaletteEntries)
                    return false;

                converter.convert (indices, destination.getLinePointer (firstRow + r), width);
                // Kept as a copy because the next batch overwrites rows, and its first row still
                // needs the last one of this batch.
                std::memcpy (above, indices, width);
            }
        }

        return true;
    }
}

std::optional<juce::Image> PalettePngDecoder::decode (const void* data, size_t size)
{
    if (data == nullptr)
        return std::nullopt;

    Layout layout;

    if (! readLayout (static_cast<const juce::uint8*> (data), size, layout))
        return std::nullopt;

    // JUCE gives a picture with transparency an alpha channel, and an opaque one none.
    const auto hasAlpha = layout.numAlphaEntries > 0;
    // The pixels start uncleared, which is fine because the image is returned only after each row
    // has been written.
    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) layout.width, (int) layout.height, false);

    // The pixel type passed to readPixels() is chosen from hasAlpha, so the image must really have
    // the format that was asked for.
    if (image.hasAlphaChannel() != hasAlpha)
        return std::nullopt;

    // JUCE's own PNG loader sets the same property, so code that looks for it finds it here too.
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto read = hasAlpha ? readPixels<juce::PixelARGB> (layout, pixels)
                               : readPixels<juce::PixelRGB> (layout, pixels);

    if (! read)
        return std::nullopt;

    return image;
}

} // namespace TMB
