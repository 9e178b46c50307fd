/*
 * Drives the hosted editor with real mouse input and checks the outcome from outside the process:
 * the windows on the display, the pixels of the face, the settings file and the tool's exit code.
 * The fixture deletes the settings folder before and after a test. start() launches the editor and
 * waits for its face, so settings that should apply at opening must be written before it. choose()
 * then takes a test through the main menu and a submenu, and later steps turn editor positions
 * into screen positions with toScreen().
 */
#include "FaceReference.h"
#include "HomeFolder.h"
#include "HostedEditor.h"
#include "MenuDriver.h"
#include "WindowCloser.h"

#include <gtest/gtest.h>

#include <memory>

namespace TMB::test
{
namespace
{

// In the editor's own pixels: the settings button, the background picture
// between the Tune box and the maker's name, and the bottom bar between the
// program selector and the settings button.
const juce::Point<int> settingsButton { 765, 414 };
const juce::Point<int> onTheBackground { 560, 40 };
const juce::Point<int> onTheBar { 600, 414 };

// A knob's value follows its drag: straight up from its centre in linear mode, around the centre in circular mode.
const juce::Point<int> aboveTheAttackKnob = FaceWidgets::attack.bounds.getCentre() - juce::Point<int> (0, 30);
// The drag starts 30 pixels above the knob's centre, so 2 pixels sideways turn the mouse by about
// 4 degrees around it.
constexpr int smallDrag = 2;
// The Attack strip has 61 frames, 0 to 60, so 30 is the middle one.
constexpr int middleFrame = 30;

// The about panel covers the whole face above the bar.
const juce::Rectangle<int> aboutArea { 0, 0, 800, 375 };

/** How long a click that opens nothing is given to open something all the same. */
constexpr int quietMs = 500;

// The item count of the size submenu, from which its rows are worked out; SavedSizeTest has a case
// for each of the six.
constexpr int numGuiSizes = 6;

// Gives the whole expected file, since waitForSettings() compares complete texts: key order,
// indentation and the \r\n line breaks all count.
juce::String settingsText (const char* knobMode, const char* sensitivity, const char* guiSize)
{
    return juce::String ("{\r\n  \"knob_mode\": \"") + knobMode + "\",\r\n  \"knob_sensitivity\": \"" + sensitivity
         + "\",\r\n  \"gui_size\": \"" + guiSize + "\"\r\n}";
}

/** The settings folder starts out missing, and the window-test processes share one home. */
class MenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (XInput::isAvailable()) << "xdotool cannot reach the display (Debian package xdotool)";
        HomeFolder::settingsFolder().deleteRecursively();
    }

    void TearDown() override
    {
        // The tool is ended before the folder is deleted, so that a running editor cannot write
        // settings behind the clean-up.
        editor.reset();
        HomeFolder::settingsFolder().deleteRecursively();
    }

    void start()
    {
        editor = std::make_unique<HostedEditor>();
        ASSERT_TRUE (editor->isShown()) << editor->getOutput();

        // The tool can report its window before the face is painted. A picture in a single colour
        // counts as not painted yet, and clicks or comparisons made then would come too early.
        juce::Image picture;
        ASSERT_TRUE (editor->waitForPicture ([] (const auto& p) { return ! ScreenCapture::isUniform (p); }, picture))
            << "the editor's face never appeared";
    }

    /** Opens the menu and clicks item `item` of the submenu `subMenuItem`, then waits for the menu to close. */
    void choose (MenuRows::MainItem subMenuItem, int numItems, int item)
    {
        ASSERT_TRUE (menu.openMenu (editor->toScreen (settingsButton))) << "the menu did not open";
        ASSERT_TRUE (menu.getMainMenuRows().fitsWindow()) << menu.getMainMenu().area.toString();

        // Empty rows to begin with; openSubMenu() replaces them once the submenu's window is
        // known.
        MenuRows rows ({}, {});
        ASSERT_TRUE (menu.openSubMenu (subMenuItem, numItems, rows)) << "the submenu did not open";
        ASSERT_TRUE (rows.fitsWindow());
        ASSERT_TRUE (MenuDriver::clickItem (rows, item));
        EXPECT_TRUE (menu.waitForPopups (0)) << "the menu stayed open";
    }

