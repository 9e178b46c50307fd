/*
 * Copies screen pixels and lists top-level windows through Xlib, and compares the resulting
 * images. No state is kept between calls: each display function gets its own connection and gives
 * up with an empty result, or false, when there is none. samePixels() and isUniform() work on JUCE
 * images alone and need no display.
 */
#include "ScreenCapture.h"

// Xlib's macros (None, Status, Bool...) must not reach JUCE's headers, so it comes last.
#include "XConnection.h"

#include <X11/Xutil.h>

#include <memory>

namespace TMB
{

namespace
{
    // XDestroyImage frees the pixel data along with the structure; XFree would release only the
    // structure.
    struct ImageDestroyer
    {
        void operator() (XImage* image) const noexcept { XDestroyImage (image); }
    };

    /** Where a mask's lowest set bit lies and how many bits it has. */
    struct Channel
    {
        // For the mask 0xFF00 the first loop counts a shift of 8 and the second 8 bits. Testing
        // for zero keeps an empty mask from looping forever and leaves bits at 0.
        explicit Channel (unsigned long mask) noexcept
        {
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }

            while ((mask & 1) != 0)
            {
                mask >>= 1;
                ++bits;
            }
        }

        // Stretches a channel of any width to 0..255: with 5 bits, 31 gives 255 and 16 gives 131.
        // An empty mask returns early, as its maximum of 0 would be a divisor.
        juce::uint8 read (unsigned long pixel) const noexcept
        {
            if (bits == 0)
                return 0;

            const auto maximum = (1ul << bits) - 1;
            return (juce::uint8) (((pixel >> shift) & maximum) * 255 / maximum);
        }

        int shift = 0;
        int bits = 0;
    };
}

bool ScreenCapture::isDisplayAvailable()
{
    return openXConnection() != nullptr;
}

juce::Image ScreenCapture::grab (juce::Rectangle<int> area)
{
    const auto display = openXConnection();

    if (display == nullptr)
        return {};

    const auto screen = DefaultScreen (display.get());
    const juce::Rectangle<int> screenArea (DisplayWidth (display.get(), screen), DisplayHeight (display.get(), screen));

    // Reading outside the root window is an X error, which ends the process.
    const auto visible = area.getIntersection (screenArea);

    if (visible.isEmpty())
        return {};

    const std::unique_ptr<XImage, ImageDestroyer> pixels (
        XGetImage (display.get(), RootWindow (display.get(), screen), visible.getX(), visible.getY(),
                   (unsigned int) visible.getWidth(), (unsigned int) visible.getHeight(), AllPlanes, ZPixmap));

    if (pixels == nullptr)
        return {};

    const Channel red (pixels->red_mask), green (pixels->green_mask), blue (pixels->blue_mask);
    // Left uncleared because the loops set every pixel. Its origin is the visible part's corner:
    // an area 100 wide starting at x = -10 gives an image 90 wide.
    juce::Image image (juce::Image::RGB, visible.getWidth(), visible.getHeight(), false);

    for (int y = 0; y < visible.getHeight(); ++y)
    {
        for (int x = 0; x < visible.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (pixels.get(), x, y);
            image.setPixelAt (x, y, juce::Colour (red.read (pixel), green.read (pixel), blue.read (pixel)));
        }
    }

    return image;
}

std::vector<ScreenCapture::ShownWindow> ScreenCapture::findShownWindows()
{
    const auto display = openXConnection();

    if (display == nullptr)
        return {};

    // Keeps other clients from closing a window between the listing and the query for its
    // attributes, which would raise an X error.
    const ScopedServerGrab grab (display.get());
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    if (! XQueryTree (display.get(), DefaultRootWindow (display.get()), &root, &parent, &children, &numChildren))
        return {};

    // Xlib allocates the list and the caller frees it; unique_ptr skips the call when the pointer
    // is null.
    const std::unique_ptr<Window, decltype (&XFree)> ownedChildren (children, XFree);
    std::vector<ShownWindow> windows;

    for (unsigned int i = 0; i < numChildren; ++i)
    {
        XWindowAttributes attributes {};

        // The tree also lists unmapped windows, which are not on the screen.
        if (! XGetWindowAttributes (display.get(), children[i], &attributes) || attributes.map_state != IsViewable)
            continue;

        // The position is relative to the parent, here the root window, so it needs no
        // translation.
        windows.push_back ({ children[i],
                             { attributes.x, attributes.y, attributes.width, attributes.height },
                             attributes.override_redirect != 0 });
    }

    return windows;
}

bool ScreenCapture::samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// An invalid image counts as uniform, so a failed grab() gets the same answer as a blank one.
bool ScreenCapture::isUniform (const juce::Image& image)
{
    if (! image.isValid())
        return true;

    const auto first = image.getPixelAt (0, 0);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != first)
                return false;

    return true;
}

} // namespace TMB
