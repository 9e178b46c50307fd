/*
 * Presents a stored id and value through the queue interface as exactly one point, and turns down
 * attempts to add more.
 */
#include "ParameterValueQueue.h"

namespace TMB
{

ParameterValueQueue::ParameterValueQueue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) noexcept
    : parameterId (id), pointValue (value)
{
}

Steinberg::Vst::ParamID PLUGIN_API ParameterValueQueue::getParameterId()
{
    return parameterId;
}

Steinberg::int32 PLUGIN_API ParameterValueQueue::getPointCount()
{
    return 1;
}

Steinberg::tresult PLUGIN_API ParameterValueQueue::getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                             Steinberg::Vst::ParamValue& value)
{
    // getPointCount() reports 1, so 0 is the only valid index; the outputs are left untouched for
    // others.
    if (index != 0)
        return Steinberg::kInvalidArgument;

    sampleOffset = 0;
    value = pointValue;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API ParameterValueQueue::addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&)
{
    // Nothing is stored and the index argument is not written.
    return Steinberg::kResultFalse;
}

} // namespace TMB