    // The editor writes from another process, so the file is polled: a missing or half-written
    // file simply does not match yet.
    static bool waitForSettings (const juce::String& expected)
    {
        return waitUntil ([&] { return HomeFolder::settingsFile().loadFileAsString() == expected; }, ShownWindows::sleep);
    }

    // Null until start(), which leaves a test room to prepare the home folder first.
    std::unique_ptr<HostedEditor> editor;
    MenuDriver menu { ShownWindows::sleep };
};

//==============================================================================
struct OpeningCase
{
    const char* name;
    juce::Point<int> position;
    XInput::Button button;
    bool opens;
};

// GoogleTest calls this to print the parameter, which would otherwise appear as raw bytes.
void PrintTo (const OpeningCase& openingCase, std::ostream* out)
{
    *out << openingCase.name;
}

class MenuOpeningTest : public MenuTest,
                        public testing::WithParamInterface<OpeningCase>
{
};

TEST_P (MenuOpeningTest, OpensAtTheMouseOnlyFromTheSettingsButtonOrARightClick)
{
    start();
    const auto& param = GetParam();
    const auto position = editor->toScreen (param.position);
    ASSERT_TRUE (XInput::click (position, param.button));

    if (! param.opens)
    {
        // The wait is expected to fail, so these cases spend the full 500 ms; the default timeout
        // would cost ten seconds.
        EXPECT_FALSE (menu.waitForPopups (1, quietMs)) << "a menu opened";
        return;
    }

    ASSERT_TRUE (menu.waitForPopups (1)) << "the menu did not open";
    // The look that ended the wait found exactly one pop-up, so front() has an element.
    const auto opened = ShownWindows::popupsAmong (menu.getWindows()).front();

    // Beside the mouse, and the menu's own rows.
    EXPECT_TRUE (opened.area.expanded (2).contains (position)) << opened.area.toString() << " for " << position.toString();
    EXPECT_TRUE (MenuRows (opened.area, MenuRows::mainMenu()).fitsWindow()) << opened.area.toString();
}

INSTANTIATE_TEST_SUITE_P (
    Clicks, MenuOpeningTest,
    testing::Values (OpeningCase { "SettingsButton", settingsButton, XInput::Button::left, true },
                     OpeningCase { "RightOnTheBackground", onTheBackground, XInput::Button::right, true },
                     OpeningCase { "RightOnTheBar", onTheBar, XInput::Button::right, true },
                     OpeningCase { "LeftOnTheBackground", onTheBackground, XInput::Button::left, false },
                     OpeningCase { "LeftOnTheBar", onTheBar, XInput::Button::left, false }),
    [] (const testing::TestParamInfo<OpeningCase>& openingCase) { return std::string (openingCase.param.name); });

//==============================================================================
TEST_F (MenuTest, CircularTurnsTheKnobsToFollowTheMouseAroundAndIsSaved)
{
    start();
    // Items count from 0, so 1 is the second of the two modes. The file then also names the
    // sensitivity and size that were not touched, "normal" and "m".
    choose (MenuRows::knobMode, 2, 1);
    EXPECT_TRUE (waitForSettings (settingsText ("circular", "normal", "m"))) << HomeFolder::settingsFile().loadFileAsString();

    // A small drag at twelve o'clock sets the knob to the middle of its range.
    ASSERT_TRUE (XInput::moveTo (editor->toScreen (aboveTheAttackKnob)));
    ASSERT_TRUE (XInput::press (XInput::Button::left));
    ASSERT_TRUE (XInput::moveTo (editor->toScreen (aboveTheAttackKnob + juce::Point<int> (smallDrag, 0))));
    ASSERT_TRUE (XInput::release (XInput::Button::left));

    juce::Image picture;
    EXPECT_TRUE (editor->waitForPicture ([] (const auto& p)
    {
        const auto match = FaceReference::get().findFrame (p, FaceWidgets::attack);
        // Frames 28 to 32 pass, because the drag ends slightly to the right of twelve o'clock. The
        // distance check makes sure the pixels really show that frame and are not merely closest
        // to it.
        return std::abs (match.frame - middleFrame) <= 2 && match.distance < FaceReference::sameLook;
    }, picture)) << "Attack shows frame " << FaceReference::get().findFrame (picture, FaceWidgets::attack).frame;
}

