/*
 * Checks the form of the whole text before converting it, since JUCE's conversions accept a
 * leading number and ignore the rest.
 */
#include "NumberText.h"

#include <regex>

namespace TMB
{

bool NumberText::parseDecimal (const juce::String& text, double& result)
{
    static const std::regex decimal ("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?");

    if (! std::regex_match (text.toStdString(), decimal))
        return false;

    // A text such as "1e999" has the right form but overflows a double.
    result = text.getDoubleValue();
    return std::isfinite (result);
}

bool NumberText::parseWholeNumber (const juce::String& text, int& result)
{
    // Nine digits reach 999999999 at most, which an int holds.
    constexpr int maximumDigits = 9;

    if (text.isEmpty() || text.length() > maximumDigits || ! text.containsOnly ("0123456789"))
        return false;

    result = text.getIntValue();
    return true;
}

} // namespace TMB
