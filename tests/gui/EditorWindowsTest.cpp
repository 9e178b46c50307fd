#include "EditorTestSupport.h"
#include "HomeFolder.h"
#include "MenuDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace TMB::test
{
namespace
{

const juce::Point<int> settingsButton { 765, 414 };
constexpr int numGuiSizes = 6;
constexpr int extraLarge = 4;

/** How long a click that should do nothing is given to do something all the same. */
constexpr int quietMs = 500;

const juce::String defaultExport = "Preset for Quillet\r\n\r\nTune: 0\r\nFilter: 3\r\nAttack: 0\r\nSustain: 0\r\nMix: 0\r\n"
                                   "Power: 1 On\r\n";

/** The windows are the test's own: their messages are dispatched while it waits. */
void dispatchAMoment()
{
    dispatchPendingMessages();
    juce::Thread::sleep (1);
}

/** The first component of type `Type` under `parent` (itself included) whose `matches` holds. */
template <typename Type, typename Matches>
Type* findComponent (juce::Component& parent, Matches matches)
{
    if (auto* c = dynamic_cast<Type*> (&parent); c != nullptr && matches (*c))
        return c;

    for (auto* child : parent.getChildren())
        if (auto* found = findComponent<Type> (*child, matches))
            return found;

    return nullptr;
}

/** The first component of type `Type` in any window of the process whose `matches` holds. */
template <typename Type, typename Matches>
Type* findOnDesktop (Matches matches)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* found = findComponent<Type> (*desktop.getComponent (i), matches))
            return found;

    return nullptr;
}

/** The centre of `component` on the screen, in the display's pixels. */
juce::Point<int> screenCentreOf (const juce::Component& component)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical (
        component.localPointToGlobal (component.getLocalBounds().getCentre()));
}

juce::TextButton* findButton (const juce::String& text)
{
    return findOnDesktop<juce::TextButton> ([&text] (const juce::TextButton& b) { return b.getButtonText() == text; });
}

/** A processor and its editor in a window of the test's desktop, as a host shows them. */
class HostedInProcess
{
public:
    explicit HostedInProcess (juce::Point<int> topLeft)
    {
        editor->setTopLeftPosition (topLeft);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    /** What a host does when the user closes the plug-in's window. */
    void close() { editor.reset(); }

    QuilletEditor& getEditor() const { return dynamic_cast<QuilletEditor&> (*editor); }

    /** A point of the editor on the screen, in the display's pixels. */
    juce::Point<int> toScreen (juce::Point<int> editorPosition) const
    {
        return juce::Desktop::getInstance().getDisplays().logicalToPhysical (editor->localPointToGlobal (editorPosition));
    }

    /** The editor's window as the display shows it; an empty one while it is not shown. */
    ShownWindows::Window findWindow() const
    {
        if (editor == nullptr || editor->getPeer() == nullptr)
            return {};

        const auto id = (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle();

        for (const auto& window : ScreenCapture::findShownWindows())
            if (window.id == id)
                return window;

        return {};
    }

    bool waitUntilShown() const
    {
        return waitUntil ([this] { return findWindow().id != 0; }, dispatchAMoment);
    }

private:
    std::unique_ptr<QuilletProcessor> processor = makeQuillet();
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditor() };
};

class EditorWindowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (XInput::isAvailable()) << "xdotool cannot reach the display (Debian package xdotool)";
        HomeFolder::settingsFolder().deleteRecursively();
    }

    void TearDown() override
    {
        // Every window of a test goes with it, and the scale is the desktop's, not an editor's.
        dispatchPendingMessages();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        HomeFolder::settingsFolder().deleteRecursively();
    }

    /** The menu of `host`, opened with its settings button. */
    void openMenu (const HostedInProcess& host)
    {
        ASSERT_TRUE (host.waitUntilShown());
        ASSERT_TRUE (menu.openMenu (host.toScreen (settingsButton))) << "the menu did not open";
        ASSERT_TRUE (menu.getMainMenuRows().fitsWindow()) << menu.getMainMenu().area.toString();
    }

    /** Chooses an action of `host`'s menu and waits for the window it opens. */
    void openWindowFromMenu (const HostedInProcess& host, MenuRows::MainItem item)
    {
        openMenu (host);
        const auto before = ScreenCapture::findShownWindows();
        ASSERT_TRUE (MenuDriver::clickItem (menu.getMainMenuRows(), item));
        ASSERT_TRUE (menu.waitForNewWindow (before, opened)) << "no window opened";
    }

    /** After a window closed with a box or dialog open, a new editor still opens its menu, and it closes cleanly. */
    void expectAHealthyProcess()
    {
        HostedInProcess next ({ 0, 0 });
        openMenu (next);
        ASSERT_TRUE (XInput::click (next.toScreen ({ 560, 40 })));
        EXPECT_TRUE (menu.waitForPopups (0));
    }

    MenuDriver menu { dispatchAMoment };
    ShownWindows::Window opened;
};