TEST_F (MenuTest, InLinearModeTheSameDragBarelyMovesTheKnob)
{
    start();
    ASSERT_TRUE (XInput::moveTo (editor->toScreen (aboveTheAttackKnob)));
    ASSERT_TRUE (XInput::press (XInput::Button::left));
    ASSERT_TRUE (XInput::moveTo (editor->toScreen (aboveTheAttackKnob + juce::Point<int> (smallDrag, 0))));
    ASSERT_TRUE (XInput::release (XInput::Button::left));
    // Success here means almost no change, which gives nothing to wait for; the pause gives a
    // wrong, larger movement time to be drawn.
    juce::Thread::sleep (quietMs);

    EXPECT_LE (FaceReference::get().findFrame (editor->grab(), FaceWidgets::attack).frame, 1);
    // SetUp() removed the folder and no menu item was chosen, so a file here would mean that
    // turning a knob saves settings.
    EXPECT_FALSE (HomeFolder::settingsFile().exists());
}

TEST_F (MenuTest, ExtraLargeScalesTheWindowAtOnceAndIsSaved)
{
    start();
    // Counted from 0 through xs, s, m, l, xl, xxl; the saved text checked below confirms that the
    // right row was hit.
    constexpr int extraLarge = 4;
    choose (MenuRows::guiSize, numGuiSizes, extraLarge);
    EXPECT_TRUE (waitForSettings (settingsText ("linear", "normal", "xl"))) << HomeFolder::settingsFile().loadFileAsString();

    // The plug-in asks its host for the larger view, and the host's window follows.
    EXPECT_TRUE (waitUntil ([this] { return editor->findWindow().area.getWidth() == 1200; }, ShownWindows::sleep));
    // The scale is 1.5: 800 x 429 becomes 1200 x 643.5, and the height rounds up to 644.
    EXPECT_EQ (editor->findWindow().area.getHeight(), 644);
}

TEST_F (MenuTest, AboutBringsTheAboutPanelToTheFront)
{
    start();
    ASSERT_TRUE (menu.openMenu (editor->toScreen (settingsButton)));
    ASSERT_TRUE (MenuDriver::clickItem (menu.getMainMenuRows(), MenuRows::about));
    EXPECT_TRUE (menu.waitForPopups (0));

    const auto& reference = FaceReference::get();
    juce::Image picture;
    // Both pictures are cropped to the same 800 x 375 area, because the window's picture also
    // holds the bottom bar and distance() is infinite for unequal sizes.
    EXPECT_TRUE (editor->waitForPicture ([&] (const auto& p)
    {
        return FaceReference::distance (FaceReference::crop (p, aboutArea),
                                        FaceReference::crop (reference.getAboutPanel(), aboutArea)) < FaceReference::sameLook;
    }, picture)) << "the about panel did not come to the front";

    EXPECT_FALSE (HomeFolder::settingsFile().exists()) << "an action wrote the settings";
}

TEST_F (MenuTest, DismissingTheMenuChangesAndWritesNothing)
{
    start();
    ASSERT_TRUE (menu.openMenu (editor->toScreen (settingsButton)));
    ASSERT_TRUE (XInput::click (editor->toScreen (onTheBackground)));
    EXPECT_TRUE (menu.waitForPopups (0)) << "a click outside the menu left it open";
    // Leaves time for a late write, which an immediate check would miss.
    juce::Thread::sleep (quietMs);
    EXPECT_FALSE (HomeFolder::settingsFile().exists());
}

//==============================================================================
struct SizeCase
{
    // Serves both as the `gui_size` value in the settings file and as the test's name.
    const char* name;
    int width;
    int height;
};

void PrintTo (const SizeCase& sizeCase, std::ostream* out)
{
    *out << sizeCase.name;
}

