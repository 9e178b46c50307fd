#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace TMB
{

/**
    A rotary slider drawn as one frame of a film strip from the product's
    resource catalogue, chosen by its value.

    The strip stacks its frames vertically; a strip with two columns holds a
    second look beside the first, which setColumn() selects. Dragged values
    can snap to equally spaced positions, and the owner can react to a
    right-button press or release. Value, range, dragging, attachment and
    accessibility are juce::Slider's.
*/
class Knob : public juce::Slider
{
public:
    /** A knob showing `imageName` (for example "KnobAttack_png") with `numFrames` frames per column, placed at `bounds`. */
    Knob (juce::String imageName, int numFrames, juce::Rectangle<int> bounds);
    ~Knob() override;

    /** Declares how many columns the strip holds side by side. */
    void setNumColumns (int newNumColumns);

    /** The number of snap positions from 0 to 1; 0 switches snapping off. */
    void setSnapSteps (int newNumSnapSteps);

    /** Chooses the column that is drawn, repainting when it changes. */
    void setColumn (int newColumn);

    /** Text drawn centred over the frame, in `font` (which must outlive the knob) and `colour`, in a frame-sized rectangle at (x, y). */
    void setLabel (const juce::String& text, const juce::Font& font, juce::Colour colour, int x, int y);

    /** Installs a look-and-feel that the knob owns. */
    void setCustomLookAndFeel (std::unique_ptr<juce::LookAndFeel> newLookAndFeel);

    int getColumn() const noexcept { return column; }
    int getNumColumns() const noexcept { return numColumns; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }
    const juce::Image& getFilmStrip() const noexcept { return filmStrip; }
    const juce::Array<double>& getSnapValues() const noexcept { return snapValues; }
    const juce::Array<double>& getSnapThresholds() const noexcept { return snapThresholds; }

    /** The frame that paint() draws for the current value. */
    int getFrameIndex() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

    std::function<void()> onRightMouseDown;
    std::function<void()> onRightMouseUp;

private:
    juce::Rectangle<int> drawBounds;
    int numSnapSteps = 0;
    juce::Array<double> snapValues;
    juce::Array<double> snapThresholds;
    juce::Image filmStrip;
    int numFrames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int numColumns = 1;
    int column = 0;
    std::unique_ptr<juce::LookAndFeel> customLookAndFeel;
    juce::String labelText;
    const juce::Font* labelFont = nullptr;
    juce::Colour labelColour;
    int labelX = 0;
    int labelY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace TMB
