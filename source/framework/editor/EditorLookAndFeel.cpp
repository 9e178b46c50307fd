#include "EditorLookAndFeel.h"

#include "About.h"

namespace TMB
{

namespace
{
    constexpr float comboBoxTextHeight = 14.0f;
    constexpr float menuTextHeight = 16.0f;
    constexpr int comboBoxTextInset = 6;
    constexpr int comboBoxArrowWidth = 18;

    juce::LookAndFeel_V4::ColourScheme graphiteScheme()
    {
        return { 0xff16181b,   // window background
                 0xff1f2226,   // widget background
                 0xff1f2226,   // menu background
                 0xff3a3e45,   // outline
                 0xffd9dadc,   // default text
                 0xff2a2d32,   // default fill
                 0xff111214,   // highlighted text
                 0xffe8912f,   // highlighted fill: the pictures' amber
                 0xffd9dadc }; // menu text
    }
}

EditorLookAndFeel::EditorLookAndFeel()
    : juce::LookAndFeel_V4 (graphiteScheme()),
      typeface (About::createVersionTypeface())
{
    setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffe8912f));
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xffe8912f));
}

juce::Font EditorLookAndFeel::fontOfHeight (float height) const
{
    return (typeface != nullptr ? juce::Font (typeface) : juce::Font()).withHeight (height);
}

juce::Font EditorLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return fontOfHeight (comboBoxTextHeight);
}

juce::Font EditorLookAndFeel::getPopupMenuFont()
{
    return fontOfHeight (menuTextHeight);
}

void EditorLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text that shows while nothing is selected is drawn in the label's
    // own area less its border, so the inset is a border, not a position.
    label.setBounds (0, 0, box.getWidth() - comboBoxArrowWidth, box.getHeight());
    label.setBorderSize ({ 1, comboBoxTextInset, 1, 2 });
    label.setFont (getComboBoxFont (box));
}

} // namespace TMB
