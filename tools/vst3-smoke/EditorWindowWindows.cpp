#include "EditorWindow.h"

#include <windows.h>

namespace TMB
{

namespace
{
    constexpr const wchar_t* className = L"QuilletSmokeEditorWindow";
    constexpr int messageRounds = 20;

    void registerClassOnce()
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.lpszClassName = className;
        RegisterClassExW (&windowClass);
    }
}

EditorWindow::EditorWindow (int width, int height)
{
    registerClassOnce();
    handle = CreateWindowExW (0, className, L"Quillet", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                              nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);

    if (handle != nullptr)
        ShowWindow (static_cast<HWND> (handle), SW_SHOWNORMAL);
}

EditorWindow::~EditorWindow()
{
    if (handle != nullptr)
        DestroyWindow (static_cast<HWND> (handle));
}

bool EditorWindow::attach (Steinberg::IPlugView& view)
{
    attached = view.attached (handle, Steinberg::kPlatformTypeHWND) == Steinberg::kResultOk;
    dispatchPendingMessages();
    return attached && GetWindow (static_cast<HWND> (handle), GW_CHILD) != nullptr;
}

void EditorWindow::detach (Steinberg::IPlugView& view)
{
    if (attached)
        view.removed();

    attached = false;
    dispatchPendingMessages();
}

void EditorWindow::dispatchPendingMessages()
{
    // A bounded number of rounds: the editor posts its first repaints and
    // timer messages, and nothing here waits for a particular one.
    for (int round = 0; round < messageRounds; ++round)
    {
        MSG message;

        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }

        Sleep (10);
    }
}

} // namespace TMB
