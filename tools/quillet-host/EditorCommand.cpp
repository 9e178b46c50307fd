#include "EditorCommand.h"

#include "FileTarget.h"
#include "OutputFile.h"
#include "ScreenCapture.h"

namespace TMB
{

namespace
{
    constexpr int screenshotPollMs = 50;

    // Three identical pictures 50 ms apart span several 41 ms meter ticks.
    constexpr int stillPicturesNeeded = 3;
    constexpr double screenshotTimeoutMs = 20000.0;

    juce::String describeArea (juce::Rectangle<int> area)
    {
        return juce::String (area.getWidth()) + " x " + juce::String (area.getHeight()) + " at "
             + juce::String (area.getX()) + ", " + juce::String (area.getY());
    }
}

EditorCommand::EditorCommand (const EditorOptions& editorOptions, const juce::File& bundleToLoad)
    : options (editorOptions), bundle (bundleToLoad)
{
}

EditorCommand::~EditorCommand()
{
    stopTimer();

    // Playback stops before the editor goes, and the editor before its instance.
    playback.reset();
    window.reset();

    if (instance != nullptr)
        instance->releaseResources();
}

HostStatus EditorCommand::run (std::ostream& out, std::ostream& warnings)
{
    report = &out;
    messages = &warnings;

    if (! ScreenCapture::isDisplayAvailable())
        return HostStatus::failure ("the editor needs an X display, and none can be opened (is DISPLAY set? "
                                    "without a desktop, run it under xvfb-run)");

    if (const auto status = checkFiles(); ! status.wasOk())
        return status;

    declareGuiApplication();

    for (auto step : { &EditorCommand::openInput, &EditorCommand::loadPlugin, &EditorCommand::prepare,
                       &EditorCommand::openWindow })
        if (const auto status = (this->*step)(); ! status.wasOk())
            return status;

    *report << "editor: " << describeArea (window->getEditorScreenArea()) << std::endl;

    if (options.screenshotPath.isNotEmpty())
    {
        screenshotStartMs = juce::Time::getMillisecondCounterHiRes();
        startTimer (screenshotPollMs);
    }
    else
    {
        *report << "playing " << input->getDescription() << " in a loop; close the window to quit" << std::endl;
    }

    juce::MessageManager::getInstance()->runDispatchLoop();
    return result;
}

void EditorCommand::declareGuiApplication()
{
    // Never called: JUCE only asks whether the function is set.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    // JUCE connects to the display now, with its handlers, before the plug-in's copy of JUCE does.
    juce::Desktop::getInstance().getDisplays();
}

HostStatus EditorCommand::checkFiles() const
{
    const auto screenshot = EditorOptions::resolve (options.screenshotPath);

    if (const auto distinct = FileTarget::checkDistinct ({ { "--in", EditorOptions::resolve (options.inputPath) },
                                                           { "--screenshot", screenshot } });
        distinct.failed())
        return HostStatus::usageError (distinct.getErrorMessage());

    if (options.screenshotPath.isNotEmpty())
        if (const auto checked = OutputFile::check (screenshot); checked.failed())
            return HostStatus::failure (checked.getErrorMessage());

    return HostStatus::ok();
}

HostStatus EditorCommand::openInput()
{
    if (options.inputPath.isEmpty())
    {
        input = RenderInput::fromPattern (patternSampleRate, patternChannels);
        return HostStatus::ok();
    }

    juce::String error;
    input = RenderInput::openFile (EditorOptions::resolve (options.inputPath), error);

    return input != nullptr ? HostStatus::ok() : HostStatus::failure (error);
}

HostStatus EditorCommand::loadPlugin()
{
    if (const auto opened = loader.open (bundle); opened.failed())
        return HostStatus::failure (opened.getErrorMessage());

    juce::String error;
    instance = loader.createInstance (input->getSampleRate(), blockSize, error);

    if (instance == nullptr)
        return HostStatus::failure ("could not create an instance of " + bundle.getFullPathName() + ": " + error);

    return setup.resolve (*instance, options);
}

HostStatus EditorCommand::prepare()
{
    if (const auto status = PluginSetup::setChannels (*instance, input->getNumChannels(), input->getDescription());
        ! status.wasOk())
        return status;

    // A file is read only once the plug-in has taken its channel count.
    if (const auto truncated = input->limitToHeldSamples(); truncated.isNotEmpty())
        *messages << HostStatus::warningPrefix << truncated << std::endl;

    if (input->getLengthInSamples() <= 0)
        return HostStatus::failure (input->getDescription() + " holds no samples to play");

    instance->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    instance->setNonRealtime (false);
    return setup.apply (*instance, {}, {}, input->getSampleRate(), blockSize);
}

HostStatus EditorCommand::openWindow()
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());

    if (editor == nullptr)
        return HostStatus::failure (instance->getName() + " did not give an editor");

    // Sound first, as in a host whose transport runs when the window opens.
    const auto holdPosition = options.screenshotPath.isNotEmpty()
                                ? (juce::int64) std::ceil (holdSeconds * input->getSampleRate())
                                : juce::int64 (-1);
    playback = std::make_unique<LivePlayback> (*instance, *input, blockSize);
    playback->start (holdPosition);

    window = std::make_unique<EditorWindow> (instance->getName(), std::move (editor),
                                             [this] { finish (HostStatus::ok()); });

    if (window->getPeer() == nullptr)
        return HostStatus::failure ("the window could not be shown on the display");

    return HostStatus::ok();
}

void EditorCommand::timerCallback()
{
    if (juce::Time::getMillisecondCounterHiRes() - screenshotStartMs > screenshotTimeoutMs)
    {
        finish (HostStatus::failure ("the editor did not stand still on the screen within "
                                     + juce::String (screenshotTimeoutMs / 1000.0, 0) + " s"));
        return;
    }

    if (! playback->isHeld())
        return;

    auto picture = ScreenCapture::grab (window->getEditorScreenArea());

    // A face that has not been painted yet is one colour: the host window's black.
    if (ScreenCapture::isUniform (picture) || ! ScreenCapture::samePixels (picture, lastPicture))
    {
        lastPicture = picture;
        stillPictures = 1;
        return;
    }

    if (++stillPictures >= stillPicturesNeeded)
        takeScreenshot();
}

void EditorCommand::takeScreenshot()
{
    stopTimer();
    const auto file = EditorOptions::resolve (options.screenshotPath);
    juce::MemoryOutputStream png;

    if (! juce::PNGImageFormat().writeImageToStream (lastPicture, png))
    {
        finish (HostStatus::failure ("cannot encode the screenshot as PNG"));
        return;
    }

    OutputFile screenshot (file);
    auto written = screenshot.write (png.getMemoryBlock());

    if (written.wasOk())
        written = screenshot.commit();

    if (written.failed())
    {
        finish (HostStatus::failure (written.getErrorMessage()));
        return;
    }

    *report << "playback held at " << juce::String (playback->getHeldSeconds(), 3) << " s ("
            << input->getName() << "), output meter " << juce::String (playback->getHeldMeterReading(), 4) << "\n"
            << "screenshot: " << file.getFullPathName() << " (" << lastPicture.getWidth() << " x "
            << lastPicture.getHeight() << ")" << std::endl;

    finish (HostStatus::ok());
}

void EditorCommand::finish (const HostStatus& status)
{
    stopTimer();
    result = status;
    juce::MessageManager::getInstance()->stopDispatchLoop();
}

} // namespace TMB
