#include "EditorWindow.h"

#include <utility>

namespace TMB
{

namespace
{
    // Long enough for the editor's first layout, paint and timer ticks;
    // nothing here waits for a particular message.
    constexpr int firstMessagesMilliseconds = 500;
    constexpr int lastMessagesMilliseconds = 200;
    constexpr int steadyStepMilliseconds = 100;
}

bool EditorWindow::attach (Steinberg::IPlugView& view)
{
    frame.onResize = [this] (int width, int height) { resize (width, height); };
    view.setFrame (&frame);
    attached = view.attached (getParent(), getPlatformType()) == Steinberg::kResultOk;
    dispatchMessages (firstMessagesMilliseconds);
    return attached && hasChildWindow();
}

Picture EditorWindow::captureSteady (int timeoutMilliseconds)
{
    auto picture = capture();

    for (int waited = 0; waited < timeoutMilliseconds; waited += steadyStepMilliseconds)
    {
        dispatchMessages (steadyStepMilliseconds);
        auto next = capture();
        const auto isSteady = next.countColours() > 1 && next.countDifferences (picture, {}) == 0;
        picture = std::move (next);

        if (isSteady)
            break;
    }

    return picture;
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
