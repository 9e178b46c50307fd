/*
 * Builds a black panel from a picture and one measured line of version text. The constructor loads
 * the picture through EditorImages, takes the embedded typeface if its data passes a tag check,
 * and sizes the label from the text. resized() then only positions the label, so it relies on the
 * size the constructor gave it. Clicks reach mouseUp() by way of a listener on the picture.
 */
#include "About.h"

#include "EditorImages.h"
#include "ProductInfo.h"

#include <BinaryData.h>
#include <FrameworkBinaryData.h>

#include <cmath>
#include <cstring>

namespace TMB
{

namespace
{
    constexpr float drawnHeight = 14.0f;
    constexpr float measuredHeight = 16.0f;
    constexpr int labelInset = 115;

    /**
        Whether the data starts like a TrueType or OpenType file or collection.
        The platform's font loader is handed nothing else: on Linux it crashes
        on data that is not a font.
    */
    bool startsWithFontTag (const void* data, int size)
    {
        static constexpr const char* tags[] { "\x00\x01\x00\x00", "OTTO", "true", "typ1", "ttcf" };
        constexpr size_t tagLength = 4;

        if (data == nullptr || size < (int) tagLength)
            return false;

        // memcmp looks at all four bytes; a string comparison would stop at the zero byte that
        // begins the first tag.
        for (const auto* tag : tags)
            if (std::memcmp (data, tag, tagLength) == 0)
                return true;

        return false;
    }

    juce::Font makeFont (const juce::Typeface::Ptr& typeface)
    {
        // A null typeface gives JUCE's default font, so the version line still appears without the
        // embedded one.
        return typeface != nullptr ? juce::Font (typeface) : juce::Font();
    }

    int measureWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        // The range 0 to -1 takes in all the glyphs, and rounding up keeps a fractional last pixel
        // from being cut off.
        return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
    }
}

About::About()
    : juce::Component ("About"),
      backgroundImage ("AboutBackground")
{
    setOpaque (true);

    backgroundImage.setImagePlacement (juce::RectanglePlacement::centred);
    backgroundImage.setImage (EditorImages::getInstance()->getFromMemory (BinaryData::About_png, BinaryData::About_pngSize));
    // The picture covers the whole panel and receives the clicks itself, so without this listener
    // mouseUp() would not hear of them.
    backgroundImage.addMouseListener (this, true);
    addAndMakeVisible (backgroundImage);

    versionText = makeVersionText();

    const auto font = makeFont (createVersionTypeface()).withHeight (drawnHeight);
    // The text is measured at height 16 but drawn at 14, which makes the label about a seventh
    // wider than the text and leaves slack for the label's own side borders.
    versionLabel.setSize (measureWidth (font.withHeight (measuredHeight), versionText), (int) font.getHeight());
    versionLabel.setText (versionText, juce::dontSendNotification);
    versionLabel.setFont (font);
    addAndMakeVisible (versionLabel);
}

About::~About() = default;

juce::String About::makeVersionText()
{
    return juce::String ("VERSION ") + ProductInfo::version + " BUILD " + ProductInfo::buildNumber;
}

juce::Typeface::Ptr About::createVersionTypeface()
{
    if (! startsWithFontTag (FrameworkBinaryData::source_sans_pro_otf, FrameworkBinaryData::source_sans_pro_otfSize))
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (FrameworkBinaryData::source_sans_pro_otf,
                                                    (size_t) FrameworkBinaryData::source_sans_pro_otfSize);
}

void About::mouseUp (const juce::MouseEvent&)
{
    toBack();
}

void About::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void About::resized()
{
    backgroundImage.setBounds (getLocalBounds());
    // In a panel 800 wide, a label 150 wide lands at x = 800 - 150 - 115 = 535, so its right edge
    // stays 115 from the panel's.
    versionLabel.setBounds (getWidth() - versionLabel.getWidth() - labelInset, labelInset,
                            versionLabel.getWidth(), versionLabel.getHeight());
}

} // namespace TMB
