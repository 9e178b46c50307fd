#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TMB
{

/** What the film-strip widgets share: loading a strip and choosing a frame of it. */
struct FilmStrip
{
    /**
        The product catalogue's picture `imageName` (a resource name such as
        "Led_png"), decoded through juce::ImageCache so that every widget
        showing it shares one image (waiting for it when an editor is still
        preloading it); invalid when the catalogue has no such entry.
    */
    static juce::Image load (const juce::String& imageName);

    /**
        `position` truncated toward zero to a frame of a strip of `numFrames`:
        a position that is not a number gives frame 0, and one outside the
        strip its nearest end, so that drawing never reads outside the strip.
    */
    static int truncateToFrame (double position, int numFrames) noexcept;
};

} // namespace TMB
