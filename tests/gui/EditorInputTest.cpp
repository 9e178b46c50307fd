/*
 * Drives a hosted editor with pointer input through xdotool and judges the result by comparing
 * pictures of it with FaceReference. SetUp waits until the background is painted; each test then
 * clicks or presses and waits for a picture that satisfies a predicate. Positions are given in the
 * editor's own coordinates and pass through toScreen before they reach XInput.
 */
#include "FaceReference.h"
#include "HostedEditor.h"
#include "XInput.h"

#include <gtest/gtest.h>

namespace TMB::test
{
namespace
{

// Left of the knobs and below them: the about hotspot's corner of the face, where no widget lies.
const juce::Rectangle<int> openArea { 0, 260, 290, 110 };

// The about panel covers the whole face; its version line sits at its bottom left.
const juce::Rectangle<int> aboutArea { 0, 0, 800, 375 };

const juce::Point<int> aboutHotspot { 150, 345 };
const juce::Point<int> onTheAboutPicture { 600, 200 };
const juce::Point<int> attackKnob = FaceWidgets::attack.bounds.getCentre();

bool looksLike (const juce::Image& picture, const juce::Image& reference, juce::Rectangle<int> area)
{
    // A picture too small to hold the area is cropped to another size than the reference; distance
    // then gives infinity and the answer is false.
    return FaceReference::distance (FaceReference::crop (picture, area), FaceReference::crop (reference, area)) < FaceReference::sameLook;
}

class EditorInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no input is
        // sent to an editor that is not there.
        ASSERT_TRUE (XInput::isAvailable()) << "xdotool cannot reach the display (Debian package xdotool)";
        ASSERT_TRUE (editor.isShown()) << editor.getOutput();

        // The face has been painted once the background shows.
        ASSERT_TRUE (editor.waitForPicture ([this] (const auto& p) { return showsBackground (p); }, picture))
            << "the editor's face never appeared";
    }

    bool showsBackground (const juce::Image& p) const
    {
        return looksLike (p, reference.getBackground(), openArea);
    }

    bool showsAbout (const juce::Image& p) const
    {
        return looksLike (p, reference.getAboutPanel(), aboutArea);
    }

    bool attackColumnIs (const juce::Image& p, int column) const
    {
        const auto match = reference.findFrame (p, FaceWidgets::attack);
        // findFrame names its nearest match however poor, so the column counts only together with
        // a small distance.
        return match.column == column && match.distance < FaceReference::sameLook;
    }

    const FaceReference& reference = FaceReference::get();
    HostedEditor editor;
    juce::Image picture;
};

TEST_F (EditorInputTest, AboutHotspotBringsThePanelToFrontAndAClickOnItSendsItBack)
{
    ASSERT_FALSE (looksLike (reference.getBackground(), reference.getAboutPanel(), openArea))
        << "the test cannot tell the about panel from the background there";

    ASSERT_TRUE (XInput::click (editor.toScreen (aboutHotspot)));
    EXPECT_TRUE (editor.waitForPicture ([this] (const auto& p) { return showsAbout (p); }, picture))
        << "the about panel did not come to the front";

    // Keeps the next click from being taken as the second half of a double click.
    juce::Thread::sleep (XInput::doubleClickPauseMs);
    ASSERT_TRUE (XInput::click (editor.toScreen (onTheAboutPicture)));
    // The open area proves only one corner; the knob shows that the widgets are back as well.
    EXPECT_TRUE (editor.waitForPicture ([this] (const auto& p) { return showsBackground (p) && attackColumnIs (p, 0); },
                                        picture))
        << "the about panel did not go back";
}

TEST_F (EditorInputTest, RightPressOnTheAttackKnobSwitchesAttackMuteAndGreysTheKnob)
{
    const auto before = reference.findFrame (picture, FaceWidgets::attack);
    // The loop below expects column 1 and then 0, which needs a knob that starts unmuted.
    ASSERT_EQ (before.column, 0);

    for (const auto column : { 1, 0 })
    {
        SCOPED_TRACE ("to column " + std::to_string (column));
        ASSERT_TRUE (XInput::moveTo (editor.toScreen (attackKnob)));
        ASSERT_TRUE (XInput::press (XInput::Button::right));

        // The switch acts on the press, before any release.
        EXPECT_TRUE (editor.waitForPicture ([&] (const auto& p) { return attackColumnIs (p, column); }, picture));

        // Reached even if the check above fails, since that is an EXPECT; after an ASSERT the
        // button would stay pressed on the display.
        ASSERT_TRUE (XInput::release (XInput::Button::right));
        juce::Thread::sleep (XInput::doubleClickPauseMs);

        // A press without a drag leaves the knob's own value alone.
        EXPECT_EQ (reference.findFrame (editor.grab(), FaceWidgets::attack).frame, before.frame);
    }
}

} // namespace
} // namespace TMB::test
