#pragma once

#include "HostStatus.h"
#include "OutputFile.h"
#include "PluginLoader.h"
#include "PluginSetup.h"
#include "RenderInput.h"
#include "RenderLength.h"
#include "RenderOptions.h"
#include "RenderSummary.h"
#include "RenderedWav.h"
#include "WaveformPlot.h"

#include <memory>
#include <ostream>

namespace TMB
{

/**
    `quillet-host render`: runs a file (or the embedded drum pattern) through
    a hosted instance of the bundle offline, as a host bounces a track: the
    input, then the tail that the instance reports, unless --no-tail.

    The instance is driven as a host drives it: layout and precision while it
    is inactive, then state, program and settings as PluginSetup applies
    them, each checked to have taken effect, so the render starts with the
    chosen sound in full effect and its output does not depend on the block
    size.

    Everything that can be refused is checked before anything is written.
    Files are completed together at the end (see OutputFile): a run that
    fails leaves every existing file as it was.
*/
class Renderer
{
public:
    Renderer (const RenderOptions& options, const juce::File& bundle);

    /**
        Renders. The summary goes to `report`, unless an output is the tool's
        own standard output, when it goes to `messages` with the warnings;
        the progress bar goes to `progress`, when there is one.
    */
    HostStatus run (std::ostream& report, std::ostream& messages, std::ostream* progress);

private:
    HostStatus checkDistinctFiles() const;
    HostStatus openInput();
    HostStatus checkOutputFolders() const;
    HostStatus readState();
    HostStatus loadPlugin();
    HostStatus resolveControls();
    HostStatus configure();
    HostStatus settle();
    HostStatus measureLength();
    HostStatus writeExtras();
    HostStatus commitFiles();

    template <typename Sample>
    HostStatus render (std::ostream* progress);

    bool writesToStandardOutput() const;
    juce::String describeSignal() const;
    juce::String describeFormat() const;

    const RenderOptions& options;
    const juce::File bundle;
    PluginLoader loader;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<RenderInput> input;
    std::unique_ptr<RenderLength> length;
    juce::MemoryBlock stateToRestore;
    PluginSetup setup;
    RenderSummary summary;
    std::unique_ptr<WaveformPlot> plot;
    std::unique_ptr<RenderedWav> wav;
    std::unique_ptr<OutputFile> stateFile;
    std::unique_ptr<OutputFile> plotFile;

    JUCE_DECLARE_NON_COPYABLE (Renderer)
};

} // namespace TMB
