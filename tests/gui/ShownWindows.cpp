/*
 * Filters lists of windows, so that a test can compare a look taken before an action with one
 * taken after it and find what appeared. The results are new lists in the input's order.
 */
#include "ShownWindows.h"

#include <algorithm>

namespace TMB::test
{

ShownWindows::List ShownWindows::popupsAmong (const List& windows)
{
    List popups;
    std::copy_if (windows.begin(), windows.end(), std::back_inserter (popups), [] (const auto& w) { return w.isPopup; });
    return popups;
}

bool ShownWindows::contains (const List& windows, const Window& window)
{
    // Only the id counts, so a window that differs in anything else between two looks is still the
    // same one.
    return std::any_of (windows.begin(), windows.end(), [&window] (const auto& w) { return w.id == window.id; });
}

ShownWindows::List ShownWindows::newSince (const List& before, const List& windows)
{
    List added;
    std::copy_if (windows.begin(), windows.end(), std::back_inserter (added),
                  [&before] (const auto& w) { return ! contains (before, w); });
    return added;
}

void ShownWindows::sleep()
{
    constexpr int pollMs = 20;
    juce::Thread::sleep (pollMs);
}

} // namespace TMB::test
