#pragma once

#include <pluginterfaces/gui/iplugview.h>

namespace TMB
{

/**
    A plain top-level Windows window that a plug-in view is attached to, as a
    host's plug-in window is. Needs a desktop, which wine provides on an X
    display.
*/
class EditorWindow
{
public:
    EditorWindow (int width, int height);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    bool isOpen() const noexcept { return handle != nullptr; }

    /** Attaches the view, lets the window handle its first messages and reports whether the view made a child window. */
    bool attach (Steinberg::IPlugView& view);

    /** Detaches the view again. */
    void detach (Steinberg::IPlugView& view);

private:
    void dispatchPendingMessages();

    void* handle = nullptr;
    bool attached = false;
};

} // namespace TMB
