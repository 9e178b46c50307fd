#pragma once

#include "HostStatus.h"
#include "OutputFile.h"
#include "PluginControls.h"
#include "PluginLoader.h"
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
    is inactive, a restored state before activation, then activation and one
    processed block, which lets the plug-in take program changes (it ignores
    the first one until a block has run). Then the program is applied and
    passed on with a block, the parameter settings are applied and handed to
    the signal processor with one more block, and the instance is activated
    again with the same settings. That restart keeps the controls but clears
    the running state and the gliding of the controls, so the render starts
    with the chosen sound in full effect and its output does not depend on
    the block size. A state, a program and each setting are checked to have
    taken effect before anything is rendered.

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
    HostStatus restoreState();
    HostStatus applyProgram();
    HostStatus checkSettings() const;
    HostStatus measureLength();
    HostStatus writeExtras();
    HostStatus commitFiles();

    template <typename Sample>
    HostStatus render (std::ostream* progress);

    void processSilentBlock();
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
    int programIndex = -1;
    juce::Array<PluginControls::Assignment> assignments;
    RenderSummary summary;
    std::unique_ptr<WaveformPlot> plot;
    std::unique_ptr<RenderedWav> wav;
    std::unique_ptr<OutputFile> stateFile;
    std::unique_ptr<OutputFile> plotFile;

    JUCE_DECLARE_NON_COPYABLE (Renderer)
};

} // namespace TMB
