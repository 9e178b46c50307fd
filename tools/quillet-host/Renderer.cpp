/*
 * Carries out one offline render as a chain of steps, each returning a HostStatus; the first that
 * is not ok ends the run. The steps hand their results on through members: the input supplies the
 * sample rate and channel count, the instance is loaded and configured to match them, and the
 * length sizes the WAV and the plot. The summary is filled in along the way and printed once the
 * files are committed. render() does the audio work, and writeExtras() and commitFiles() then use
 * the WAV, plot and instance it leaves behind.
 */
#include "Renderer.h"

#include "FileTarget.h"
#include "MeterReadout.h"
#include "PluginState.h"
#include "ProgressBar.h"

#include <optional>
#include <unistd.h>

namespace TMB
{

namespace
{
    juce::String describeChannels (int numChannels)
    {
        return numChannels == 1 ? "mono" : (numChannels == 2 ? "stereo" : juce::String (numChannels) + " channels");
    }

    // Meant for differences between two calls, not for the time of day.
    double nowInSeconds()
    {
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }
}

Renderer::Renderer (const RenderOptions& renderOptions, const juce::File& bundleToLoad)
    : options (renderOptions), bundle (bundleToLoad)
{
}

HostStatus Renderer::run (std::ostream& report, std::ostream& messages, std::ostream* progress)
{
    if (const auto status = checkDistinctFiles(); ! status.wasOk())
        return status;

    // The order is needed: loadPlugin() takes the sample rate from the input, and
    // resolveControls() and configure() work on the loaded instance. readState() only fills
    // stateToRestore, which settle() applies once the instance is configured.
    for (auto step : { &Renderer::openInput, &Renderer::loadPlugin, &Renderer::resolveControls,
                       &Renderer::readState, &Renderer::configure })
        if (const auto status = (this->*step)(); ! status.wasOk())
            return status;

    if (const auto status = checkOutputFolders(); ! status.wasOk())
        return status;

    // Comes before measureLength(), which takes the input's length, and after openInput(), which
    // sets the summary line extended here.
    if (const auto truncated = input->limitToHeldSamples(); truncated.isNotEmpty())
    {
        messages << HostStatus::warningPrefix << truncated << std::endl;
        summary.input << " (truncated)";
    }

    for (auto step : { &Renderer::settle, &Renderer::measureLength })
        if (const auto status = (this->*step)(); ! status.wasOk())
            return status;

    // The sample type has to match the precision that configure() set on the instance, so both
    // follow the same option.
    const auto rendered = options.doublePrecision ? render<double> (progress) : render<float> (progress);

    if (! rendered.wasOk())
        return rendered;

    // The state and the plot are written before anything is committed, so a failure in either
    // still leaves the WAV uncommitted.
    for (auto step : { &Renderer::writeExtras, &Renderer::commitFiles })
        if (const auto status = (this->*step)(); ! status.wasOk())
            return status;

    if (summary.numClipped > 0)
        messages << HostStatus::warningPrefix << summary.describeClipping() << std::endl;

    (writesToStandardOutput() ? messages : report) << summary.toString() << std::flush;
    return HostStatus::ok();
}

// Inputs are compared along with outputs, so that --out cannot name the file that --in reads. A
// clash is a usage error, whereas a file that cannot be read or written is a failure.
HostStatus Renderer::checkDistinctFiles() const
{
    const auto distinct = FileTarget::checkDistinct ({ { "--in", RenderOptions::resolve (options.inputPath) },
                                                       { "--out", RenderOptions::resolve (options.outputPath) },
                                                       { "--plot", RenderOptions::resolve (options.plotPath) },
                                                       { "--state", RenderOptions::resolve (options.statePath) },
                                                       { "--save-state", RenderOptions::resolve (options.saveStatePath) } });

    return distinct.wasOk() ? HostStatus::ok() : HostStatus::usageError (distinct.getErrorMessage());
}

// Lets run() keep its summary out of the data. If standard output is a pipe and --out leads to the
// same pipe, the summary would otherwise follow the WAV's bytes into it. One such path among the
// three is enough.
bool Renderer::writesToStandardOutput() const
{
    // Only a file or a pipe carries what is written into it on; a device such as /dev/null does not.
    for (const auto* path : { &options.outputPath, &options.saveStatePath, &options.plotPath })
    {
        if (path->isEmpty())
            continue;

        const FileTarget target (RenderOptions::resolve (*path));
        const auto kind = target.getKind();

        if ((kind == FileTarget::Kind::regularFile || kind == FileTarget::Kind::pipe) && target.isOpenAs (STDOUT_FILENO))
            return true;
    }

    return false;
}

// The rate and channel count in the options apply only to the built-in pattern. Later steps ask
// the input for both, never the options, so a file is rendered at its own rate and layout.
HostStatus Renderer::openInput()
{
    if (options.inputPath.isEmpty())
        input = RenderInput::fromPattern (options.sampleRate, options.numChannels);
    else
    {
        juce::String error;
        input = RenderInput::openFile (RenderOptions::resolve (options.inputPath), error);

        if (input == nullptr)
            return HostStatus::failure (error);
    }

    summary.input = input->getDescription();
    return HostStatus::ok();
}

// Runs once the plug-in is configured but before settle() and render(), so an unusable output path
// is reported without waiting for the audio to be processed.
HostStatus Renderer::checkOutputFolders() const
{
    for (const auto& path : { options.outputPath, options.saveStatePath, options.plotPath })
        if (path.isNotEmpty())
            if (const auto checked = OutputFile::check (RenderOptions::resolve (path)); checked.failed())
                return HostStatus::failure (checked.getErrorMessage());

    return HostStatus::ok();
}

// Without a state path this succeeds and leaves stateToRestore empty, which settle() takes to mean
// that no state was restored.
HostStatus Renderer::readState()
{
    if (options.statePath.isEmpty())
        return HostStatus::ok();

    const auto file = RenderOptions::resolve (options.statePath);

    if (! file.existsAsFile())
        return HostStatus::failure ("no state file at " + file.getFullPathName());

    if (! file.loadFileAsData (stateToRestore))
        return HostStatus::failure ("cannot read the state file " + file.getFullPathName());

    // Loading accepts a file with any content, so the form of the data is checked before it gets
    // near the instance.
    if (! PluginState::isBlob (stateToRestore))
        return HostStatus::failure (file.getFullPathName() + " is not a saved plug-in state (write one with --save-state)");

    return HostStatus::ok();
}

// The header declares loader before instance, so the instance is destroyed first and the loader
// that made it outlives it. Keep that order when adding members.
HostStatus Renderer::loadPlugin()
{
    if (const auto opened = loader.open (bundle); opened.failed())
        return HostStatus::failure (opened.getErrorMessage());

    juce::String error;
    instance = loader.createInstance (input->getSampleRate(), options.blockSize, error);

    if (instance == nullptr)
        return HostStatus::failure ("could not create an instance of " + bundle.getFullPathName() + ": " + error);

    return HostStatus::ok();
}

// Nothing is changed in the summary's settings after this: setup holds the resolved values until
// settle() applies them, and the summary takes its copy here as "id=value".
HostStatus Renderer::resolveControls()
{
    if (const auto status = setup.resolve (*instance, options); ! status.wasOk())
        return status;

    for (const auto& setting : setup.getSettings())
        summary.settings.add (setting.parameterId + "=" + setting.value);

    return HostStatus::ok();
}

HostStatus Renderer::configure()
{
    if (const auto status = PluginSetup::setChannels (*instance, input->getNumChannels(), input->getDescription());
        ! status.wasOk())
        return status;

    // setProcessingPrecision() returns nothing, so a plug-in without double precision has to be
    // turned away beforehand.
    if (options.doublePrecision && ! instance->supportsDoublePrecisionProcessing())
        return HostStatus::failure (instance->getName() + " does not process in double precision");

    instance->setProcessingPrecision (options.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                              : juce::AudioProcessor::singlePrecision);
    // Tells the plug-in that blocks are not tied to the clock, so it may take longer over each one
    // than playback would allow.
    instance->setNonRealtime (true);
    return HostStatus::ok();
}

HostStatus Renderer::settle()
{
    // This local path of the restored state hides the member stateFile, which is the output that
    // writeExtras() saves a state into.
    const auto stateFile = RenderOptions::resolve (options.statePath).getFullPathName();

    if (const auto status = setup.apply (*instance, stateToRestore, stateFile, input->getSampleRate(), options.blockSize);
        ! status.wasOk())
        return status;

    if (! stateToRestore.isEmpty())
        summary.restoredState = stateFile;

    // Read after apply(), and used again in the plot's titles, where an empty name means that no
    // program is mentioned.
    summary.program = setup.getProgramName();
    return HostStatus::ok();
}

HostStatus Renderer::measureLength()
{
    // Asked once the instance is prepared for the render: the tail can depend on the rate.
    length = std::make_unique<RenderLength> (input->getLengthInSamples(), instance->getTailLengthSeconds(),
                                             input->getSampleRate(), options.renderTail);

    // An endless tail gives no total length to size the WAV with. It matters only when the tail is
    // rendered; with --no-tail such a plug-in is accepted.
    if (options.renderTail && length->isTailEndless())
        return HostStatus::failure (instance->getName() + " reports an endless tail (or one of over "
                                    + juce::String ((int) RenderLength::maximumTailSeconds)
                                    + " s); render with --no-tail");

    summary.length = length->describe();
    return HostStatus::ok();
}

// Processes the input and its tail block by block. The order within the loop matters: the instance
// works in place on samples, while block keeps the unprocessed input for the plot, and the held
// block exists only after the WAV write.
template <typename Sample>
HostStatus Renderer::render (std::ostream* progress)
{
    const auto numChannels = input->getNumChannels();
    const auto sampleRate = input->getSampleRate();
    const auto inputLength = length->getInputSamples();
    const auto totalLength = length->getTotalSamples();
    const auto blockSize = options.blockSize;

    // The WAV and the plot are members because writeExtras() and commitFiles() still need them
    // after this method has returned.
    wav = std::make_unique<RenderedWav> (RenderOptions::resolve (options.outputPath), sampleRate, numChannels,
                                         options.bitsPerSample, blockSize);

    if (const auto opened = wav->open (totalLength); opened.failed())
        return HostStatus::failure (opened.getErrorMessage());

    // Input is read as float in either precision and converted for the plug-in, so only the second
    // buffer depends on Sample.
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::AudioBuffer<Sample> processed (numChannels, blockSize);
    juce::MidiBuffer midi;
    MeterReadout meter (sampleRate);
    plot = std::make_unique<WaveformPlot> (sampleRate, totalLength);
    std::optional<ProgressBar> bar;

    if (progress != nullptr)
        bar.emplace (*progress, totalLength);

    const auto start = nowInSeconds();

    for (juce::int64 position = 0; position < totalLength; position += blockSize)
    {
        // With blocks of 512, an input of 1000 and a total of 1300, the blocks start at 0, 512 and
        // 1024. numSamples is 512, 512 and 276; numInput is 512, 488 and 0, as jlimit raises 1000
        // - 1024 = -24 to zero.
        const auto numSamples = (int) juce::jmin ((juce::int64) blockSize, totalLength - position);
        const auto numInput = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, inputLength - position);

        // After the input, the tail: silence in, what the plug-in still rings out.
        block.clear();

        if (numInput > 0)
        {
            input->read (block, position, numInput);
            // Only real input counts here; the silence that feeds the tail is left out of the
            // input's levels.
            summary.inputLevels.add (block, numInput);
        }

        // A host hands over exactly the samples of the block, the last one shorter.
        juce::AudioBuffer<Sample> samples (processed.getArrayOfWritePointers(), numChannels, numSamples);

        // samples refers to the memory of processed and owns none itself, so this fills processed
        // without allocating sample data for each block.
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                samples.setSample (ch, i, (Sample) block.getSample (ch, i));

        instance->processBlock (samples, midi);
        // Measured before the conversion to the file's format. In a 24-bit render, a sample of 1.5
        // enters the plug-in's levels as 1.5 but the output's levels as 8388607 / 2^23, just below
        // 1.
        meter.add (samples, numSamples);
        summary.pluginLevels.add (samples, numSamples);

        if (const auto written = wav->write (samples, numSamples); written.failed())
            return HostStatus::failure (written.getErrorMessage());

        // The next write() overwrites the held block, so its contents have to be used within the
        // same pass.
        plot->add (block, wav->getHeldBlock(), numSamples);
        summary.outputLevels.add (wav->getHeldBlock(), numSamples);

        if (bar.has_value())
            bar->update (position + numSamples);
    }

