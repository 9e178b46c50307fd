/*
 * Rebuilds a pop-up menu's vertical layout from a list of row kinds, so that a test can turn an
 * item's index into a point to click. Heights are summed unscaled and scaled once at the end, so
 * rounding doesn't build up from row to row.
 */
#include "MenuRows.h"

#include <cmath>

namespace TMB::test
{

std::vector<MenuRows::Row> MenuRows::mainMenu()
{
    return { Row::item, Row::item, Row::item, Row::separator, Row::item, Row::item, Row::item, Row::separator,
             Row::item, Row::item };
}

std::vector<MenuRows::Row> MenuRows::subMenu (int numItems)
{
    return std::vector<Row> ((size_t) numItems, Row::item);
}

MenuRows::MenuRows (juce::Rectangle<int> windowArea, std::vector<Row> rowsToUse, float scaleToUse)
    : area (windowArea), rows (std::move (rowsToUse)), scale (scaleToUse)
{
}

int MenuRows::heightOf (Row row) noexcept
{
    return row == Row::item ? itemHeight : separatorHeight;
}

bool MenuRows::fitsWindow() const
{
    auto height = 2 * border;

    for (const auto row : rows)
        height += heightOf (row);

    // The window's size is rounded to whole pixels once the menu is scaled.
    return std::abs ((float) height * scale - (float) area.getHeight()) <= 1.0f;
}

juce::Point<int> MenuRows::centreOfItem (int index) const
{
    auto top = border;

    for (const auto row : rows)
    {
        // Separators leave `index` alone, since && stops before the decrement. Item 3 of
        // mainMenu() has top = 2 + 3 * 21 + 10 = 75, so at scale 1 its centre lies 85 pixels below
        // the window's top.
        if (row == Row::item && index-- == 0)
            return { area.getCentreX(), area.getY() + juce::roundToInt ((float) (top + itemHeight / 2) * scale) };

        top += heightOf (row);
    }

    return area.getCentre();
}

} // namespace TMB::test
