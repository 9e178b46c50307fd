#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TMB
{

/**
    The look of the editor's JUCE controls, the program selector and the
    pop-up menus: JUCE's dark scheme in the graphite and amber of the
    product's pictures, with text in the embedded typeface at sizes that fit
    the bottom bar.
*/
class EditorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    EditorLookAndFeel();

    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Font getPopupMenuFont() override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    juce::Font fontOfHeight (float height) const;

    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE (EditorLookAndFeel)
};

} // namespace TMB
