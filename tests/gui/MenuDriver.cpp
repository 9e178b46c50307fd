/*
 * Opens menus with real clicks and learns the outcome by looking at the display until the expected
 * windows are there. Each look is stored in `windows`, and openMenu() keeps the main menu's window
 * in `mainMenu`. openSubMenu() depends on that, so openMenu() has to succeed first.
 */
#include "MenuDriver.h"

namespace TMB::test
{

MenuDriver::MenuDriver (std::function<void()> pauseBetweenLooks)
    : pause (std::move (pauseBetweenLooks))
{
}

bool MenuDriver::waitForPopups (size_t count, int timeoutMs)
{
    return ShownWindows::waitFor ([count] (const auto& w) { return ShownWindows::popupsAmong (w).size() == count; },
                                  pause, windows, timeoutMs);
}

bool MenuDriver::openMenu (juce::Point<int> position, XInput::Button button)
{
    if (! XInput::click (position, button) || ! waitForPopups (1))
        return false;

    mainMenu = ShownWindows::popupsAmong (windows).front();
    wait (menuSettleMs);
    return true;
}

MenuRows MenuDriver::getMainMenuRows (float scale) const
{
    return { mainMenu.area, MenuRows::mainMenu(), scale };
}

const ShownWindows::Window& MenuDriver::getMainMenu() const noexcept
{
    return mainMenu;
}

bool MenuDriver::openSubMenu (MenuRows::MainItem item, int numItems, MenuRows& subMenuRows)
{
    if (! clickItem (getMainMenuRows(), item) || ! waitForPopups (2))
        return false;

    // Two pop-ups are showing; leaving out the main menu that openMenu() stored gives the submenu,
    // whatever order the display lists them in.
    const auto subMenu = ShownWindows::newSince ({ mainMenu }, ShownWindows::popupsAmong (windows));

    if (subMenu.size() != 1)
        return false;

    subMenuRows = MenuRows (subMenu.front().area, MenuRows::subMenu (numItems));
    wait (menuSettleMs);
    return true;
}

bool MenuDriver::waitForNewWindow (const ShownWindows::List& before, ShownWindows::Window& window)
{
    const auto opened = ShownWindows::waitFor ([&before] (const auto& w)
    {
        const auto added = ShownWindows::newSince (before, w);
        return added.size() == 1 && ! added.front().isPopup;
    }, pause, windows);

    // `windows` still holds the look that met the condition, so exactly one added window is there
    // to take.
    if (opened)
        window = ShownWindows::newSince (before, windows).front();

    return opened;
}

bool MenuDriver::clickItem (const MenuRows& rows, int index)
{
    return XInput::click (rows.centreOfItem (index));
}

void MenuDriver::wait (int ms)
{
    // The condition never holds, so the time runs out in full while `pause` keeps being called
    // between checks.
    waitUntil ([] { return false; }, pause, ms);
}

const ShownWindows::List& MenuDriver::getWindows() const noexcept
{
    return windows;
}

} // namespace TMB::test
