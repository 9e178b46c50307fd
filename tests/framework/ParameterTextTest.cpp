/*
 * Checks both directions between a normalised parameter value and its displayed text, mostly over
 * a display range of 0 to 100.
 */
#include "ParameterText.h"

#include <gtest/gtest.h>

namespace
{

constexpr float displayMinimum = 0.0f;
constexpr float displayMaximum = 100.0f;

struct TextCase
{
    float value;
    const char* text;
};

// The value is mapped to the display range, written with two decimals and cut to five characters:
// 0.123456 becomes 12.35, while 0.99999 becomes 100.00 and is cut to 100.0.
const TextCase valueTexts[] {
    { 0.0f, "0.00" },     { 0.0001f, "0.01" }, { 0.001f, "0.10" },
    { 0.0525f, "5.25" },  { 0.1f, "10.00" },   { 0.123456f, "12.35" },
    { 0.5f, "50.00" },    { 0.99999f, "100.0" }, { 1.0f, "100.0" },
    { 0.00004f, "0.00" }, { 0.00006f, "0.01" }, { -0.05f, "-5.00" },
    // Shown as 0.035 in single precision, which rounds up; 0.0349999988 in double.
    { 0x1.6f0068p-12f, "0.04" },
};

TEST (ParameterText, ShowsTwoDecimalsInAtMostFiveCharacters)
{
    for (const auto& c : valueTexts)
        EXPECT_EQ (TMB::ParameterText::valueToText (c.value, displayMinimum, displayMaximum, {}),
                   juce::String (c.text))
            << "value " << c.value;
}

// The five-character limit covers the number alone, so "100.0%" may have six.
TEST (ParameterText, AppendsTheUnitAfterTheCut)
{
    EXPECT_EQ (TMB::ParameterText::valueToText (1.0f, displayMinimum, displayMaximum, "%"), "100.0%");
    EXPECT_EQ (TMB::ParameterText::valueToText (0.5f, displayMinimum, displayMaximum, " dB"), "50.00 dB");
}

TEST (ParameterText, MapsOntoOtherDisplayRanges)
{
    // Halfway from -24 to 24 is 0. The lower end reads -24.00, whose minus sign takes one of the
    // five characters, leaving -24.0.
    EXPECT_EQ (TMB::ParameterText::valueToText (0.5f, -24.0f, 24.0f, {}), "0.00");
    EXPECT_EQ (TMB::ParameterText::valueToText (0.0f, -24.0f, 24.0f, {}), "-24.0");
}

struct ParseCase
{
    const char* text;
    float value;
};

const ParseCase parsedTexts[] {
    { "50", 0.5f }, { "100.0", 1.0f }, { "5.25", 0.0525f }, { "", 0.0f },
    { "loud", 0.0f }, { "150", 1.5f }, { "  25 %", 0.25f }, { "-10", -0.1f },
};

// Text outside the display range is not clamped here: "150" gives 1.5 and "-10" gives -0.1. Text
// without a leading number reads as 0.
TEST (ParameterText, ReadsTheLeadingNumberWithoutLimiting)
{
    for (const auto& c : parsedTexts)
        EXPECT_FLOAT_EQ (TMB::ParameterText::textToValue (c.text, displayMinimum, displayMaximum), c.value)
            << "text '" << c.text << "'";
}

} // namespace
