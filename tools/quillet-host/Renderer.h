#pragma once

#include "HostStatus.h"
#include "PluginLoader.h"
#include "PluginSetup.h"
#include "RenderInput.h"
#include "RenderOptions.h"
#include "RenderSummary.h"
#include "WaveformPlot.h"

#include <memory>
#include <ostream>

namespace TMB
{

/**
    `quillet-host render`: runs a file (or the embedded drum pattern) through
    a hosted instance of the bundle offline, as a host bounces a track.

    The instance is driven as a host drives it: layout and precision while it
    is inactive, then state, program and settings as PluginSetup applies
    them, so the render starts with the chosen sound in full effect and its
    output does not depend on the block size.

    Everything that can be refused is checked before anything is written; the
    output is written under a temporary name and renamed at the end.
*/
class Renderer
{
public:
    Renderer (const RenderOptions& options, const juce::File& bundle);

    /** Renders and prints the summary to `report`; progress goes to `progress`. */
    HostStatus run (std::ostream& report, std::ostream& progress);

private:
    HostStatus openInput();
    HostStatus checkOutputFolders() const;
    HostStatus readState();
    HostStatus loadPlugin();
    HostStatus resolveControls();
    HostStatus configure();
    HostStatus settle();
    HostStatus writeExtras();

    template <typename Sample>
    HostStatus render (std::ostream& progress);

    juce::String describeSignal() const;
    juce::String describeFormat() const;

    const RenderOptions& options;
    const juce::File bundle;
    PluginLoader loader;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<RenderInput> input;
    juce::MemoryBlock stateToRestore;
    PluginSetup setup;
    RenderSummary summary;
    std::unique_ptr<WaveformPlot> plot;

    JUCE_DECLARE_NON_COPYABLE (Renderer)
};

} // namespace TMB
