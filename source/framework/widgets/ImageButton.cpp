/*
 * Divides a vertical strip into equal frames and stretches the one that frameForState names for
 * the up or down state over the button.
 */
#include "ImageButton.h"

namespace TMB
{

ImageButton::ImageButton (juce::Image imageToUse, juce::Rectangle<int> bounds)
    : juce::Button ("ImageButton")
{
    setBounds (bounds);
    setImage (std::move (imageToUse), 1);
}

ImageButton::~ImageButton() = default;

void ImageButton::setImage (juce::Image newImage, int newNumFrames)
{
    numFrames = newNumFrames;
    image = std::move (newImage);
    frameWidth = image.getWidth();
    // Whole pixels only: 101 rows in 2 frames give 50 each. The count must not be 0.
    frameHeight = image.getHeight() / numFrames;
    repaint();
}

void ImageButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto frame = frameForState[shouldDrawButtonAsDown ? 1 : 0];
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, frameWidth, frameHeight);
}

} // namespace TMB
