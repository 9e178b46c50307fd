#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TMB
{

/**
    An on/off light that the editor's meter timer switches from a read-out
    of the signal processor. Subclasses draw the two states.
*/
class Indicator : public juce::Component
{
public:
    Indicator();
    ~Indicator() override;

    void paint (juce::Graphics& g) override = 0;

    bool isLit() const noexcept { return lit; }

    /** Stores the state and repaints, only when it changes. */
    void setLit (bool shouldBeLit);

private:
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Indicator)
};

} // namespace TMB
