/*
 * Collects one queue per add() call and lends them to the plug-in by index. Adding the same id
 * twice yields two queues.
 */
#include "ParameterChanges.h"

namespace TMB
{

void ParameterChanges::add (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
{
    // Each queue has its own allocation, so pointers already handed out stay valid when the vector
    // grows.
    queues.push_back (std::make_unique<ParameterValueQueue> (id, value));
}

Steinberg::int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return static_cast<Steinberg::int32> (queues.size());
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (Steinberg::int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;

    // Lent without adding a reference; this object remains the owner.
    return queues[static_cast<size_t> (index)].get();
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Steinberg::Vst::ParamID&,
                                                                                 Steinberg::int32& index)
{
    // The list is read-only for the plug-in: no queue is created, and -1 matches no entry.
    index = -1;
    return nullptr;
}

} // namespace TMB
