#include "Renderer.h"

#include "MeterReadout.h"
#include "OutputFile.h"
#include "PluginState.h"
#include "ProgressBar.h"

namespace TMB
{

namespace
{
    juce::String describeChannels (int numChannels)
    {
        return numChannels == 1 ? "mono" : (numChannels == 2 ? "stereo" : juce::String (numChannels) + " channels");
    }

    double nowInSeconds()
    {
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }
}

Renderer::Renderer (const RenderOptions& renderOptions, const juce::File& bundleToLoad)
    : options (renderOptions), bundle (bundleToLoad)
{
}

HostStatus Renderer::run (std::ostream& report, std::ostream& progress)
{
    for (auto step : { &Renderer::openInput, &Renderer::loadPlugin, &Renderer::resolveControls,
                       &Renderer::readState, &Renderer::configure })
        if (const auto status = (this->*step)(); ! status.wasOk())
            return status;

    if (const auto status = checkOutputFolders(); ! status.wasOk())
        return status;

    if (const auto status = settle(); ! status.wasOk())
        return status;

    const auto rendered = options.doublePrecision ? render<double> (progress) : render<float> (progress);

    if (! rendered.wasOk())
        return rendered;

    if (const auto status = writeExtras(); ! status.wasOk())
        return status;

    report << summary.toString() << std::flush;
    return HostStatus::ok();
}

HostStatus Renderer::openInput()
{
    if (options.inputPath.isEmpty())
    {
        input = RenderInput::fromPattern (options.sampleRate, options.numChannels);
        return HostStatus::ok();
    }

    juce::String error;
    input = RenderInput::openFile (RenderOptions::resolve (options.inputPath), error);
    return input != nullptr ? HostStatus::ok() : HostStatus::failure (error);
}

HostStatus Renderer::checkOutputFolders() const
{
    for (const auto& path : { options.outputPath, options.saveStatePath, options.plotPath })
    {
        const auto file = RenderOptions::resolve (path);

        if (path.isNotEmpty() && ! file.getParentDirectory().isDirectory())
            return HostStatus::failure ("cannot write " + file.getFullPathName() + ": no such folder");

        if (path.isNotEmpty() && file.isDirectory())
            return HostStatus::failure ("cannot write " + file.getFullPathName() + ": it is a folder");
    }

    return HostStatus::ok();
}

HostStatus Renderer::readState()
{
    if (options.statePath.isEmpty())
        return HostStatus::ok();

    const auto file = RenderOptions::resolve (options.statePath);

    if (! file.existsAsFile())
        return HostStatus::failure ("no state file at " + file.getFullPathName());

    if (! file.loadFileAsData (stateToRestore))
        return HostStatus::failure ("cannot read the state file " + file.getFullPathName());

    if (! PluginState::isBlob (stateToRestore))
        return HostStatus::failure (file.getFullPathName() + " is not a saved plug-in state (write one with --save-state)");

    return HostStatus::ok();
}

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

HostStatus Renderer::resolveControls()
{
    if (const auto status = setup.resolve (*instance, options.program, options.settings); ! status.wasOk())
        return status;

    for (const auto& setting : options.settings)
        summary.settings.add (setting.parameterId + "=" + setting.value);

    return HostStatus::ok();
}

HostStatus Renderer::configure()
{
    if (const auto status = PluginSetup::setChannels (*instance, input->getNumChannels(), input->getDescription());
        ! status.wasOk())
        return status;

    if (options.doublePrecision && ! instance->supportsDoublePrecisionProcessing())
        return HostStatus::failure (instance->getName() + " does not process in double precision");

    instance->setProcessingPrecision (options.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                              : juce::AudioProcessor::singlePrecision);
    instance->setNonRealtime (true);
    return HostStatus::ok();
}

HostStatus Renderer::settle()
{
    if (const auto status = setup.apply (*instance, stateToRestore, input->getSampleRate(), options.blockSize);
        ! status.wasOk())
        return status;

    summary.program = setup.getProgramName();
    return HostStatus::ok();
}

template <typename Sample>
HostStatus Renderer::render (std::ostream& progress)
{
    const auto numChannels = input->getNumChannels();
    const auto sampleRate = input->getSampleRate();
    const auto length = input->getLengthInSamples();
    const auto blockSize = options.blockSize;

    OutputFile wavFile (RenderOptions::resolve (options.outputPath));
    juce::String error;
    auto stream = wavFile.createStream (error);

    if (stream == nullptr)
        return HostStatus::failure (error);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                          (unsigned int) numChannels,
                                                                          options.bitsPerSample, {}, 0));

    if (writer == nullptr)
        return HostStatus::failure ("cannot write a " + describeFormat() + " file");

    stream.release(); // the writer owns it now

    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::AudioBuffer<Sample> processed (numChannels, blockSize);
    juce::AudioBuffer<float> written (numChannels, blockSize);
    juce::MidiBuffer midi;
    MeterReadout meter (sampleRate);
    plot = std::make_unique<WaveformPlot> (sampleRate, length);
    ProgressBar bar (progress, length);

    const auto start = nowInSeconds();

    for (juce::int64 position = 0; position < length; position += blockSize)
    {
        const auto numSamples = (int) juce::jmin ((juce::int64) blockSize, length - position);
        input->read (block, position, numSamples);
        summary.inputLevels.add (block, numSamples);

        // A host hands over exactly the samples of the block, the last one shorter.
        juce::AudioBuffer<Sample> samples (processed.getArrayOfWritePointers(), numChannels, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                samples.setSample (ch, i, (Sample) block.getSample (ch, i));

        instance->processBlock (samples, midi);
        meter.add (samples, numSamples);
        plot->add (block, samples, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                written.setSample (ch, i, (float) samples.getSample (ch, i));

        summary.outputLevels.add (written, numSamples);

        if (! writer->writeFromAudioSampleBuffer (written, 0, numSamples))
            return HostStatus::failure ("cannot write " + wavFile.getTarget().getFullPathName());

        bar.update (position + numSamples);
    }

    summary.wallSeconds = nowInSeconds() - start;
    bar.finish();
    instance->releaseResources();

    writer.reset(); // completes the header

    if (const auto committed = wavFile.commit(); committed.failed())
        return HostStatus::failure (committed.getErrorMessage());

    summary.input = input->getDescription();
    summary.output = wavFile.getTarget().getFullPathName();
    summary.format = describeFormat();
    summary.processing = instance->getName() + " from " + bundle.getFullPathName() + ", "
                       + (options.doublePrecision ? "double" : "single") + " precision, blocks of "
                       + juce::String (blockSize) + " samples";
    summary.lengthInSeconds = (double) length / sampleRate;
    summary.meterLevel = meter.getLevel();
    summary.meterReading = meter.getReading();
    return HostStatus::ok();
}

HostStatus Renderer::writeExtras()
{
    if (options.saveStatePath.isNotEmpty())
    {
        const auto file = RenderOptions::resolve (options.saveStatePath);
        const auto blob = PluginState::save (*instance);

        if (blob.isEmpty())
            return HostStatus::failure ("the plug-in's state could not be read for " + file.getFullPathName());

        if (const auto written = OutputFile::write (file, blob); written.failed())
            return HostStatus::failure (written.getErrorMessage());

        summary.savedState = file.getFullPathName();
    }

    if (options.statePath.isNotEmpty())
        summary.restoredState = RenderOptions::resolve (options.statePath).getFullPathName();

    if (options.plotPath.isNotEmpty())
    {
        const auto file = RenderOptions::resolve (options.plotPath);
        const auto sound = summary.program.isNotEmpty() ? "program " + summary.program : juce::String ("its current settings");
        const auto image = plot->draw (instance->getName() + " with " + sound + ": what it did to the drums",
                                       "Peak level over the first "
                                           + juce::String (juce::jmin (WaveformPlot::plotSeconds, summary.lengthInSeconds), 1)
                                           + " s, " + describeSignal(),
                                       "input: " + input->getName(),
                                       "output: " + instance->getName() + ", " + sound);

        if (const auto written = WaveformPlot::writePng (file, image); written.failed())
            return HostStatus::failure (written.getErrorMessage());

        summary.plot = file.getFullPathName();
    }

    return HostStatus::ok();
}

juce::String Renderer::describeSignal() const
{
    return juce::String (input->getSampleRate(), 0) + " Hz " + describeChannels (input->getNumChannels());
}

juce::String Renderer::describeFormat() const
{
    const auto bits = options.bitsPerSample == RenderOptions::floatBits ? "32-bit float" : "24-bit";
    return describeSignal() + ", " + bits + " WAV";
}

} // namespace TMB
