#pragma once

#include "Meter.h"

namespace TMB
{

/**
    A meter drawn as one frame of a vertical film strip from the product's
    resource catalogue: frame 0 for the value 0, the last frame for 1 (or the
    other way round when `inverted` is set). The frame fills the meter.
*/
class ImageMeter : public Meter
{
public:
    /** A meter showing `imageName` (for example "Led_png") with `numFrames` frames, placed at `bounds`. */
    ImageMeter (juce::String imageName, int numFrames, juce::Rectangle<int> bounds);
    ~ImageMeter() override;

    /** The frame that paint() draws for the current value. */
    int getFrameIndex() const noexcept;

    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    void paint (juce::Graphics& g) override;

    /** Counts the frames from the bottom of the strip. */
    bool inverted = false;

private:
    juce::Image filmStrip;
    int numFrames = 1;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageMeter)
};

} // namespace TMB
