/*
 * Opens a plug-in's editor in a window while looped input plays through it, and can click open its
 * settings menu and save a screenshot. run() takes the setup steps in order and then blocks in the
 * message loop. When a menu or screenshot is wanted, a timer polls the screen and moves through
 * stages: the painted face, the opened menu, the menu standing still. finish(), reached from that
 * timer or from closing the window, stores the status that run() returns and ends the loop.
 */
#include "EditorCommand.h"

#include "FileTarget.h"
#include "OutputFile.h"
#include "ScreenCapture.h"
#include "SyntheticClick.h"

#include <algorithm>

namespace TMB
{

namespace
{
    constexpr int screenPollMs = 50;

    // Three identical pictures 50 ms apart span several 41 ms meter ticks.
    constexpr int stillPicturesNeeded = 3;
    // Counted from the start of polling and shared by the stages, so a face that takes 15 s leaves
    // 5 s for the menu.
    constexpr double screenTimeoutMs = 20000.0;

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
    // The steps and the timer callbacks write through these pointers, so both streams must outlive
    // the message loop.
    report = &out;
    messages = &warnings;

    if (! ScreenCapture::isDisplayAvailable())
        return HostStatus::failure ("the editor needs an X display, and none can be opened (is DISPLAY set? "
                                    "without a desktop, run it under xvfb-run)");

    if (const auto status = checkFiles(); ! status.wasOk())
        return status;

    declareGuiApplication();

    // The order matters: loadPlugin() needs the input's sample rate, prepare() needs the input and
    // the instance, and openWindow() needs both made ready. The first failure ends the run, and
    // the destructor releases what was built so far.
    for (auto step : { &EditorCommand::openInput, &EditorCommand::loadPlugin, &EditorCommand::prepare,
                       &EditorCommand::openWindow })
        if (const auto status = (this->*step)(); ! status.wasOk())
            return status;

    *report << "editor: " << describeArea (window->getEditorScreenArea()) << std::endl;

    if (options.screenshotPath.isEmpty())
        *report << "playing " << input->getDescription() << " in a loop; close the window to quit" << std::endl;

