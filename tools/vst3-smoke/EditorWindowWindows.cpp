/*
 * Creates a top-level Win32 window that a plug-in view can attach to, keeps its messages moving
 * and reads its pixels back. The constructor makes the one native handle that the other methods
 * work on, so callers check isOpen() first. Nothing is painted or handled unless
 * dispatchMessages() runs, so it belongs between attaching or resizing a view and calling
 * capture().
 */
#include "EditorWindow.h"

#include <windows.h>

#include <chrono>

namespace TMB
{

namespace
{
    constexpr const wchar_t* className = L"QuilletSmokeEditorWindow";
    constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
    constexpr DWORD pollMilliseconds = 10;

    // The class must exist before CreateWindowExW names it. A second registration under the same
    // name fails and leaves the first in place, so the result is not needed.
    void registerClassOnce()
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.lpszClassName = className;
        RegisterClassExW (&windowClass);
    }

    /** The outer size of a window whose client area is width x height. */
    SIZE outerSizeFor (int width, int height)
    {
        RECT area { 0, 0, width, height };
        // Grows the rectangle outwards by the frame and the title bar, so left and top turn
        // negative and the size has to be taken as a difference. With borders of 8 and a caption
        // of 31, a 400 x 300 client area becomes (-8, -31, 408, 308), which is 416 x 339. FALSE
        // means no menu bar.
        AdjustWindowRectEx (&area, windowStyle, FALSE, 0);
        return { area.right - area.left, area.bottom - area.top };
    }
}

struct EditorWindow::Native
{
    HWND window = nullptr;
};

const char* EditorWindow::getPlatformType() noexcept
{
    return Steinberg::kPlatformTypeHWND;
}

EditorWindow::EditorWindow (int width, int height)
    : native (std::make_unique<Native>())
{
    registerClassOnce();
    const auto outer = outerSizeFor (width, height);
    native->window = CreateWindowExW (0, className, L"Quillet", windowStyle,
                                      CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy,
                                      nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);

    if (native->window != nullptr)
        ShowWindow (native->window, SW_SHOWNORMAL);
}

EditorWindow::~EditorWindow()
{
    // Destroying the window also destroys its child windows.
    if (native->window != nullptr)
        DestroyWindow (native->window);
}

bool EditorWindow::isOpen() const noexcept
{
    return native->window != nullptr;
}

void* EditorWindow::getParent() const noexcept
{
    // The HWND itself, matching the platform type that getPlatformType() announces.
    return native->window;
}

void EditorWindow::resize (int width, int height)
{
    const auto outer = outerSizeFor (width, height);
    // SWP_NOMOVE makes the call ignore the 0, 0 position, and the other flags keep the stacking
    // order and the focus as they are.
    SetWindowPos (native->window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool EditorWindow::hasChildWindow() const
{
    return GetWindow (native->window, GW_CHILD) != nullptr;
}

void EditorWindow::dispatchMessages (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    // The test comes last, so even 0 milliseconds drains the queue once.
    do
    {
        MSG message;

        // The null window filter takes messages for every window of this thread, so those the
        // plug-in creates on it are served too.
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }

        Sleep (pollMilliseconds);
    }
    while (std::chrono::steady_clock::now() < end);
}

Picture EditorWindow::capture() const
{
    RECT client {};

    if (native->window == nullptr || ! GetClientRect (native->window, &client))
        return {};

    const auto width = static_cast<int> (client.right - client.left);
    const auto height = static_cast<int> (client.bottom - client.top);

    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (format.bmiHeader);
    format.bmiHeader.biWidth = width;
    // A positive height would store the bottom row first.
    format.bmiHeader.biHeight = -height; // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    const auto windowContext = GetDC (native->window);
    const auto bitmap = CreateDIBSection (windowContext, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const auto memoryContext = CreateCompatibleDC (windowContext);
    Picture picture;

    if (bitmap != nullptr && memoryContext != nullptr)
    {
        const auto previous = SelectObject (memoryContext, bitmap);

        // The window's client area as it shows on screen, the view's child
        // window included.
        if (BitBlt (memoryContext, 0, 0, width, height, windowContext, 0, 0, SRCCOPY))
        {
            // GDI may batch drawing calls, so the blit has to be finished before the bitmap's
            // memory is read directly.
            GdiFlush();
            picture = Picture (width, height);
            const auto* pixels = static_cast<const DWORD*> (bits);

            // Rows of 32-bit pixels need no padding, so y * width + x finds a pixel. Each DWORD
            // holds blue in its lowest byte, which reads as 0xRRGGBB, and setPixel() drops the
            // unused top byte.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    picture.setPixel (x, y, pixels[y * width + x]);
        }

        // A bitmap cannot be deleted while it is selected into a device context, so the earlier
        // one goes back first.
        SelectObject (memoryContext, previous);
    }

    if (memoryContext != nullptr)
        DeleteDC (memoryContext);

    if (bitmap != nullptr)
        DeleteObject (bitmap);

    ReleaseDC (native->window, windowContext);
    return picture;
}

} // namespace TMB
