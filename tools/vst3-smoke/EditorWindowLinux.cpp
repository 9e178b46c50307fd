/*
 * Implements the window with plain Xlib: it opens a connection, maps a black window for the view
 * to embed itself in, keeps events moving and reads the pixels back. A window ID of 0 marks a
 * window that could not be made, which isOpen() reports and capture() answers with an empty
 * picture. attach(), captureSteady() and detach() are built on these methods and depend on
 * dispatchMessages() to give the view time to work.
 */
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>

namespace TMB
{

namespace
{
    constexpr int pollMilliseconds = 10;

    /**
        JUCE installs X error handlers only in a standalone application, and
        raises some errors under a bare X server, where Xlib's default
        handler would end the process. A host keeps going, as this one does.
    */
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }

    /** One 8-bit channel of an X pixel, from the visual's mask for it. */
    std::uint32_t channelOf (unsigned long pixel, unsigned long mask) noexcept
    {
        // Without a mask the loop below would never end and the division would be by zero.
        if (mask == 0)
            return 0;

        int shift = 0;

        while (((mask >> shift) & 1) == 0)
            ++shift;

        // Scales the channel's full range to 0..255. For the mask 0xf800 the shift is 11 and the
        // maximum 31, so 31 gives 255 and 16 gives 131.
        const auto maximum = mask >> shift;
        return static_cast<std::uint32_t> (((pixel & mask) >> shift) * 255 / maximum);
    }
}

struct EditorWindow::Native
{
    Display* display = nullptr;
    ::Window window = 0;
};

const char* EditorWindow::getPlatformType() noexcept
{
    return Steinberg::kPlatformTypeX11EmbedWindowID;
}

EditorWindow::EditorWindow (int width, int height)
    : native (std::make_unique<Native>())
{
    // The handler applies to the whole process, not to one connection. With it, a failed request
    // shows up here as a zero or null result.
    XSetErrorHandler (ignoreError);
    native->display = XOpenDisplay (nullptr);

    // The display may be open although no window is made; the destructor closes it in that case
    // too.
    if (native->display == nullptr || width <= 0 || height <= 0)
        return;

    const auto screen = DefaultScreen (native->display);
    native->window = XCreateSimpleWindow (native->display, RootWindow (native->display, screen), 0, 0,
                                          static_cast<unsigned int> (width), static_cast<unsigned int> (height), 0,
                                          BlackPixel (native->display, screen), BlackPixel (native->display, screen));
    XStoreName (native->display, native->window, "Quillet");
    XMapWindow (native->display, native->window);
    // Waits until the server has handled the requests, so that the window exists before its ID is
    // used over another connection.
    XSync (native->display, False);
}

EditorWindow::~EditorWindow()
{
    if (native->display == nullptr)
        return;

    // The window must go while its connection is still open.
    if (native->window != 0)
        XDestroyWindow (native->display, native->window);

    XCloseDisplay (native->display);
}

bool EditorWindow::isOpen() const noexcept
{
    return native->window != 0;
}

void* EditorWindow::getParent() const noexcept
{
    // An X window is named by a number, which travels in the pointer argument by value; it must
    // not be dereferenced.
    return reinterpret_cast<void*> (static_cast<std::uintptr_t> (native->window));
}

void EditorWindow::resize (int width, int height)
{
    if (width > 0 && height > 0)
    {
        XResizeWindow (native->display, native->window, static_cast<unsigned int> (width), static_cast<unsigned int> (height));
        XSync (native->display, False);
    }
}

bool EditorWindow::hasChildWindow() const
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (native->display, native->window, &root, &parent, &children, &numChildren) == 0)
        return false;

    // Xlib allocates the list, which is not needed, as the count alone answers the question.
    if (children != nullptr)
        XFree (children);

    return numChildren > 0;
}

void EditorWindow::dispatchMessages (int milliseconds)
{
    if (native->display == nullptr)
        return;

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    // Makes at least one pass, even for 0 ms. The time is checked only between passes, so a slow
    // handler can make the call last longer.
    do
    {
        // The window's own events need no answer; they are only taken off
        // the queue.
        while (XPending (native->display) > 0)
        {
            // XNextEvent() blocks on an empty queue, hence the XPending() test before it.
            XEvent event;
            XNextEvent (native->display, &event);
        }

        // Gives the handlers a Linux view registers with the frame's run loop their turn; without
        // it the view would not react.
        frame.runOnce (pollMilliseconds);
    }
    while (std::chrono::steady_clock::now() < end);
}

Picture EditorWindow::capture() const
{
    if (native->window == 0)
        return {};

    XWindowAttributes attributes {};

    // XGetImage() fails with an X error on a window that is not viewable. The size is asked for
    // each time because the view may have had the window resized.
    if (XGetWindowAttributes (native->display, native->window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    // What the window shows on screen, the view's embedded window included.
    auto* image = XGetImage (native->display, native->window, 0, 0,
                             static_cast<unsigned int> (attributes.width), static_cast<unsigned int> (attributes.height),
                             AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    Picture picture (attributes.width, attributes.height);

    for (int y = 0; y < attributes.height; ++y)
    {
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            // Packs the channels as 0xRRGGBB, whatever the visual's own layout.
            picture.setPixel (x, y, channelOf (pixel, image->red_mask) << 16
                                        | channelOf (pixel, image->green_mask) << 8
                                        | channelOf (pixel, image->blue_mask));
        }
    }

    // Frees the pixel data along with the image.
    XDestroyImage (image);
    return picture;
}

} // namespace TMB