    // Taken before the header is finished, so the time covers the loop alone: reading, processing,
    // measuring and writing.
    summary.wallSeconds = nowInSeconds() - start;

    if (bar.has_value())
        bar->finish();

    // Ends processing but keeps the instance, whose name and state are still needed by
    // writeExtras().
    instance->releaseResources();

    if (const auto finished = wav->finish(); finished.failed())
        return HostStatus::failure (finished.getErrorMessage());

    summary.output = wav->getFile().getTarget().getFullPathName();
    summary.format = describeFormat();
    summary.processing = instance->getName() + " from " + bundle.getFullPathName() + ", "
                       + (options.doublePrecision ? "double" : "single") + " precision, blocks of "
                       + juce::String (blockSize) + " samples";
    summary.lengthInSeconds = (double) totalLength / sampleRate;
    summary.meterLevel = meter.getLevel();
    summary.meterReading = meter.getReading();
    summary.integerOutput = options.bitsPerSample == RenderOptions::integerBits;
    // Stays zero for float output, because RenderedWav counts only while converting to integers.
    summary.numClipped = wav->getNumClipped();
    return HostStatus::ok();
}

// Writes the optional state and plot into members that stay null when their path is empty. The
// state is read from the instance after the render, so it includes whatever processing changed in
// it.
HostStatus Renderer::writeExtras()
{
    if (options.saveStatePath.isNotEmpty())
    {
        const auto file = RenderOptions::resolve (options.saveStatePath);
        const auto blob = PluginState::save (*instance);

        if (blob.isEmpty())
            return HostStatus::failure ("the plug-in's state could not be read for " + file.getFullPathName());

        stateFile = std::make_unique<OutputFile> (file);

        if (const auto written = stateFile->write (blob); written.failed())
            return HostStatus::failure (written.getErrorMessage());

        summary.savedState = file.getFullPathName();
    }

    if (options.plotPath.isNotEmpty())
    {
        const auto file = RenderOptions::resolve (options.plotPath);
        const auto sound = summary.program.isNotEmpty() ? "program " + summary.program : juce::String ("its current settings");
        // Relies on settle() for the program name and on render() for the length. The title gives
        // the length of the render when that is shorter than plotSeconds.
        const auto image = plot->draw (instance->getName() + " with " + sound + ": what it did to the drums",
                                       "Peak level over the first "
                                           + juce::String (juce::jmin (WaveformPlot::plotSeconds, summary.lengthInSeconds), 1)
                                           + " s, " + describeSignal(),
                                       "input: " + input->getName(),
                                       "output: " + instance->getName() + ", " + sound);
        const auto png = WaveformPlot::encodePng (image);

        if (png.isEmpty())
            return HostStatus::failure ("cannot encode the plot as PNG");

        plotFile = std::make_unique<OutputFile> (file);

        if (const auto written = plotFile->write (png); written.failed())
            return HostStatus::failure (written.getErrorMessage());

        summary.plot = file.getFullPathName();
    }

    return HostStatus::ok();
}

// A null entry is an output that was not requested. The WAV needs no such test, since render() has
// created it by the time this runs.
HostStatus Renderer::commitFiles()
{
    for (auto* file : { &wav->getFile(), stateFile.get(), plotFile.get() })
        if (file != nullptr)
            if (const auto committed = file->commit(); committed.failed())
                return HostStatus::failure (committed.getErrorMessage());

    return HostStatus::ok();
}

juce::String Renderer::describeSignal() const
{
    return juce::String (input->getSampleRate(), 0) + " Hz " + describeChannels (input->getNumChannels());
}

// Anything other than the float depth is named 24-bit, which matches RenderedWav, whose integer
// scaling is fixed at 2^23.
juce::String Renderer::describeFormat() const
{
    const auto bits = options.bitsPerSample == RenderOptions::floatBits ? "32-bit float" : "24-bit";
    return describeSignal() + ", " + bits + " WAV";
}

} // namespace TMB
