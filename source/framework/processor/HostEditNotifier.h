#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst
{
    class IComponentHandler;
}

namespace TMB
{

/**
    Tells a VST3 host of parameter values that the processor itself set while
    the host was calling it, where JUCE's VST3 wrapper would not.

    The wrapper reports a change that the processor makes (performEdit) only
    when it happens on the plug-in's message thread. On Linux that thread is
    one of the wrapper's own until an editor attaches the host's run loop, so
    a program that the host chose through the wrapper's program parameter
    changed every parameter behind the host's back: the values reached the
    host only as output changes of the next processed block, which hosts such
    as JUCE's own never take into their parameter values, and which arrive
    after any value the host set in between. Such a host kept showing,
    automating and comparing the values it had set itself, while the state
    it saved held the program's.

    The wrapper hands the host's component handler over through
    juce::VST3ClientExtensions; notify() passes a value on through it when the
    wrapper will not. It is called on the thread on which the host called the
    plug-in, never on the audio thread.
*/
class HostEditNotifier
{
public:
    HostEditNotifier() = default;
    ~HostEditNotifier();

    /** Keeps the host's component handler (any FUnknown that offers one); null forgets it. */
    void setComponentHandler (Steinberg::FUnknown* handler);

    /**
        Tells the host that the parameter with this ID takes this normalised
        value, unless the wrapper will: on the plug-in's message thread, or
        without a component handler. Returns whether the host was told.
    */
    bool notify (const juce::String& parameterId, float normalisedValue);

    /** The VST3 parameter ID that JUCE's wrapper derives from a parameter ID string. */
    static juce::uint32 vst3ParameterId (const juce::String& parameterId) noexcept;

private:
    /** The handler with a reference taken for the caller, or null. */
    Steinberg::Vst::IComponentHandler* acquireHandler() const;

    juce::CriticalSection lock;
    Steinberg::Vst::IComponentHandler* handler = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostEditNotifier)
};

} // namespace TMB
