#pragma once

#include "Picture.h"
#include "PlugFrame.h"

#include <pluginterfaces/gui/iplugview.h>

#include <memory>

namespace TMB
{

/**
    A plain top-level window that a plug-in view is attached to, as a host's
    plug-in window is: a Windows window (wine provides the desktop on an X
    display) or an X11 window on Linux. Its client area has the size it was
    made with, and the host's frame resizes it when the view asks.
*/
class EditorWindow
{
public:
    /** The VST3 platform type of this window, for IPlugView::attached(). */
    static const char* getPlatformType() noexcept;

    EditorWindow (int width, int height);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    bool isOpen() const noexcept;

    /** Hands the view the frame, attaches it, lets the window handle its first messages and reports whether the view made a child window. */
    bool attach (Steinberg::IPlugView& view);

    /** Handles the window's and the plug-in's messages for about this long, as a host's message loop does. */
    void dispatchMessages (int milliseconds);

    /** The pixels of the client area as the window shows them now; empty when they cannot be read. */
    Picture capture() const;

    /** Handles messages until two pictures taken a moment apart are the same and not of one colour, for at most `timeoutMilliseconds`; returns the last picture. */
    Picture captureSteady (int timeoutMilliseconds);

    /** Detaches the view and takes the frame back. */
    void detach (Steinberg::IPlugView& view);

private:
    void* getParent() const noexcept;
    void resize (int width, int height);
    bool hasChildWindow() const;

    struct Native;
    std::unique_ptr<Native> native;
    PlugFrame frame;
    bool attached = false;
};

} // namespace TMB
