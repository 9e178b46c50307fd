#pragma once

#include "HostUnknown.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

namespace TMB
{

/**
    The host context handed to the component and the controller. The smoke
    host connects them directly, so it creates no messages or attribute lists
    for them.
*/
class HostApplication final : public HostUnknown<Steinberg::Vst::IHostApplication>
{
public:
    static constexpr const char* name = "Quillet VST3 smoke host";

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 result) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** object) override;
};

} // namespace TMB
