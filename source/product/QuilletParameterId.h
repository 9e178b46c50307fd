#pragma once

namespace TMB
{

/** The index of each parameter; also the index into the processor's parameter tables. */
enum QuilletParameterId
{
    Power = 0,
    Tune,
    Filter,
    FilterByp,
    Attack,
    AttackMute,
    Sustain,
    SustainMute,
    Mix,
    DryMute,
    numQuilletParameters
};

} // namespace TMB
