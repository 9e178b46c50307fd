#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace TMB
{

/**
    A component that shows one read-out of the signal processor, a value from
    0 to 1, and can write it into a label. Subclasses draw it.
*/
class Meter : public juce::Component
{
public:
    explicit Meter (juce::Rectangle<int> bounds);
    ~Meter() override;

    void paint (juce::Graphics& g) override = 0;

    /**
        Takes a new read-out, limited to 0 to 1. A read-out approximately
        equal to the held value changes nothing: no label update, no repaint.
    */
    virtual void setValue (double newValue);

    double getValue() const noexcept { return value; }

    /** Formats the value for `valueLabel`; JUCE's text of the double when empty. */
    std::function<juce::String (double)> valueToText;

    /** A label that shows the value; not owned. */
    juce::Label* valueLabel = nullptr;

protected:
    double value = 0.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
};

} // namespace TMB
