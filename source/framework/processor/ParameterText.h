#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    The texts of a float parameter whose normalised value 0..1 is shown on a
    display range such as 0 to 100.

    A value is shown with two decimals in at most five characters ("0.00",
    "12.35", "100.0"), followed by the unit.
*/
struct ParameterText
{
    static juce::String valueToText (float value, float displayMinimum, float displayMaximum,
                                     const juce::String& unit);

    /** The normalised value of the leading number of `text`; not limited to 0..1. */
    static float textToValue (const juce::String& text, float displayMinimum, float displayMaximum);
};

} // namespace TMB
