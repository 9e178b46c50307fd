/*
 * Paints image buttons, invisible buttons and toggles off screen and compares them pixel by pixel
 * with frames cut from the source strip. The expected pictures come from frameOf, which scales
 * them the same way, so a mismatch means a wrong frame or size, not resampling. State is set
 * directly on the component; the click test also has to run the message loop.
 */
#include "EditorTestSupport.h"

#include "FilmStrip.h"
#include "ImageButton.h"
#include "Toggle.h"
#include "TransparentButton.h"

#include <FrameworkBinaryData.h>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    juce::Image bannerStrip()
    {
        int size = 0;
        const auto* data = FrameworkBinaryData::getNamedResource ("banner_png", size);
        return juce::ImageCache::getFromMemory (data, size);
    }

    /** The button painted in one state, as juce::Button's own painting passes it. */
    juce::Image paintedInState (ImageButton& button, bool down)
    {
        // juce::Button derives the over and down flags it passes to painting from this state, and
        // buttonDown counts as over too.
        button.setState (down ? juce::Button::buttonDown : juce::Button::buttonOver);
        return snapshotOf (button);
    }

    TEST (ImageButtonFrames, UpOrHoveredDrawsTheTopFrameAndHeldDownTheLowerOne)
    {
        ImageButton button ({}, {});
        EXPECT_EQ (button.getName(), "ImageButton");
        EXPECT_EQ (button.getFrameWidth(), 0);
        EXPECT_EQ (button.getFrameHeight(), 0);

        button.setBounds (2, 402, 171, 27);
        EXPECT_TRUE (isBlank (paintedInState (button, false)));

        const auto strip = bannerStrip();
        // Two frames stacked one above the other: a height of 108 gives 108 / 2 = 54 per frame,
        // while the width stays whole.
        button.setImage (strip, 2);
        EXPECT_EQ (button.getFrameWidth(), 342);
        EXPECT_EQ (button.getFrameHeight(), 54);

        const auto up = frameOf (strip, 0, 0, 342, 54, 171, 27);
        const auto down = frameOf (strip, 0, 54, 342, 54, 171, 27);
        // If both frames looked alike, the two checks below would pass even with the wrong frame
        // drawn.
        ASSERT_FALSE (samePixels (up, down));
        EXPECT_TRUE (samePixels (paintedInState (button, false), up));
        EXPECT_TRUE (samePixels (paintedInState (button, true), down));

        // The frame always fills the button's current area.
        button.setSize (342, 54);
        EXPECT_TRUE (samePixels (paintedInState (button, true), frameOf (strip, 0, 54, 342, 54, 342, 54)));
    }

    TEST (TransparentButtonClicks, CallsItsHandlerThoughItDrawsNothing)
    {
        TransparentButton button;
        EXPECT_EQ (button.getName(), "TransparentButton");
        button.setBounds (0, 0, 75, 75);

        int clicks = 0;
        button.onClick = [&] { ++clicks; };
        button.triggerClick();
        // triggerClick posts a message instead of calling onClick itself, so the count stays 0
        // until messages are dispatched.
        EXPECT_TRUE (dispatchMessagesUntil ([&] { return clicks == 1; }));

        for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            button.setState (state);
            EXPECT_TRUE (isBlank (snapshotOf (button)));
        }
    }

    // Row 0 is expected when `on` differs from `inverted`, row 1 when they agree.
    struct ToggleCase
    {
        bool inverted;
        bool on;
        int row;
    };

    class ToggleRows : public testing::TestWithParam<ToggleCase> {};

    TEST_P (ToggleRows, FollowTheStateAndTheInversion)
    {
        const auto& c = GetParam();
        Toggle toggle ("Power_png", { 213, 46, 52, 56 });
        toggle.inverted = c.inverted;
        toggle.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (toggle.getFrameRow(), c.row);

        const auto strip = FilmStrip::load ("Power_png");
        // Row 1 starts at y = 1 * 112, and the 104 x 112 frame is drawn at half size.
        EXPECT_TRUE (samePixels (snapshotOf (toggle), frameOf (strip, 0, c.row * 112, 104, 112, 52, 56)));
    }

    INSTANTIATE_TEST_SUITE_P (Cases, ToggleRows, testing::Values (
        ToggleCase { false, true, 0 },
        ToggleCase { false, false, 1 },
        ToggleCase { true, true, 1 },
        ToggleCase { true, false, 0 }));

    TEST (TogglePainting, DrawsNeitherTickBoxNorTextWhateverItsLook)
    {
        Toggle toggle ("NoSuchStrip_png", { 0, 0, 52, 56 });
        toggle.setButtonText ("Power");
        toggle.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (toggle.getFrameWidth(), 0);
        EXPECT_EQ (toggle.getFrameHeight(), 0);
        EXPECT_TRUE (isBlank (snapshotOf (toggle)));
    }

    TEST (ToggleDoubleClick, CallsItsCallbackAndPressesTheButton)
    {
        Toggle toggle ("Power_png", { 0, 0, 52, 56 });
        // A juce::Button goes down only while visible and enabled, and components start out
        // invisible, so the isDown checks depend on this.
        toggle.setVisible (true);
        int doubleClicks = 0;
        toggle.onDoubleClick = [&] { ++doubleClicks; };

        toggle.mouseDoubleClick (mouseEvent (toggle, leftButton(), { 10.0f, 10.0f }, 2));
        EXPECT_EQ (doubleClicks, 1);
        EXPECT_TRUE (toggle.isDown());
        // mouseUp is protected in juce::Button but public in juce::Component; the virtual call
        // still reaches the button's override. Without this release the last isDown check would
        // pass on the first press alone.
        static_cast<juce::Component&> (toggle).mouseUp (mouseEvent (toggle, {}, { 10.0f, 10.0f }));

        toggle.onDoubleClick = nullptr;
        toggle.mouseDoubleClick (mouseEvent (toggle, leftButton(), { 10.0f, 10.0f }, 2));
        EXPECT_EQ (doubleClicks, 1);
        EXPECT_TRUE (toggle.isDown());
    }
}
