#pragma once

#include "ScreenCapture.h"
#include "WaitUntil.h"

#include <vector>

namespace TMB::test
{

/** The windows that the test's display shows, as ScreenCapture finds them, and waiting for a change of them. */
class ShownWindows
{
public:
    using Window = ScreenCapture::ShownWindow;
    using List = std::vector<Window>;

    /**
        Looks at the display's windows until `condition (windows)` holds, with
        `pause()` between two looks (a sleep, or the test's own message
        dispatch when its windows are JUCE's), or until a generous time has
        passed; true when it held. `windows` receives the last look.
    */
    template <typename Condition, typename Pause>
    static bool waitFor (Condition condition, Pause pause, List& windows, int timeoutMs = 10000)
    {
        return waitUntil ([&]
        {
            windows = ScreenCapture::findShownWindows();
            return condition (windows);
        }, pause, timeoutMs);
    }

    /** The pop-ups (menus) among `windows`. */
    static List popupsAmong (const List& windows);

    /** Whether `window` is among `windows`. */
    static bool contains (const List& windows, const Window& window);

    /** The windows of `windows` that are not in `before`. */
    static List newSince (const List& before, const List& windows);

    /** A sleep between two looks, for windows of another process. */
    static void sleep();
};

} // namespace TMB::test
