#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TMB
{

/** An invisible click area: a button that draws nothing in any state. */
class TransparentButton : public juce::Button
{
public:
    TransparentButton();

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentButton)
};

} // namespace TMB
