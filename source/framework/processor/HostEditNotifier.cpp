#include "HostEditNotifier.h"

#include <utility>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/vst/ivsteditcontroller.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace TMB
{

namespace
{
    /**
        JUCE's wrapper keeps the top bit of its hashed IDs clear, as some hosts
        ignore parameters with negative IDs (JUCE_USE_STUDIO_ONE_COMPATIBLE_PARAMETERS,
        on by default).
    */
    constexpr juce::uint32 positiveIdMask = 0x7fffffffu;
}

HostEditNotifier::~HostEditNotifier()
{
    setComponentHandler (nullptr);
}

void HostEditNotifier::setComponentHandler (Steinberg::FUnknown* offered)
{
    Steinberg::Vst::IComponentHandler* found = nullptr;

    // The interface's ID is taken from the header, so that the code links
    // without the SDK's compiled parts, as in the tests.
    if (offered != nullptr
        && offered->queryInterface (Steinberg::Vst::IComponentHandler_iid, reinterpret_cast<void**> (&found))
               != Steinberg::kResultOk)
    {
        found = nullptr;
    }

    Steinberg::Vst::IComponentHandler* previous = nullptr;

    {
        const juce::ScopedLock sl (lock);
        previous = std::exchange (handler, found);
    }

    if (previous != nullptr)
        previous->release();
}

Steinberg::Vst::IComponentHandler* HostEditNotifier::acquireHandler() const
{
    const juce::ScopedLock sl (lock);

    if (handler != nullptr)
        handler->addRef();

    return handler;
}

bool HostEditNotifier::notify (const juce::String& parameterId, float normalisedValue)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return false;

    auto* current = acquireHandler();

    if (current == nullptr)
        return false;

    // The host is called without the lock held: it may call back into the plug-in.
    current->performEdit (vst3ParameterId (parameterId), (Steinberg::Vst::ParamValue) normalisedValue);
    current->release();
    return true;
}

juce::uint32 HostEditNotifier::vst3ParameterId (const juce::String& parameterId) noexcept
{
    return static_cast<juce::uint32> (parameterId.hashCode()) & positiveIdMask;
}

} // namespace TMB
