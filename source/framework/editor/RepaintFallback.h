#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TMB
{

/**
    Keeps a window repainting where its display sends no vertical blanks.

    JUCE 7 holds back a Windows window's repaints until the next vertical
    blank of its monitor, which it waits for through DXGI. Where that wait
    always fails (wine does not implement it) the window would never repaint
    after its first paint: knobs, the Power toggle and the LED would look
    frozen. While no blank has arrived for a while, this hands the pending
    repaints to the window itself at the display's usual rate; while blanks
    arrive it does nothing. Other platforms repaint without it, so there it
    stays idle.
*/
class RepaintFallback : private juce::Timer
{
public:
    explicit RepaintFallback (juce::Component& componentToRepaint);
    ~RepaintFallback() override;

private:
    void timerCallback() override;

    juce::Component& component;
    juce::VBlankAttachment vBlankAttachment;
    juce::uint32 lastVBlankMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RepaintFallback)
};

} // namespace TMB
