/*
 * Gives juce::Button's pure virtual paint method an empty body, leaving clicks working.
 */
#include "TransparentButton.h"

namespace TMB
{

TransparentButton::TransparentButton()
    : juce::Button ("TransparentButton")
{
}

void TransparentButton::paintButton (juce::Graphics&, bool, bool) {}

} // namespace TMB