class SavedSizeTest : public MenuTest,
                      public testing::WithParamInterface<SizeCase>
{
};

TEST_P (SavedSizeTest, TheHostedEditorOpensAtTheSizeTheSettingsName)
{
    // Has to come before start(), as the size at opening is what is tested. The other settings are
    // left out of the file.
    ASSERT_TRUE (HomeFolder::writeSettings (juce::String ("{\"gui_size\": \"") + GetParam().name + "\"}"));
    start();

    // This is the size the tool printed; the checks further down measure the window itself.
    EXPECT_EQ (editor->getArea().getWidth(), GetParam().width) << editor->getOutput();
    EXPECT_EQ (editor->getArea().getHeight(), GetParam().height) << editor->getOutput();

    // The window on the screen, not only the size the host was told.
    EXPECT_EQ (editor->findWindow().area.getWidth(), GetParam().width);
    EXPECT_EQ (editor->findWindow().area.getHeight(), GetParam().height);
}

// The sizes are 800 x 429 scaled by 0.8, 0.9, 1, 1.1, 1.5 and 2, rounded to whole pixels: for l,
// 429 x 1.1 = 471.9 gives 472.
INSTANTIATE_TEST_SUITE_P (
    EachSize, SavedSizeTest,
    testing::Values (SizeCase { "xs", 640, 343 }, SizeCase { "s", 720, 386 }, SizeCase { "m", 800, 429 },
                     SizeCase { "l", 880, 472 }, SizeCase { "xl", 1200, 644 }, SizeCase { "xxl", 1600, 858 }),
    [] (const testing::TestParamInfo<SizeCase>& sizeCase) { return std::string (sizeCase.param.name); });

//==============================================================================
struct ClosingCase
{
    const char* name;

    /** The menu's item chosen before the window is closed; none to close it with the menu open. */
    int item;
};

void PrintTo (const ClosingCase& closingCase, std::ostream* out)
{
    *out << closingCase.name;
}

class ClosingTest : public MenuTest,
                    public testing::WithParamInterface<ClosingCase>
{
};

TEST_P (ClosingTest, ClosingTheHostWindowEndsTheHostCleanlyAndWritesNothing)
{
    // Matches the -1 of the "Menu" case, which skips the click and closes the window with the menu
    // still open.
    constexpr int noItem = -1;
    start();
    // Listed once the editor is up, so that files made while starting do not count as a difference
    // at the end.
    const auto homeBefore = HomeFolder::listFiles();
    // Looked up before anything else opens: the close request must go to the host's own window,
    // not to the box or dialog in front of it.
    const auto hostWindow = editor->findWindow();
    ASSERT_NE (hostWindow.id, 0u);
    ASSERT_TRUE (menu.openMenu (editor->toScreen (settingsButton)));

    if (GetParam().item != noItem)
    {
        // The information box and the file dialog are windows of their own.
        const auto before = ScreenCapture::findShownWindows();
        // The list taken just before still includes the menu's pop-up. That pop-up closing does
        // not matter, as waitForNewWindow() looks for additions.
        ASSERT_TRUE (MenuDriver::clickItem (menu.getMainMenuRows(), GetParam().item));
        ShownWindows::Window opened;
        ASSERT_TRUE (menu.waitForNewWindow (before, opened)) << "no window opened";
    }

    ASSERT_TRUE (WindowCloser::requestClose (hostWindow.id));
    // A host that hangs gives -1 after the timeout, so 0 means that it ended by itself and
    // reported success.
    EXPECT_EQ (editor->waitForExit(), 0) << editor->getOutput();
    EXPECT_EQ (HomeFolder::listFiles(), homeBefore);
}

INSTANTIATE_TEST_SUITE_P (
    WhileOpen, ClosingTest,
    testing::Values (ClosingCase { "Menu", -1 }, ClosingCase { "InformationBox", MenuRows::pluginInfo },
                     ClosingCase { "SaveDialog", MenuRows::savePreset }),
    [] (const testing::TestParamInfo<ClosingCase>& closingCase) { return std::string (closingCase.param.name); });

} // namespace
} // namespace TMB::test
