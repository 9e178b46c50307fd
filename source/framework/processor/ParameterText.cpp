/*
 * Converts between a normalised value and its text in display units: one method maps 0..1 onto the
 * range and formats it from whole hundredths, the other parses a number and maps it back.
 */
#include "ParameterText.h"

#include <cmath>

namespace TMB
{

namespace
{
    constexpr int decimals = 2;
    constexpr int minimumDigits = decimals + 1;
    constexpr int maximumLength = 5;
    constexpr double hundredths = 100.0;
}

juce::String ParameterText::valueToText (float value, float displayMinimum, float displayMaximum,
                                         const juce::String& unit)
{
    const auto shown = (float) ((double) value * ((double) displayMaximum - (double) displayMinimum)
                                + (double) displayMinimum);
    const auto steps = (int) std::round ((double) shown * hundredths);

    auto digits = juce::String ((juce::uint64) std::abs ((juce::int64) steps));

    // Padding to three digits leaves one before the point: 5 hundredths become "005", then "0.05".
    if (digits.length() < minimumDigits)
        digits = juce::String::repeatedString ("0", minimumDigits - digits.length()) + digits;

    auto text = digits.dropLastCharacters (decimals) + "." + digits.getLastCharacters (decimals);

    if (steps < 0)
        text = "-" + text;

    // Cut, not rounded, and a minus sign counts: 123.46 shows as "123.4", -12.35 as "-12.3".
    return text.substring (0, maximumLength) + unit;
}

float ParameterText::textToValue (const juce::String& text, float displayMinimum, float displayMaximum)
{
    // A unit after the number is ignored; text without a leading number reads as 0.
    const auto number = (float) text.getDoubleValue();
    return (float) (((double) number - (double) displayMinimum)
                    / ((double) displayMaximum - (double) displayMinimum));
}

} // namespace TMB
