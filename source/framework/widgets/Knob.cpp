/*
 * Draws the strip frame that matches the slider's value, taken from the chosen column, with an
 * optional label on top. The frame size follows from the strip's size and its frame and column
 * counts. setSnapSteps() fills two parallel arrays, which snapValue() searches when the slider
 * offers it a value. The right-button callbacks run ahead of the slider's own mouse handling.
 */
#include "Knob.h"

#include "FilmStrip.h"

#include <cmath>
#include <limits>

namespace TMB
{

Knob::Knob (juce::String imageName, int numFramesToUse, juce::Rectangle<int> bounds)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      drawBounds (bounds),
      filmStrip (FilmStrip::load (imageName)),
      numFrames (numFramesToUse)
{
    frameWidth = filmStrip.getWidth() / numColumns;
    frameHeight = filmStrip.getHeight() / numFrames;
    setBounds (bounds);
}

Knob::~Knob()
{
    // Detached here because the owned look-and-feel is destroyed before the Slider base, which
    // would still refer to it.
    if (customLookAndFeel != nullptr)
        setLookAndFeel (nullptr);
}

void Knob::setNumColumns (int newNumColumns)
{
    if (newNumColumns == numColumns)
        return;

    numColumns = newNumColumns;
    frameWidth = filmStrip.getWidth() / numColumns;
}

void Knob::setSnapSteps (int newNumSnapSteps)
{
    if (newNumSnapSteps == numSnapSteps)
        return;

    numSnapSteps = newNumSnapSteps;
    snapValues.clearQuick();
    snapThresholds.clearQuick();
    snapValues.minimiseStorageOverheads();
    snapThresholds.minimiseStorageOverheads();

    if (numSnapSteps <= 0)
        return;

    // One step gives 1 / 0: a single target whose catchment is infinite.
    const auto step = 1.0 / (double) (numSnapSteps - 1);
    // Five steps give targets 0, 0.25, 0.5, 0.75 and 1 with thresholds 0.125, 0.375, 0.625, 0.875
    // and 1.125.
    const auto half = 0.5 * step;
    auto position = 0.0;

    // Positions are accumulated, not multiplied out, so that the thresholds
    // fall exactly where repeated steps put them.
    for (int i = 0; i < numSnapSteps; ++i)
    {
        snapValues.add (position);
        snapThresholds.add (snapValues[i] + half);
        position += step;
    }
}

void Knob::setColumn (int newColumn)
{
    if (newColumn == column)
        return;

    column = newColumn;
    repaint();
}

void Knob::setLabel (const juce::String& text, const juce::Font& font, juce::Colour colour, int x, int y)
{
    labelText = text;
    labelFont = &font;
    labelColour = colour;
    labelX = x;
    labelY = y;
    repaint();
}

void Knob::setCustomLookAndFeel (std::unique_ptr<juce::LookAndFeel> newLookAndFeel)
{
    // Installed before the move below deletes the previous one, so the knob never refers to a
    // deleted look-and-feel.
    setLookAndFeel (newLookAndFeel.get());
    customLookAndFeel = std::move (newLookAndFeel);
}

int Knob::getFrameIndex() const
{
    const auto minimum = getMinimum();
    // On a range of 0 to 10 with 101 frames, 5 gives frame 50. An empty range gives infinity times
    // 0, a NaN, which becomes frame 0.
    const auto frame = ((double) (numFrames - 1) / (getMaximum() - minimum)) * (getValue() - minimum);
    return FilmStrip::truncateToFrame (frame, numFrames);
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightMouseDown)
        onRightMouseDown();

    juce::Slider::mouseDown (e);
}

void Knob::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightMouseUp)
        onRightMouseUp();

    juce::Slider::mouseUp (e);
}

void Knob::paint (juce::Graphics& g)
{
    // Scaled to the bounds given at construction, so a later resize does not stretch the picture.
    g.drawImage (filmStrip, 0, 0, drawBounds.getWidth(), drawBounds.getHeight(),
                 column * frameWidth, getFrameIndex() * frameHeight, frameWidth, frameHeight);

    if (labelText.isNotEmpty() && labelFont != nullptr)
    {
        g.setFont (*labelFont);
        g.setColour (labelColour);
        g.drawText (labelText,
                    juce::Rectangle<float> ((float) labelX, (float) labelY,
                                            (float) drawBounds.getWidth(), (float) drawBounds.getHeight()),
                    juce::Justification::centred, false);
    }
}

double Knob::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    if (numSnapSteps == 0)
        return attemptedValue;

    // The first threshold not below the value wins, so a tie goes to the lower target: with five
    // steps, 0.375 snaps to 0.25 and 0.4 to 0.5.
    for (int i = 0; i < snapThresholds.size(); ++i)
        if (snapThresholds.getUnchecked (i) >= attemptedValue)
            return snapValues.getUnchecked (i);

    return 1.0;
}

} // namespace TMB
