/*
 * Draws one of two stacked frames according to the toggle state and offers the owner a callback
 * for double clicks.
 */
#include "Toggle.h"

#include "FilmStrip.h"

namespace TMB
{

namespace
{
    constexpr int numFrames = 2;
}

Toggle::Toggle (juce::String imageName, juce::Rectangle<int> bounds)
    : juce::ToggleButton (juce::String()),
      filmStrip (FilmStrip::load (imageName))
{
    frameWidth = filmStrip.getWidth();
    frameHeight = filmStrip.getHeight() / numFrames;
    setBounds (bounds);
}

Toggle::~Toggle() = default;

int Toggle::getFrameRow() const noexcept
{
    // Equality covers both settings: when not inverted, on differs from false and gives row 0, off
    // matches it and gives row 1.
    return getToggleState() == inverted ? 1 : 0;
}

void Toggle::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (onDoubleClick)
        onDoubleClick();

    juce::Button::mouseDown (e);
}

void Toggle::paint (juce::Graphics& g)
{
    g.drawImage (filmStrip, 0, 0, getWidth(), getHeight(),
                 column * frameWidth, getFrameRow() * frameHeight, frameWidth, frameHeight);
}

} // namespace TMB
