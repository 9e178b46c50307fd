/*
 * Makes window manager requests over an X connection opened for each call. Both functions end with
 * XSync(), so the server has handled the requests by the time they return.
 */
#include "WindowCloser.h"

// Xlib's macros must not reach JUCE's headers, so it comes last.
#include "XConnection.h"

namespace TMB::test
{

namespace
{
    constexpr const char* protocolsName = "WM_PROTOCOLS";
    constexpr const char* deleteWindowName = "WM_DELETE_WINDOW";
}

bool WindowCloser::defineAtoms()
{
    const auto display = openXConnection();

    if (display == nullptr)
        return false;

    // False for only_if_exists makes the server create a missing atom instead of returning None.
    XInternAtom (display.get(), protocolsName, False);
    XInternAtom (display.get(), deleteWindowName, False);
    XSync (display.get(), False);
    return true;
}

bool WindowCloser::requestClose (unsigned long window)
{
    const auto display = openXConnection();

    if (display == nullptr)
        return false;

    XEvent event {};
    auto& message = event.xclient;
    message.type = ClientMessage;
    message.window = window;
    message.message_type = XInternAtom (display.get(), protocolsName, False);
    // Format 32 means that the data travels as the longs of `data.l`: the protocol first, then the
    // time stamp.
    message.format = 32;
    message.data.l[0] = (long) XInternAtom (display.get(), deleteWindowName, False);
    message.data.l[1] = CurrentTime;

    // With an empty event mask the event goes to the client that created the window, whatever
    // events it selected.
    XSendEvent (display.get(), window, False, NoEventMask, &event);
    XSync (display.get(), False);
    return true;
}

} // namespace TMB::test
