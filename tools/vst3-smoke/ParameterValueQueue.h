/*
 * Declares a parameter queue whose id and value are fixed at construction, so the processor sees
 * the same change however often it reads.
 */
#pragma once

#include "HostUnknown.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

namespace TMB
{

/** One parameter's change for a block: a single point at the block's start. */
class ParameterValueQueue final : public HostUnknown<Steinberg::Vst::IParamValueQueue>
{
public:
    ParameterValueQueue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) noexcept;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
    Steinberg::int32 PLUGIN_API getPointCount() override;
    // Delivers the value at sample offset 0 for index 0 and refuses other indices.
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    // Refuses every point, which keeps the count at 1.
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

private:
    Steinberg::Vst::ParamID parameterId;
    // Passed on as given, with no range check or conversion here.
    Steinberg::Vst::ParamValue pointValue;
};

} // namespace TMB
