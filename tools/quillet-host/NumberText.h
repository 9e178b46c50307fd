#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    Numbers as a user types them on the command line. A text counts only when
    it is wholly a number: "0.5", "5e-1" and "-0" are numbers; "e5", "0.5.5",
    "1-", " 1", "0x1p-1", "inf" and "nan" are not.
*/
class NumberText
{
public:
    /** A decimal number with an optional sign, fraction and exponent. */
    static bool parseDecimal (const juce::String& text, double& result);

    /** Digits only, at most nine of them (no sign, no blanks). */
    static bool parseWholeNumber (const juce::String& text, int& result);
};

} // namespace TMB
