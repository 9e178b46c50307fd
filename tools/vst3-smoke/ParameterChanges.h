#pragma once

#include "ParameterValueQueue.h"

#include <memory>
#include <vector>

namespace TMB
{

/** The parameter changes that a host hands to the processor with one block. */
class ParameterChanges final : public HostUnknown<Steinberg::Vst::IParameterChanges>
{
public:
    void add (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    std::vector<std::unique_ptr<ParameterValueQueue>> queues;
};

} // namespace TMB
