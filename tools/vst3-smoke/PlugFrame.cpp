/*
 * Answers a plug-in view's resize requests and, outside Windows, keeps the lists of descriptors
 * and timers that the plug-in registers. Registering merely appends to those lists; handlers run
 * inside runOnce(), so the host has to call it repeatedly for the plug-in's events to be served.
 * The lists have no lock, so registration and runOnce() must stay on one thread.
 */
#include "PlugFrame.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#if ! defined (_WIN32)
 #include <poll.h>
#endif

namespace TMB
{

namespace
{
    using namespace Steinberg;

    bool sameId (const TUID iid, const FUID& id) noexcept
    {
        return std::memcmp (iid, id.toTUID(), sizeof (TUID)) == 0;
    }

   #if ! defined (_WIN32)
    // A steady clock, so a change of the system time neither delays timers nor fires them early.
    int64 nowInMilliseconds()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
    }
   #endif
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    if (onResize)
        onResize (newSize->getWidth(), newSize->getHeight());

    // A host confirms the new size to the view once its window has it.
    view->onSize (newSize);
    return kResultTrue;
}

tresult PLUGIN_API PlugFrame::queryInterface (const TUID iid, void** object)
{
    if (sameId (iid, IPlugFrame::iid) || sameId (iid, FUnknown::iid))
    {
        addRef();
        *object = static_cast<IPlugFrame*> (this);
        return kResultOk;
    }

   #if ! defined (_WIN32)
    if (sameId (iid, Linux::IRunLoop::iid))
    {
        addRef();
        *object = static_cast<Linux::IRunLoop*> (this);
        return kResultOk;
    }
   #endif

    *object = nullptr;
    return kNoInterface;
}

#if ! defined (_WIN32)

tresult PLUGIN_API PlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;

    watches.push_back ({ handler, fd });
    return kResultTrue;
}

// Removes all entries of the handler, whatever their descriptor, and also succeeds when there are
// none.
tresult PLUGIN_API PlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    watches.erase (std::remove_if (watches.begin(), watches.end(), [handler] (const Watch& w) { return w.handler == handler; }),
                   watches.end());
    return kResultTrue;
}

tresult PLUGIN_API PlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval would be due again on each pass of runOnce().
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    timers.push_back ({ handler, milliseconds, nowInMilliseconds() + static_cast<int64> (milliseconds) });
    return kResultTrue;
}

tresult PLUGIN_API PlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }),
                  timers.end());
    return kResultTrue;
}

void PlugFrame::runOnce (int timeoutMilliseconds)
{
    std::vector<pollfd> descriptors;

    for (const auto& watch : watches)
        descriptors.push_back ({ watch.fd, POLLIN, 0 });

    // With no descriptors this is a plain sleep. The wait ignores the timers, so one may fire late
    // by up to the timeout.
    poll (descriptors.data(), static_cast<nfds_t> (descriptors.size()), timeoutMilliseconds);

    // A handler may register or unregister others, so each ready one is
    // looked up again before it is called.
    for (const auto& descriptor : descriptors)
    {
        if ((descriptor.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;

        const auto watch = std::find_if (watches.begin(), watches.end(),
                                         [&descriptor] (const Watch& w) { return w.fd == descriptor.fd; });

        if (watch != watches.end())
            watch->handler->onFDIsSet (descriptor.fd);
    }

    const auto now = nowInMilliseconds();
    // Due handlers are collected first, because onTimer() may register or unregister timers and so
    // invalidate an iterator into the list.
    std::vector<Linux::ITimerHandler*> dueTimers;

    for (auto& timer : timers)
    {
        if (timer.due <= now)
        {
            dueTimers.push_back (timer.handler);
            // Counts from now, not from the missed time, so late ticks are not made up: a 10 ms
            // timer due at 100 and served at 135 fires once and is next due at 145.
            timer.due = now + static_cast<int64> (timer.interval);
        }
    }

    // An earlier handler may have unregistered this one; the pointer is compared with the list
    // before it is used.
    for (auto* handler : dueTimers)
        if (std::any_of (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }))
            handler->onTimer();
}

#endif

} // namespace TMB
