#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace TMB::test
{

/**
    Where the items of one window of the settings menu lie on the screen.

    JUCE lays a pop-up menu out as a column of rows inside a border of
    2 pixels: an item is 1.3 times the menu font's height (16 pixels in the
    editor's look, so 21), a separator 10; all of it scales with the GUI
    size. fitsWindow() tells whether the window is as tall as that makes it,
    so a change of the layout fails a test plainly instead of clicking the
    wrong item.
*/
class MenuRows
{
public:
    enum class Row
    {
        item,
        separator
    };

    /** The main menu's items, top to bottom. */
    enum MainItem
    {
        knobMode,
        knobSensitivity,
        guiSize,
        checkForUpdates,
        openManual,
        about,
        pluginInfo,
        savePreset
    };

    /** The main menu: three submenus, a separator, three actions, a separator, two actions. */
    static std::vector<Row> mainMenu();

    /** A submenu of `numItems` items. */
    static std::vector<Row> subMenu (int numItems);

    MenuRows (juce::Rectangle<int> windowArea, std::vector<Row> rows, float scale = 1.0f);

    bool fitsWindow() const;

    /** The centre of item `index` (counting items only, from 0) on the screen. */
    juce::Point<int> centreOfItem (int index) const;

private:
    static constexpr int border = 2;
    static constexpr int itemHeight = 21;
    static constexpr int separatorHeight = 10;

    static int heightOf (Row row) noexcept;

    juce::Rectangle<int> area;
    std::vector<Row> rows;
    float scale;
};

} // namespace TMB::test
