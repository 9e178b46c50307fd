#include "SyntheticClick.h"

// Xlib's macros (None, Status, Bool...) must not reach JUCE's headers, so it comes last.
#include "XConnection.h"

#include <X11/Xatom.h>

namespace TMB
{

namespace
{
    /**
        The server's clock now: the time stamp of the notification for a
        property change on a window of our own. Real input carries the
        server's time, and toolkits measure clicks with it.
    */
    Time serverTime (Display* display, Window root)
    {
        const auto window = XCreateSimpleWindow (display, root, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput (display, window, PropertyChangeMask);

        const unsigned char nothing = 0;
        XChangeProperty (display, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, &nothing, 0);

        XEvent event {};
        XWindowEvent (display, window, PropertyChangeMask, &event);
        XDestroyWindow (display, window);
        return event.xproperty.time;
    }

    /** The innermost mapped window at `position` of the root window, and the position in it. */
    Window windowAt (Display* display, Window root, juce::Point<int> position, int& x, int& y)
    {
        auto window = root;
        x = position.x;
        y = position.y;

        for (;;)
        {
            Window child = 0;

            if (! XTranslateCoordinates (display, root, window, position.x, position.y, &x, &y, &child) || child == 0)
                return window;

            window = child;
        }
    }

    void sendButtonEvent (Display* display, Window root, Window window, juce::Point<int> position, int x, int y,
                          Time time, bool press)
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = press ? ButtonPress : ButtonRelease;
        button.display = display;
        button.window = window;
        button.root = root;
        button.time = time;
        button.x = x;
        button.y = y;
        button.x_root = position.x;
        button.y_root = position.y;
        button.state = press ? 0u : (unsigned int) Button1Mask;
        button.button = Button1;
        button.same_screen = True;

        XSendEvent (display, window, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
    }
}

bool SyntheticClick::send (juce::Point<int> position)
{
    const auto display = openXConnection();

    if (display == nullptr)
        return false;

    const auto root = DefaultRootWindow (display.get());
    const ScopedServerGrab grab (display.get());
    XWarpPointer (display.get(), 0, root, 0, 0, 0, 0, position.x, position.y);
    XSync (display.get(), False);

    int x = 0, y = 0;
    const auto window = windowAt (display.get(), root, position, x, y);
    const auto time = serverTime (display.get(), root);

    sendButtonEvent (display.get(), root, window, position, x, y, time, true);
    sendButtonEvent (display.get(), root, window, position, x, y, time, false);
    XSync (display.get(), False);
    return true;
}

} // namespace TMB
