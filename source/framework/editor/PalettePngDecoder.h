#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace TMB
{

/**
    Decodes 8-bit palette PNGs, the form of the product's film strips, into
    exactly the image that juce::ImageFileFormat::loadFrom() makes of them, in
    about half its time: each palette entry is converted and premultiplied
    once instead of once per pixel, and no full-size RGBA copy of the picture
    is made on the way.

    It reads only what it can read exactly as JUCE does: an 8-bit palette PNG
    without interlacing, whose chunks are intact and whose pixels all lie
    inside the palette. Anything else it leaves to JUCE's loader.

    Any thread; it keeps no state.
*/
struct PalettePngDecoder
{
    /** The picture, or nothing when this is not a PNG that the decoder reads. */
    static std::optional<juce::Image> decode (const void* data, size_t size);
};

} // namespace TMB
