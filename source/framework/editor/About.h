#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TMB
{

/**
    The about panel: the product's about picture over the editor's area above
    the bottom bar, with one line giving the version and build number.

    The editor keeps it behind its other children and brings it to the front
    on request; a click on the picture sends it back.
*/
class About : public juce::Component
{
public:
    About();
    ~About() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** "VERSION <version> BUILD <build>". */
    static juce::String makeVersionText();

    /** The embedded typeface of the version line, or null when its data is not a font file. */
    static juce::Typeface::Ptr createVersionTypeface();

    juce::Label versionLabel;

private:
    juce::ImageComponent backgroundImage;
    juce::String versionText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (About)
};

} // namespace TMB
