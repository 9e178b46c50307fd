#pragma once

#include "MenuRows.h"
#include "ShownWindows.h"
#include "XInput.h"

#include <functional>

namespace TMB::test
{

/**
    Works the settings menu as a user does, with real clicks, and watches the
    display for its windows: the main menu and a submenu are pop-ups.

    Between two looks at the display it runs `pause`: a sleep when the
    editor lives in another process, the test's own message dispatch when
    the windows are the test's.
*/
class MenuDriver
{
public:
    /**
        JUCE takes a release on a menu within 250 ms of its opening for the
        end of the click that opened it, and ignores it: a hand is never that
        quick, and the driver waits this long before it clicks in a menu.
    */
    static constexpr int menuSettleMs = 300;

    explicit MenuDriver (std::function<void()> pauseBetweenLooks);

    /** Waits until the display shows `count` pop-ups; false when it does not within `timeoutMs`. */
    bool waitForPopups (size_t count, int timeoutMs = 10000);

    /** Clicks at `position` (on the screen) with `button` and waits for the main menu; false when it did not open. */
    bool openMenu (juce::Point<int> position, XInput::Button button = XInput::Button::left);

    /** The rows of the main menu that openMenu() opened, at the editor's `scale`. */
    MenuRows getMainMenuRows (float scale = 1.0f) const;

    const ShownWindows::Window& getMainMenu() const noexcept;

    /** Clicks the main menu's item `item` and waits for its submenu of `numItems` items; false when it did not open. */
    bool openSubMenu (MenuRows::MainItem item, int numItems, MenuRows& subMenuRows);

    /**
        Waits until the display shows one window more than `before` that is
        not a pop-up (the information box, the file dialog) and gives it in
        `window`; false when none opens.
    */
    bool waitForNewWindow (const ShownWindows::List& before, ShownWindows::Window& window);

    /** Clicks item `index` of a menu's rows; false when the click could not be made. */
    static bool clickItem (const MenuRows& rows, int index);

    /** Lets `ms` pass, pausing as between two looks. */
    void wait (int ms);

    /** What the last look at the display found. */
    const ShownWindows::List& getWindows() const noexcept;

private:
    std::function<void()> pause;
    ShownWindows::List windows;
    ShownWindows::Window mainMenu;
};

} // namespace TMB::test
