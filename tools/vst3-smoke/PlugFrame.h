#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <functional>
#include <vector>

namespace TMB
{

/**
    The host side of a plug-in view: the frame that the view asks to resize
    its window and, on Linux, the run loop through which the plug-in's file
    descriptors and timers are served on the host's thread, as a Linux host
    does for every view it shows.

    The host owns the frame and keeps it alive while a view uses it, so
    release() never deletes.
*/
class PlugFrame final : public Steinberg::IPlugFrame
                     #if ! defined (_WIN32)
                      , public Steinberg::Linux::IRunLoop
                     #endif
{
public:
    PlugFrame() = default;
    virtual ~PlugFrame() = default;

    PlugFrame (const PlugFrame&) = delete;
    PlugFrame& operator= (const PlugFrame&) = delete;

    /** Resizes the host's window when the view asks for another size. */
    std::function<void (int width, int height)> onResize;

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

   #if ! defined (_WIN32)
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    /** Waits at most `timeoutMilliseconds` for a registered descriptor to become readable, then calls the handlers of the ready descriptors and of the timers that are due. */
    void runOnce (int timeoutMilliseconds);
   #endif

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override   { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override  { return --references; }

private:
   #if ! defined (_WIN32)
    struct Watch
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        Steinberg::Linux::TimerInterval interval;
        Steinberg::int64 due;
    };

    std::vector<Watch> watches;
    std::vector<Timer> timers;
   #endif

    std::atomic<Steinberg::uint32> references { 0 };
};

} // namespace TMB
