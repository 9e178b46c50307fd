/*
 * Stores an image as one vector of 32-bit colours, compares and counts them, and encodes them as a
 * PNG file. Access goes through getPixel() and setPixel(), which check the bounds, so the loops
 * may hand them any coordinates. For a PNG, the pixels become filtered rows, zlib compresses
 * these, and writeChunk() frames each part of the file.
 */
#include "Picture.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <unordered_set>

namespace TMB
{

namespace
{
    constexpr unsigned char pngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    constexpr unsigned char bitDepth = 8, colourTypeRgb = 2;
    constexpr int bytesPerPixel = 3;

    // PNG stores its integers with the highest byte first: 300 is appended as 0, 0, 1, 44.
    void appendBigEndian (std::vector<unsigned char>& bytes, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back (static_cast<unsigned char> (value >> shift));
    }

    // Writes the data's length, a four-letter type, the data and a checksum. The array parameter
    // has five places because a literal such as "IHDR" brings its terminator, which is not copied.
    void writeChunk (std::ostream& out, const char (&type)[5], const std::vector<unsigned char>& data)
    {
        std::vector<unsigned char> chunk;
        appendBigEndian (chunk, static_cast<std::uint32_t> (data.size()));
        chunk.insert (chunk.end(), type, type + 4);
        chunk.insert (chunk.end(), data.begin(), data.end());

        // The checksum covers the type and the data, not the length.
        const auto crc = crc32 (crc32 (0, nullptr, 0), chunk.data() + 4, static_cast<uInt> (chunk.size() - 4));
        appendBigEndian (chunk, static_cast<std::uint32_t> (crc));
        out.write (reinterpret_cast<const char*> (chunk.data()), static_cast<std::streamsize> (chunk.size()));
    }
}

// If either side is zero or negative, both become 0 and the picture is empty. The vector's size is
// taken from the members, so they have to be declared before it.
Picture::Picture (int w, int h)
    : width (w > 0 && h > 0 ? w : 0),
      height (w > 0 && h > 0 ? h : 0),
      pixels (static_cast<size_t> (width) * static_cast<size_t> (height))
{
}

std::uint32_t Picture::getPixel (int x, int y) const noexcept
{
    // Outside the picture the result is 0, the same as a black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;

    return pixels[static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)];
}

void Picture::setPixel (int x, int y, std::uint32_t rgb) noexcept
{
    // Writes outside the picture are ignored. The mask clears the top byte, so equal colours
    // compare equal whatever a capture left there.
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)] = rgb & 0xffffffu;
}

size_t Picture::countColours() const
{
    return countColours ({ 0, 0, width, height });
}

size_t Picture::countColours (Area area) const
{
    std::unordered_set<std::uint32_t> colours;

    // The area is clipped to the picture: x = -5 with a width of 10 visits columns 0 to 4. An area
    // wholly outside counts 0 colours.
    for (int y = std::max (area.y, 0); y < std::min (area.y + area.height, height); ++y)
        for (int x = std::max (area.x, 0); x < std::min (area.x + area.width, width); ++x)
            colours.insert (getPixel (x, y));

    return colours.size();
}

size_t Picture::countDifferences (const Picture& other, const std::vector<Area>& ignored) const
{
    // Pixels cannot be paired up when the sizes differ, so the larger picture's pixel count is
    // returned and the ignored areas play no part.
    if (width != other.width || height != other.height)
        return std::max (pixels.size(), other.pixels.size());

    size_t count = 0;

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto isIgnored = std::any_of (ignored.begin(), ignored.end(),
                                                [x, y] (const Area& area) { return area.contains (x, y); });

            if (! isIgnored && getPixel (x, y) != other.getPixel (x, y))
                ++count;
        }
    }

    return count;
}

bool Picture::writePng (const std::string& path) const
{
    if (isEmpty())
        return false;

    // Every row starts with filter type 0 (none).
    std::vector<unsigned char> rows;
    // One filter byte plus three bytes per pixel, so a row 100 pixels wide takes 301 bytes.
    rows.reserve (static_cast<size_t> (height) * static_cast<size_t> (1 + width * bytesPerPixel));

    for (int y = 0; y < height; ++y)
    {
        rows.push_back (0);

        for (int x = 0; x < width; ++x)
        {
            const auto rgb = getPixel (x, y);
            rows.push_back (static_cast<unsigned char> (rgb >> 16));
            rows.push_back (static_cast<unsigned char> (rgb >> 8));
            rows.push_back (static_cast<unsigned char> (rgb));
        }
    }

    // The upper limit for the compressed size. compress2() takes it as the buffer's capacity and
    // replaces it with the length really used, to which the buffer is then cut.
    auto compressedSize = compressBound (static_cast<uLong> (rows.size()));
    std::vector<unsigned char> compressed (compressedSize);

    if (compress2 (compressed.data(), &compressedSize, rows.data(), static_cast<uLong> (rows.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;

    compressed.resize (compressedSize);

    std::vector<unsigned char> header;
    appendBigEndian (header, static_cast<std::uint32_t> (width));
    appendBigEndian (header, static_cast<std::uint32_t> (height));
    // Completes the 13 bytes of IHDR: four each for width and height, then these five.
    header.insert (header.end(), { bitDepth, colourTypeRgb, 0, 0, 0 }); // deflate, adaptive filters, no interlace

    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (pngSignature), sizeof (pngSignature));
    writeChunk (out, "IHDR", header);
    writeChunk (out, "IDAT", compressed);
    writeChunk (out, "IEND", {});
    // Stream errors stick, so this one test covers a failed open and every write before it, and
    // flushing brings out errors still held in the buffer.
    return static_cast<bool> (out.flush());
}

} // namespace TMB
