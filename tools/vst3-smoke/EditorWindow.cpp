#include "EditorWindow.h"

namespace TMB
{

namespace
{
    // Long enough for the editor's first layout, paint and timer ticks;
    // nothing here waits for a particular message.
    constexpr int firstMessagesMilliseconds = 500;
    constexpr int lastMessagesMilliseconds = 200;
}

bool EditorWindow::attach (Steinberg::IPlugView& view)
{
    frame.onResize = [this] (int width, int height) { resize (width, height); };
    view.setFrame (&frame);
    attached = view.attached (getParent(), getPlatformType()) == Steinberg::kResultOk;
    dispatchMessages (firstMessagesMilliseconds);
    return attached && hasChildWindow();
}

void EditorWindow::detach (Steinberg::IPlugView& view)
{
    // The view still needs the frame while it is removed: a Linux view takes
    // its handlers off the frame's run loop there.
    if (attached)
        view.removed();

    view.setFrame (nullptr);
    frame.onResize = nullptr;
    attached = false;
    dispatchMessages (lastMessagesMilliseconds);
}

} // namespace TMB
