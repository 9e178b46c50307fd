/*
 * Maps the meter's value to a frame of its strip and draws that frame over the whole component.
 */
#include "ImageMeter.h"

#include "FilmStrip.h"

namespace TMB
{

ImageMeter::ImageMeter (juce::String imageName, int numFramesToUse, juce::Rectangle<int> bounds)
    : Meter (bounds),
      filmStrip (FilmStrip::load (imageName)),
      numFrames (numFramesToUse)
{
    frameWidth = filmStrip.getWidth();
    frameHeight = filmStrip.getHeight() / numFrames;
}

ImageMeter::~ImageMeter() = default;

int ImageMeter::getFrameIndex() const noexcept
{
    // Truncation keeps the last frame for a full 1: with 11 frames, 0.99 gives 9.9, so frame 9, or
    // frame 1 when inverted.
    const auto frame = FilmStrip::truncateToFrame ((double) (numFrames - 1) * value, numFrames);
    return inverted ? numFrames - 1 - frame : frame;
}

void ImageMeter::paint (juce::Graphics& g)
{
    g.drawImage (filmStrip, 0, 0, getWidth(), getHeight(), 0, getFrameIndex() * frameHeight, frameWidth, frameHeight);
}

} // namespace TMB
