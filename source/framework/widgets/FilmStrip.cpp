/*
 * Looks up embedded strips by name and limits fractional positions to a frame index.
 */
#include "FilmStrip.h"

#include "EditorImages.h"

#include <BinaryData.h>

#include <cmath>

namespace TMB
{

juce::Image FilmStrip::load (const juce::String& imageName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (imageName.toRawUTF8(), size);
    return EditorImages::getInstance()->getFromMemory (data, size);
}

int FilmStrip::truncateToFrame (double position, int numFrames) noexcept
{
    // Tested first, as jlimit would let a NaN through and converting one to int is undefined.
    if (std::isnan (position))
        return 0;

    const auto lastFrame = (double) juce::jmax (0, numFrames - 1);
    return (int) std::trunc (juce::jlimit (0.0, lastFrame, position));
}

} // namespace TMB
