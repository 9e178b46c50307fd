/*
 * Answers the plug-in's questions about its host: a name, and a refusal with a null object for
 * every class it asks to have created.
 */
#include "HostApplication.h"

namespace TMB
{

Steinberg::tresult PLUGIN_API HostApplication::getName (Steinberg::Vst::String128 result)
{
    int i = 0;

    // Stops at 127 characters, which leaves the last of String128's 128 places for the terminator.
    for (; name[i] != 0 && i < 127; ++i)
        result[i] = static_cast<Steinberg::Vst::TChar> (name[i]);

    result[i] = 0;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API HostApplication::createInstance (Steinberg::TUID, Steinberg::TUID, void** object)
{
    *object = nullptr;
    return Steinberg::kNotImplemented;
}

} // namespace TMB
