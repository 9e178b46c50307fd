#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace TMB
{

/**
    A toggle button drawn as one of the two frames of a film strip from the
    product's resource catalogue: the top frame while on, the bottom one while
    off, or the other way round when `inverted` is set.

    It paints the whole component itself, so neither a tick box nor the
    button's text is ever drawn.
*/
class Toggle : public juce::ToggleButton
{
public:
    /** A toggle showing `imageName` (for example "Power_png"), placed at `bounds`. */
    Toggle (juce::String imageName, juce::Rectangle<int> bounds);
    ~Toggle() override;

    /** The strip row that paint() draws for the current state: 0 top, 1 bottom. */
    int getFrameRow() const noexcept;

    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Swaps the frames of the two states. */
    bool inverted = false;

    std::function<void()> onDoubleClick;

private:
    juce::Image filmStrip;
    int frameWidth = 0;
    int frameHeight = 0;
    int numColumns = 1;
    int column = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};

} // namespace TMB