    if (options.screenshotPath.isNotEmpty() || options.openMenu)
    {
        screenStartMs = juce::Time::getMillisecondCounterHiRes();
        startTimer (screenPollMs);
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

    // The screenshot must not replace the input file, so naming the same file for both is a usage
    // error.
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

    // Options are resolved against the new instance here and applied in prepare(), once the
    // channels are set.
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

    // JUCE expects the precision to be chosen before prepareToPlay(), so it is set ahead of
    // setup.apply().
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
    // A hold position of -1 lets the sound run on; for a screenshot the position is rounded up to
    // a whole sample, so it is not before holdSeconds.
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
    if (juce::Time::getMillisecondCounterHiRes() - screenStartMs > screenTimeoutMs)
    {
        const auto* what = stage == Stage::menu ? "the settings menu did not open"
                                                : "the editor did not stand still on the screen";
        finish (HostStatus::failure (what + juce::String (" within ") + juce::String (screenTimeoutMs / 1000.0, 0)
                                     + " s"));
        return;
    }

    switch (stage)
    {
        case Stage::face:      waitForFace(); break;
        case Stage::menu:      waitForMenu(); break;
        case Stage::menuStill: waitForStillMenu(); break;
    }
}

// Compares the area with the picture kept from earlier ticks and returns true at the third
// identical one in a row, about 100 ms after the first. lastPicture then holds the picture that
// takeScreenshot() saves. mustBePainted is in screen coordinates, so it is shifted by the area's
// corner: 300, 200 in an area at 100, 80 becomes 200, 120.
bool EditorCommand::standsStill (juce::Rectangle<int> area, juce::Rectangle<int> mustBePainted)
{
    auto picture = ScreenCapture::grab (area);

    // A window that has not been painted yet is one colour: the face shows the host window's black.
    const auto unpainted = ScreenCapture::isUniform (picture)
                        || ScreenCapture::isUniform (picture.getClippedImage (mustBePainted - area.getPosition()));

    if (unpainted || ! ScreenCapture::samePixels (picture, lastPicture))
    {
        lastPicture = picture;
        stillPictures = 1;
        return false;
    }

    return ++stillPictures >= stillPicturesNeeded;
}

void EditorCommand::waitForFace()
{
    const auto editorArea = window->getEditorScreenArea();

    // The timer runs without a screenshot path only when the menu was asked for, so openMenu needs
    // no test here.
    if (options.screenshotPath.isEmpty())
    {
        // Nothing holds the sound, so the LED never stands still: a painted face will do.
        if (! ScreenCapture::isUniform (ScreenCapture::grab (editorArea)))
            openMenu();

        return;
    }

    // The menu is opened on the face as it is left to stand, so that the
    // screenshot shows it as it is without the menu.
    if (! playback->isHeld() || ! standsStill (editorArea, editorArea))
        return;

    if (options.openMenu)
        openMenu();
    else
        takeScreenshot();
}

void EditorCommand::openMenu()
{
    // The list is taken before the click, since getMenuArea() recognises the menu by its absence
    // from it.
    windowsBeforeMenu.clear();

    for (const auto& shown : ScreenCapture::findShownWindows())
        windowsBeforeMenu.push_back (shown.id);

    // The face is drawn at the plug-in's window size, which may be scaled.
    const auto area = window->getEditorScreenArea();
    // An editor shown at twice faceWidth gives a scale of 2, which doubles the button's offset
    // from the corner.
    const auto scale = (float) area.getWidth() / (float) faceWidth;
    const auto button = area.getPosition().toFloat() + juce::Point<float> (settingsButtonX, settingsButtonY) * scale;

    if (! SyntheticClick::send (button.roundToInt()))
    {
        finish (HostStatus::failure ("could not click the settings button: the display went"));
        return;
    }

    stage = Stage::menu;
}

// Returns the smallest rectangle around the menu and its submenus in screen coordinates, or an
// empty one while none is shown.
juce::Rectangle<int> EditorCommand::getMenuArea() const
{
    juce::Rectangle<int> area;

    // The menu and any submenu are pop-ups that were not there before the click.
    for (const auto& shown : ScreenCapture::findShownWindows())
        if (shown.isPopup && std::find (windowsBeforeMenu.begin(), windowsBeforeMenu.end(), shown.id) == windowsBeforeMenu.end())
            area = area.isEmpty() ? shown.area : area.getUnion (shown.area);

    return area;
}

void EditorCommand::waitForMenu()
{
    const auto menuArea = getMenuArea();

    if (menuArea.isEmpty())
        return;

    *report << "menu: " << describeArea (menuArea) << std::endl;

    if (options.screenshotPath.isEmpty())
    {
        // Only the polling ends; the message loop runs on, so the editor stays up with its menu
        // until the window is closed.
        stopTimer();
        return;
    }

    stage = Stage::menuStill;
}

void EditorCommand::waitForStillMenu()
{
    const auto menuArea = getMenuArea();

    if (menuArea.isEmpty())
    {
        finish (HostStatus::failure ("the settings menu closed before the screenshot"));
        return;
    }

    // The menu may reach beyond the editor, so the picture covers both. The menu is also tested
    // for paint on its own, as the face alone already gives the picture more than one colour.
    if (standsStill (window->getEditorScreenArea().getUnion (menuArea), menuArea))
        takeScreenshot();
}

void EditorCommand::takeScreenshot()
{
    stopTimer();
    const auto file = EditorOptions::resolve (options.screenshotPath);
    juce::MemoryOutputStream png;

    // This is the picture that standsStill() accepted, not a new one, which could differ. The PNG
    // data is built in memory first, so a failed encoding never reaches the output file.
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
    // The result is stored before the loop is told to stop, as run() returns it when the loop
    // ends. Code in this class returns straight after calling finish(), because stopping the loop
    // does not interrupt the current callback.
    result = status;
    juce::MessageManager::getInstance()->stopDispatchLoop();
}

} // namespace TMB
