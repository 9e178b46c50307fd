#include "FaceReference.h"
#include "HomeFolder.h"
#include "HostedEditor.h"
#include "MenuRows.h"

#include <gtest/gtest.h>

namespace TMB::test
{
namespace
{

// The menu's colours in the editor's look: its background, and its text.
const juce::Colour menuBackground (0xff1f2226);
const juce::Colour menuText (0xffd9dadc);

// Text is drawn smooth, so its pixels only approach the text colour.
constexpr float textBrightnessMinimum = 0.6f;
constexpr double backgroundShareMinimum = 0.6;
constexpr double textShareMinimum = 0.02;

/**
    The plug-in paints its face again while the menu opens, and at a scaled
    size the new paint may differ from the first in the last bit of edges
    and gradients: a mean channel difference of 0.5 at most where measured.
    A shifted or another picture lies tens away.
*/
constexpr double samePaintedFace = 1.0;

struct Shares
{
    double background = 0.0;
    double text = 0.0;
};

Shares coloursIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int background = 0, text = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            background += pixel == menuBackground ? 1 : 0;
            text += pixel.getBrightness() >= textBrightnessMinimum * menuText.getBrightness() ? 1 : 0;
        }
    }

    const auto numPixels = (double) area.getWidth() * area.getHeight();
    return { background / numPixels, text / numPixels };
}

/** The number of pixels of `area` of `a` that differ from the same pixel of `b`, which lies at `bOrigin` in `a`. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Point<int> bOrigin, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x - bOrigin.x, y - bOrigin.y) ? 1 : 0;

    return count;
}

class MenuPictureTest : public testing::Test
{
protected:
    void SetUp() override { HomeFolder::settingsFolder().deleteRecursively(); }
    void TearDown() override { HomeFolder::settingsFolder().deleteRecursively(); }

    /** The screenshot with the menu beside the one without it, checked against each other. */
    void checkMenuPicture (float scale)
    {
        const auto plain = HostedEditor::takeScreenshot();
        const auto shot = HostedEditor::takeScreenshot ({ "--menu" });
        ASSERT_EQ (shot.exitCode, 0) << shot.output;
        ASSERT_TRUE (shot.image.isValid() && plain.image.isValid()) << shot.output;
        ASSERT_FALSE (shot.menuArea.isEmpty()) << shot.output;
        EXPECT_TRUE (MenuRows (shot.menuArea, MenuRows::mainMenu(), scale).fitsWindow()) << shot.menuArea.toString();

        // The picture holds the window and the menu, wherever the menu lies.
        const auto pictured = shot.editorArea.getUnion (shot.menuArea);
        ASSERT_EQ (shot.image.getBounds(), pictured.withZeroOrigin()) << shot.output;
        const auto menu = shot.menuArea - pictured.getPosition();
        const auto editor = shot.editorArea - pictured.getPosition();

        const auto shares = coloursIn (shot.image, menu);
        EXPECT_GE (shares.background, backgroundShareMinimum);
        EXPECT_GE (shares.text, textShareMinimum);
        EXPECT_GT (differingPixels (shot.image, plain.image, editor.getPosition(), menu.getIntersection (editor)),
                   menu.getWidth() * menu.getHeight() / 2) << "the menu looks like the face";

        // Around the menu the face looks as it does without it. The LED
        // shows the held level, which may differ by a frame from run to run.
        const auto led = (FaceWidgets::led.bounds.toFloat() * scale).getSmallestIntegerContainer().expanded (1);
        juce::RectangleList<int> outside (editor.withZeroOrigin());
        outside.subtract (menu - editor.getPosition());
        outside.subtract (led);

        for (const auto& part : outside)
            EXPECT_LT (FaceReference::distance (FaceReference::crop (shot.image, part + editor.getPosition()),
                                                FaceReference::crop (plain.image, part)), samePaintedFace)
                << part.toString();
    }
};

TEST_F (MenuPictureTest, AScreenshotWithTheMenuShowsTheMenuOverTheFace)
{
    checkMenuPicture (1.0f);
}

TEST_F (MenuPictureTest, TheMenuScalesWithTheWindowSize)
{
    ASSERT_TRUE (HomeFolder::writeSettings ("{\"gui_size\": \"xl\"}"));
    checkMenuPicture (1.5f);
}

} // namespace
} // namespace TMB::test
