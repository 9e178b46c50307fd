/*
 * Saves a run's results to one binary file, loads them back and measures how far two renders lie
 * apart. The file holds the magic bytes, both sets of channels, the state and the picture, with a
 * count ahead of each variable part; writeTo() and readFrom() must keep the same order. Numbers
 * are stored as they lie in memory, so writer and reader must share byte order and number formats.
 */
#include "RenderedOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

namespace TMB
{

namespace
{
    constexpr char magic[4] = { 'Q', 'S', 'M', 'K' };

    // Larger than any editor window; a damaged file cannot ask for more.
    constexpr size_t largestPictureSide = 8192;

    // Counts take 64 bits in the file, whatever the width of size_t in the build that writes it.
    void writeCount (std::ostream& out, size_t count)
    {
        const auto value = static_cast<std::uint64_t> (count);
        out.write (reinterpret_cast<const char*> (&value), sizeof (value));
    }

    size_t readCount (std::istream& in)
    {
        std::uint64_t value = 0;
        in.read (reinterpret_cast<char*> (&value), sizeof (value));
        // Zero after a failed read, so a file that ends early gives empty containers; the stream
        // stays failed for the caller to see.
        return in ? static_cast<size_t> (value) : 0;
    }

    void writeChannels (std::ostream& out, const RenderedOutput::Channels& channels)
    {
        writeCount (out, channels.size());

        for (const auto& channel : channels)
        {
            writeCount (out, channel.size());
            out.write (reinterpret_cast<const char*> (channel.data()),
                       static_cast<std::streamsize> (channel.size() * sizeof (double)));
        }
    }

    void readChannels (std::istream& in, RenderedOutput::Channels& channels)
    {
        channels.resize (readCount (in));

        for (auto& channel : channels)
        {
            channel.resize (readCount (in));
            in.read (reinterpret_cast<char*> (channel.data()),
                     static_cast<std::streamsize> (channel.size() * sizeof (double)));
        }
    }

    void writePicture (std::ostream& out, const Picture& picture)
    {
        writeCount (out, static_cast<size_t> (picture.getWidth()));
        writeCount (out, static_cast<size_t> (picture.getHeight()));

        for (int y = 0; y < picture.getHeight(); ++y)
        {
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto rgb = picture.getPixel (x, y);
                out.write (reinterpret_cast<const char*> (&rgb), sizeof (rgb));
            }
        }
    }

    Picture readPicture (std::istream& in)
    {
        const auto width = readCount (in);
        const auto height = readCount (in);

        // Checked before the sizes are narrowed to int and the picture is allocated; a side of
        // exactly 8192 still passes.
        if (! in || width > largestPictureSide || height > largestPictureSide)
            return {};

        Picture picture (static_cast<int> (width), static_cast<int> (height));

        for (int y = 0; y < picture.getHeight(); ++y)
        {
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                std::uint32_t rgb = 0;
                in.read (reinterpret_cast<char*> (&rgb), sizeof (rgb));
                picture.setPixel (x, y, rgb);
            }
        }

        return in ? picture : Picture {};
    }
}

bool RenderedOutput::writeTo (const std::string& path) const
{
    std::ofstream out (path, std::ios::binary);
    out.write (magic, sizeof (magic));
    writeChannels (out, singlePrecision);
    writeChannels (out, doublePrecision);
    writeCount (out, state.size());
    out.write (state.data(), static_cast<std::streamsize> (state.size()));
    writePicture (out, editorFace);
    // A failed opening or write leaves the stream failed and later writes do nothing, so its state
    // is tested once, here.
    return static_cast<bool> (out);
}

bool RenderedOutput::readFrom (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    char header[sizeof (magic)] = {};
    in.read (header, sizeof (header));

    // A wrong header leaves the members untouched, whereas a failure further on leaves them partly
    // overwritten.
    if (! in || ! std::equal (std::begin (magic), std::end (magic), header))
        return false;

    readChannels (in, singlePrecision);
    readChannels (in, doublePrecision);
    state.resize (readCount (in));
    in.read (state.data(), static_cast<std::streamsize> (state.size()));
    editorFace = readPicture (in);
    return static_cast<bool> (in);
}

// Channels {1.0, 0.5} and {1.0, 0.25} give 0.25. Two empty sets give 0, so a caller has to check
// for itself that there was a render.
double RenderedOutput::largestDifference (const Channels& a, const Channels& b) noexcept
{
    constexpr auto mismatch = std::numeric_limits<double>::infinity();

    if (a.size() != b.size())
        return mismatch;

    double largest = 0.0;

    for (size_t c = 0; c < a.size(); ++c)
    {
        if (a[c].size() != b[c].size())
            return mismatch;

        for (size_t i = 0; i < a[c].size(); ++i)
        {
            const auto difference = std::abs (a[c][i] - b[c][i]);

            // Written as a negation because a comparison with NaN is false: NaN then enters the
            // branch and counts as infinite instead of being passed over.
            if (! (difference <= largest))
                largest = std::isnan (difference) ? mismatch : difference;
        }
    }

    return largest;
}

} // namespace TMB
