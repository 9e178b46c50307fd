#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>
#include <cstring>

namespace TMB
{

/**
    The reference counting and interface look-up of an object that the host
    owns and lends to the plug-in (streams, queues, the host context).

    The host keeps such objects alive for as long as the plug-in may use
    them, so release() never deletes; the count only tells whether the
    plug-in let go of what it took.
*/
template <typename Interface>
class HostUnknown : public Interface
{
public:
    virtual ~HostUnknown() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (sameId (iid, Interface::iid) || sameId (iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override   { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override  { return --references; }

    /** References the plug-in still holds. */
    int getReferenceCount() const noexcept           { return static_cast<int> (references.load()); }

private:
    static bool sameId (const Steinberg::TUID iid, const Steinberg::FUID& id) noexcept
    {
        return std::memcmp (iid, id.toTUID(), sizeof (Steinberg::TUID)) == 0;
    }

    std::atomic<Steinberg::uint32> references { 0 };
};

} // namespace TMB
