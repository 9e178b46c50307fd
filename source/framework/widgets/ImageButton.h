#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TMB
{

/**
    A button drawn as one frame of a vertical film strip: one frame while it
    is up (or merely hovered), another while it is held down. The frame is
    scaled into the button's whole area.
*/
class ImageButton : public juce::Button
{
public:
    ImageButton (juce::Image image, juce::Rectangle<int> bounds);
    ~ImageButton() override;

    /** Replaces the strip and its frame count, and repaints. */
    void setImage (juce::Image newImage, int newNumFrames);

    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** The frame drawn for each state: [0] up, [1] held down. */
    int frameForState[2] { 0, 1 };

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image image;
    int numFrames = 1;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageButton)
};

} // namespace TMB