//==============================================================================
TEST_F (EditorWindowsTest, ASizeChosenInOneEditorReachesEveryOpenEditor)
{
    HostedInProcess first ({ 0, 0 }), second ({ 0, 450 });
    ASSERT_TRUE (second.waitUntilShown());
    openMenu (first);

    MenuRows sizes ({}, {});
    ASSERT_TRUE (menu.openSubMenu (MenuRows::guiSize, numGuiSizes, sizes));
    ASSERT_TRUE (MenuDriver::clickItem (sizes, extraLarge));

    const auto bothExtraLarge = [&]
    {
        for (const auto* host : { &first, &second })
            if (host->findWindow().area.getWidth() != 1200 || host->findWindow().area.getHeight() != 644)
                return false;

        return true;
    };

    EXPECT_TRUE (waitUntil (bothExtraLarge, dispatchAMoment))
        << first.findWindow().area.toString() << ", " << second.findWindow().area.toString();

    // Each menu ticks its own choice: the other editor reads the file only when it opens again.
    EXPECT_EQ (first.getEditor().menu.getGuiSize(), Menu::idOf (Menu::ItemId::guiSizeXL));
    EXPECT_EQ (second.getEditor().menu.getGuiSize(), Menu::idOf (Menu::ItemId::guiSizeM));
    EXPECT_TRUE (HomeFolder::settingsFile().loadFileAsString().contains ("\"gui_size\": \"xl\""));
}

TEST_F (EditorWindowsTest, ClosingTheEditorTakesItsMenuAlongAndAClickWhereItWasDoesNothing)
{
    HostedInProcess host ({ 0, 0 });
    openMenu (host);

    MenuRows sizes ({}, {});
    ASSERT_TRUE (menu.openSubMenu (MenuRows::guiSize, numGuiSizes, sizes));
    const auto homeBefore = HomeFolder::listFiles();

    host.close();
    EXPECT_TRUE (menu.waitForPopups (0)) << "the menu outlived its editor";

    ASSERT_TRUE (MenuDriver::clickItem (sizes, extraLarge));
    menu.wait (quietMs);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
    EXPECT_EQ (HomeFolder::listFiles(), homeBefore);

    expectAHealthyProcess();
}

TEST_F (EditorWindowsTest, TheInformationBoxOutlivesItsEditorAndClosesWithoutActing)
{
    HostedInProcess host ({ 0, 0 });
    openWindowFromMenu (host, MenuRows::pluginInfo);
    host.close();

    // The box lives on its own; its button only closes it.
    menu.wait (quietMs);
    const auto* ok = findButton ("OK");
    ASSERT_NE (ok, nullptr) << "the box went with the editor";
    ASSERT_TRUE (XInput::click (screenCentreOf (*ok)));

    ShownWindows::List windows;
    EXPECT_TRUE (ShownWindows::waitFor ([this] (const auto& w) { return ! ShownWindows::contains (w, opened); },
                                        dispatchAMoment, windows)) << "the box did not close";

    expectAHealthyProcess();
}

TEST_F (EditorWindowsTest, ClosingTheEditorClosesTheSaveDialogAndNothingIsWritten)
{
    HostedInProcess host ({ 0, 0 });
    openWindowFromMenu (host, MenuRows::savePreset);

    auto* save = findButton ("Save");
    ASSERT_NE (save, nullptr) << "no dialog with a Save button";
    const auto savePosition = screenCentreOf (*save);
    const auto homeBefore = HomeFolder::listFiles();

    host.close();
    ShownWindows::List windows;
    EXPECT_TRUE (ShownWindows::waitFor ([this] (const auto& w) { return ! ShownWindows::contains (w, opened); },
                                        dispatchAMoment, windows)) << "the dialog outlived its editor";

    ASSERT_TRUE (XInput::click (savePosition));
    menu.wait (quietMs);
    EXPECT_EQ (HomeFolder::listFiles(), homeBefore);

    expectAHealthyProcess();
}

TEST_F (EditorWindowsTest, TheSaveDialogProposesNoNameAndWritesTheControlsToTheFileTyped)
{
    HostedInProcess host ({ 0, 0 });
    openWindowFromMenu (host, MenuRows::savePreset);

    auto* browser = findOnDesktop<juce::FileBrowserComponent> ([] (const auto&) { return true; });
    ASSERT_NE (browser, nullptr);
    auto* name = findComponent<juce::TextEditor> (*browser, [] (const juce::TextEditor& t) { return ! t.isReadOnly(); });
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->getText(), "");

    ASSERT_TRUE (XInput::click (screenCentreOf (*name)));
    ASSERT_TRUE (XInput::type ("groove.h"));
    ASSERT_TRUE (waitUntil ([name] { return name->getText() == "groove.h"; }, dispatchAMoment)) << name->getText();
    ASSERT_TRUE (XInput::click (screenCentreOf (*findButton ("Save"))));

    const auto file = browser->getRoot().getChildFile ("groove.h");
    EXPECT_TRUE (waitUntil ([&file] { return file.loadFileAsString() == defaultExport; }, dispatchAMoment))
        << file.getFullPathName() << ": " << file.loadFileAsString();
    file.deleteFile();
}

} // namespace
} // namespace TMB::test
