#include "Meter.h"

#include "ApproximateEquality.h"

namespace TMB
{

Meter::Meter (juce::Rectangle<int> bounds)
{
    setBounds (bounds);
    setValue (0.0);
}

Meter::~Meter() = default;

void Meter::setValue (double newValue)
{
    // Compared with the held, already limited value: a read-out that stays
    // above 1 is taken (and repainted) every time.
    if (approximatelyEqual (value, newValue))
        return;

    value = juce::jlimit (0.0, 1.0, newValue);

    if (valueLabel != nullptr)
        valueLabel->setText (valueToText ? valueToText (value) : juce::String (value), juce::dontSendNotification);

    repaint();
}

} // namespace TMB
