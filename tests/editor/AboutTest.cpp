/*
 * Pins the about panel's version line, font, layout and picture to literal values. Each test
 * builds a bare About, which needs no processor. The layout test also opens a full editor, because
 * the product puts the version line somewhere else than the panel does by itself.
 */
#include "EditorTestSupport.h"

#include <cmath>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    TEST (AboutPanel, ShowsTheVersionLine)
    {
        About about;
        EXPECT_EQ (about.getName(), "About");
        EXPECT_TRUE (about.isOpaque());
        EXPECT_EQ (About::makeVersionText(), "VERSION 3.0.0 BUILD 332");
        EXPECT_EQ (about.versionLabel.getText(), "VERSION 3.0.0 BUILD 332");
        EXPECT_EQ (about.getNumChildComponents(), 2);
        EXPECT_EQ (about.getChildComponent (0)->getName(), "AboutBackground");
        EXPECT_EQ (about.getChildComponent (1), &about.versionLabel);
    }

    TEST (AboutPanel, DrawsTheLineInTheEmbeddedFontAtFourteenAndSizesItAtSixteen)
    {
        const auto typeface = About::createVersionTypeface();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Source Sans Pro");

        About about;
        const auto font = about.versionLabel.getFont();
        EXPECT_EQ (font.getTypefaceName(), "Source Sans Pro");
        EXPECT_EQ (font.getHeight(), 14.0f);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (typeface).withHeight (16.0f), About::makeVersionText(), 0.0f, 0.0f);
        // The range 0 to -1 takes in every glyph, and true counts blanks too. The width is
        // measured at 16 though the label draws at 14, and fractions round up: 170.2 would give
        // 171.
        const auto measured = glyphs.getBoundingBox (0, -1, true).getWidth();

        EXPECT_EQ (about.versionLabel.getWidth(), (int) std::ceil (measured));
        EXPECT_EQ (about.versionLabel.getHeight(), 14);
    }

    TEST (AboutPanel, LaysTheLineOutFromTheRightAndTheProductMovesIt)
    {
        About about;
        about.setBounds (0, 0, 800, 400);
        const auto width = about.versionLabel.getWidth();
        // The line ends 115 pixels from the right edge: a width of 170 would put x at 800 - 170 -
        // 115 = 515.
        EXPECT_EQ (about.versionLabel.getBounds(), juce::Rectangle<int> (800 - width - 115, 115, width, 14));
        EXPECT_EQ (about.getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 800, 400));

        EditorFixture f;
        EXPECT_EQ (f.quilletEditor().about.versionLabel.getBounds(), juce::Rectangle<int> (0, 379, width, 14));
    }

    TEST (AboutPanel, ShowsTheAboutPicture)
    {
        About about;
        about.setBounds (0, 0, 800, 400);
        const auto picture = snapshotOf (about);

        // The about picture, not the black behind it, fills the corners.
        EXPECT_NE (picture.getPixelAt (400, 200), juce::Colours::black);
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 255);
    }
}
