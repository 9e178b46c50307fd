/*
 * Loads the built plug-in as a host would, drives it through its whole life and reports each
 * expectation as passed or failed. The steps in run() build on each other: module, factory,
 * component and controller, connection, parameters and buses must be in place before audio is
 * rendered. Results gather in the output member, which the last step writes as a reference or
 * compares with one. A failed setup step skips the remaining checks, but the teardown and the
 * final report still run.
 */
#include "SmokeHost.h"

#include "EditorSettings.h"

#include "DrumSignal.h"
#include "EditorFace.h"
#include "MemoryStream.h"
#include "ParameterChanges.h"

#if defined (_WIN32)
 #include "VersionResource.h"
#endif

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace TMB
{

namespace
{
    using namespace Steinberg;

    // One second of audio in 100 blocks. numFrames must stay a multiple of blockSize, because
    // render() copies whole blocks and would otherwise read beyond the end of the source.
    constexpr double sampleRate = 48000.0;
    constexpr int32 blockSize = 480;
    constexpr int numFrames = 48000;
    constexpr int numChannels = 2;

    // Largest absolute deviation per sample. Floats just above 1.0 lie about 1.2e-7 apart, so the
    // single precision limit allows roughly eight such steps.
    constexpr double singlePrecisionTolerance = 1.0e-6;
    constexpr double doublePrecisionTolerance = 1.0e-9;

    constexpr const char* expectedVendor = "Tamberlo";
    constexpr const char* expectedName = "Quillet";
    constexpr const char* expectedVersion = "3.0.0";
    constexpr const char* expectedSubCategories = "Fx|EQ|Dynamics";

    /** Enough for the editor to take a parameter change from the host and repaint; the picture is then taken once it holds still. */
    constexpr int repaintMilliseconds = 300;

    /** The longest wait for the editor's picture to hold still, on a busy machine. */
    constexpr int steadyTimeoutMilliseconds = 5000;

   #if defined (_WIN32)
    const std::pair<const char*, const char*> versionValues[] = { { "CompanyName", "Tamberlo" },
                                                                  { "FileDescription", "Quillet" },
                                                                  { "ProductName", "Quillet" },
                                                                  { "FileVersion", "3.0.0" },
                                                                  { "ProductVersion", "3.0.0" } };
   #endif

    // Compared with the titles that the controller reports, so the spelling must match exactly.
    // The names used in parameterSettings, powerParameter and restoredParameter must appear here
    // too, as findParameters() vouches for these alone.
    const char* const parameterNames[] = { "Power", "Tune", "Filter", "FilterByp", "Attack",
                                           "AttackMute", "Sustain", "SustainMute", "Mix", "DryMute" };

    /** The automation of the renders: values a user might dial in, sent with the first block. */
    const std::pair<const char*, Vst::ParamValue> parameterSettings[] = { { "Attack", 0.9 },
                                                                         { "Sustain", 0.8 },
                                                                         { "Tune", 0.7 },
                                                                         { "Mix", 0.6 } };

    constexpr const char* powerParameter = "Power";

    /** The value that the state round trip overwrites and expects back. */
    constexpr const char* restoredParameter = "Attack";
    // Has to differ from the Attack value in parameterSettings, 0.9; with equal values the round
    // trip would pass without restoring anything.
    constexpr Vst::ParamValue overwrittenValue = 0.1;

    // Makes a plain string for reports and map keys from zero-terminated UTF-16. Each unit from
    // 128 up becomes one question mark, so a character outside the basic plane gives two.
    std::string toText (const Vst::TChar* text)
    {
        std::string result;

        for (; *text != 0; ++text)
            result += *text < 128 ? static_cast<char> (*text) : '?';

        return result;
    }

    std::string toHex (const TUID id)
    {
        // Room for 32 hexadecimal digits and the terminating zero.
        char8 text[33] = {};
        FUID::fromTUID (id).toString (text);
        return text;
    }

    // Three significant digits keep tiny differences legible: 0.000000123456 becomes 1.23e-07,
    // where std::to_string would give 0.000000.
    std::string describe (double value)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.3g", value);
        return text;
    }

    // The bus keeps its float and double pointers in a union. Choosing the member by sample type
    // lets render() be written once, and the returned reference lets it assign the pointer.
    template <typename Sample>
    Sample**& getChannelBuffers (Vst::AudioBusBuffers& bus) noexcept;

    template <>
    float**& getChannelBuffers<float> (Vst::AudioBusBuffers& bus) noexcept     { return bus.channelBuffers32; }

    template <>
    double**& getChannelBuffers<double> (Vst::AudioBusBuffers& bus) noexcept   { return bus.channelBuffers64; }

    // Also true for an empty set, so the number of channels must be tested separately.
    bool allFinite (const RenderedOutput::Channels& channels)
    {
        return std::all_of (channels.begin(), channels.end(), [] (const auto& channel)
        {
            return std::all_of (channel.begin(), channel.end(), [] (double x) { return std::isfinite (x); });
        });
    }
}

SmokeHost::SmokeHost (Options optionsToUse)
    : options (std::move (optionsToUse))
{
}

bool SmokeHost::run()
{
    // The chain stops at the first step that returns false, as the next one would use pointers or
    // ids that were not obtained. Checks whose result a step does not return are reported without
    // ending the run.
    if (loadModule() && readFactory() && createInstance() && connect() && findParameters() && setUpBuses())
    {
        renderBothPrecisions();
        checkStateRoundTrip();
        checkEditor();
        compareWithReference();
    }

    // Runs after a failed setup as well, and therefore tests the pointers for null before using
    // them.
    tearDown();
    return report.finish();
}

bool SmokeHost::loadModule()
{
    // The library's suffix follows from the folder name. For a bundle "Quillet.vst3" and a folder
    // "x86_64-linux" the path is "Quillet.vst3/Contents/x86_64-linux/Quillet.so".
    const auto path = options.bundle + "/Contents/" + ModuleLibrary::getArchitectureFolder() + "/Quillet"
                    + (std::strstr (ModuleLibrary::getArchitectureFolder(), "win") != nullptr ? ".vst3" : ".so");

    if (! report.expect (module.open (path), "loads " + path + " and calls its entry function " + module.getError()))
        return false;

   #if defined (_WIN32)
    const VersionResource version (path);

    // Each value is reported on its own, and a mismatch does not stop the run.
    for (const auto& [key, expected] : versionValues)
        report.expect (version.getValue (key) == expected,
                       std::string ("version resource ") + key + " \"" + version.getValue (key) + "\"");
   #endif

    auto names = module.getExportedNames();
    auto required = ModuleLibrary::getRequiredExports();
    // Sorted so that the order of the export table does not matter. The comparison below is then
    // exact: an extra name fails it just as a missing one does.
    std::sort (names.begin(), names.end());
    std::sort (required.begin(), required.end());

    std::string list;

    for (const auto& name : names)
        list += (list.empty() ? "" : ", ") + name;

    report.expect (names == required, "exports exactly the undecorated entry points: " + list);

    // owned() takes over the reference that comes with the new factory instead of adding another,
    // which would never be released.
    factory = owned (module.createFactory());
    return report.expect (factory != nullptr, "GetPluginFactory returns a factory");
}

// Only a missing IPluginFactory2 or a missing effect class ends the run here. A wrong vendor or
// flag, or an unlisted controller, is reported and the remaining steps still go ahead.
bool SmokeHost::readFactory()
{
    PFactoryInfo factoryInfo;
    report.expect (factory->getFactoryInfo (&factoryInfo) == kResultOk, "reads the factory information");
    report.expect (std::strcmp (factoryInfo.vendor, expectedVendor) == 0
                       && factoryInfo.url[0] == 0 && factoryInfo.email[0] == 0
                       && factoryInfo.flags == PFactoryInfo::kUnicode,
                   std::string ("factory vendor \"") + factoryInfo.vendor + "\", no web address or e-mail, flags "
                       + std::to_string (factoryInfo.flags));

    // Asks the factory for the interface and is null when it is not offered. The second version is
    // needed for the subcategories, vendor and version of a class.
    FUnknownPtr<IPluginFactory2> factory2 (factory);

    if (! report.expect (factory2 != nullptr, "the factory offers IPluginFactory2"))
        return false;

    bool foundEffect = false, foundController = false;
    const auto numClasses = factory->countClasses();

    for (int32 i = 0; i < numClasses; ++i)
    {
        PClassInfo2 info;

        if (factory2->getClassInfo2 (i, &info) != kResultOk)
            continue;

        report.note ("class " + std::to_string (i) + ": \"" + info.category + "\" \"" + info.name + "\" ["
                     + info.subCategories + "] " + info.vendor + " " + info.version + ", " + info.sdkVersion
                     + ", flags " + std::to_string (info.classFlags) + ", " + toHex (info.cid));

        // All of these must match, so a class with the right name but another version is noted
        // above yet does not count as found.
        const auto isQuillet = std::strcmp (info.name, expectedName) == 0
                            && std::strcmp (info.vendor, expectedVendor) == 0
                            && std::strcmp (info.version, expectedVersion) == 0
                            && std::strcmp (info.subCategories, expectedSubCategories) == 0
                            && info.cardinality == PClassInfo::kManyInstances;

        if (isQuillet && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            foundEffect = true;
            // Kept for createInstance(), which creates the component from this id.
            std::memcpy (effectClassId, info.cid, sizeof (TUID));
        }

        if (isQuillet && std::strcmp (info.category, kVstComponentControllerClass) == 0)
            foundController = true;
    }

    report.expect (foundController, "lists the Quillet controller class");
    return report.expect (foundEffect, "lists the Quillet audio effect class");
}

bool SmokeHost::createInstance()
{
    // Starts as null, so a factory that refuses and leaves it alone is caught by the check below.
    Vst::IComponent* createdComponent = nullptr;
    factory->createInstance (effectClassId, Vst::IComponent::iid, reinterpret_cast<void**> (&createdComponent));
    component = owned (createdComponent);

    if (! report.expect (component != nullptr, "creates the component")
        || ! report.expect (component->initialize (&hostApplication) == kResultOk, "initialises the component"))
        return false;

    TUID controllerClassId;

    // The component decides which controller belongs to it, so the id comes from here and not from
    // the class list read earlier.
    if (! report.expect (component->getControllerClassId (controllerClassId) == kResultOk, "the component names its controller class"))
        return false;

    Vst::IEditController* createdController = nullptr;
    factory->createInstance (controllerClassId, Vst::IEditController::iid, reinterpret_cast<void**> (&createdController));
    controller = owned (createdController);

    if (! report.expect (controller != nullptr, "creates the controller")
        || ! report.expect (controller->initialize (&hostApplication) == kResultOk, "initialises the controller"))
        return false;

    // Another interface of the component object, not a second object: it holds its own reference,
    // but must not be initialised or terminated separately.
    processor = FUnknownPtr<Vst::IAudioProcessor> (component);
    return report.expect (processor != nullptr, "the component is an audio processor");
}

bool SmokeHost::connect()
{
    componentConnection = FUnknownPtr<Vst::IConnectionPoint> (component);
    controllerConnection = FUnknownPtr<Vst::IConnectionPoint> (controller);

    if (! report.expect (componentConnection != nullptr && controllerConnection != nullptr,
                         "component and controller are connection points"))
        return false;

    // Each side is told about the other, since a connection point sends its messages to the peer
    // it was given. The second call is skipped if the first fails.
    const auto connected = componentConnection->connect (controllerConnection) == kResultTrue
                        && controllerConnection->connect (componentConnection) == kResultTrue;

    if (! report.expect (connected, "connects component and controller"))
        return false;

    // JUCE's controller takes the values from the processor it is now
    // connected to and answers kNotImplemented from the SDK's base class, so
    // only a refusal of the state counts as a failure.
    MemoryStream state;
    component->getState (&state);
    // Writing left the position behind the last byte; the controller has to read from the first.
    state.rewind();
    const auto result = controller->setComponentState (&state);
    return report.expect (result == kResultOk || result == kNotImplemented, "hands the component's state to the controller");
}

// Fills the map from title to id through which later steps address parameters, then gives the
// controller the values of parameterSettings. The component gets the same values with the first
// block of each render.
bool SmokeHost::findParameters()
{
    const auto count = controller->getParameterCount();

    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info {};

        // Keyed by title, so if two parameters share one, the later id replaces the earlier.
        if (controller->getParameterInfo (i, info) == kResultOk)
            parameterIds[toText (info.title)] = info.id;
    }

    report.note (std::to_string (count) + " parameters, with the wrapper's own");

    // Counting does not insert. The lookups with [] elsewhere would add an unknown name with id 0,
    // so they rely on this check having passed.
    const auto allFound = std::all_of (std::begin (parameterNames), std::end (parameterNames),
                                       [this] (const char* name) { return parameterIds.count (name) == 1; });

    if (! report.expect (allFound, "the controller lists the ten Quillet parameters"))
        return false;

    bool allSet = true;

    for (const auto& [name, value] : parameterSettings)
    {
        const auto id = parameterIds[name];
        controller->setParamNormalized (id, value);
        // The margin allows for a plug-in that stores floats: 0.9 comes back from a float about
        // 2.4e-8 too low. All values are set even after a mismatch, because the setter is called
        // before the flag is tested.
        allSet = allSet && std::abs (controller->getParamNormalized (id) - value) < 1.0e-6;
    }

    return report.expect (allSet, "the controller takes the parameter values");
}

// Negotiates the layout while the component is still inactive; render() activates it later. Wrong
// bus counts or names are only reported, whereas a refused arrangement or activation ends the
// setup.
bool SmokeHost::setUpBuses()
{
    const auto numIn = component->getBusCount (Vst::kAudio, Vst::kInput);
    const auto numOut = component->getBusCount (Vst::kAudio, Vst::kOutput);
    report.expect (numIn == 1 && numOut == 1, "one audio input and one audio output bus");
    report.expect (component->getBusCount (Vst::kEvent, Vst::kInput) == 0, "no event input bus");

    Vst::BusInfo input {}, outputBus {};
    component->getBusInfo (Vst::kAudio, Vst::kInput, 0, input);
    component->getBusInfo (Vst::kAudio, Vst::kOutput, 0, outputBus);
    report.expect (toText (input.name) == "Input" && toText (outputBus.name) == "Output"
                       && input.channelCount == numChannels && outputBus.channelCount == numChannels,
                   "stereo buses \"" + toText (input.name) + "\" and \"" + toText (outputBus.name) + "\"");

    // The arrangements go in as arrays, here of one entry each, to match the single input and
    // output bus.
    Vst::SpeakerArrangement inArrangement = Vst::SpeakerArr::kStereo, outArrangement = Vst::SpeakerArr::kStereo;

    if (! report.expect (processor->setBusArrangements (&inArrangement, 1, &outArrangement, 1) == kResultTrue,
                         "accepts stereo in, stereo out"))
        return false;

    const auto activated = component->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultOk
                        && component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultOk;
    return report.expect (activated, "activates both buses");
}

// Feeds the drum signal through the processor block by block and returns the output as doubles,
// whatever the sample type. Sample and symbolicSampleSize must agree, because the size tells the
// processor which buffer pointers to read. An empty result means that the setup or a block failed.
template <typename Sample>
RenderedOutput::Channels SmokeHost::render (int32 symbolicSampleSize)
{
    RenderedOutput::Channels rendered (numChannels);

    Vst::ProcessSetup setup { Vst::kRealtime, symbolicSampleSize, blockSize, sampleRate };

    // The processing setup may change only while the component is inactive. That is why each
    // render ends by deactivating it, so that the next can choose another sample size.
    if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        return {};

    processor->setProcessing (true);

    std::vector<std::vector<Sample>> in (numChannels, std::vector<Sample> (blockSize));
    std::vector<std::vector<Sample>> out (numChannels, std::vector<Sample> (blockSize));
    // These pointers serve for all blocks, so the vectors behind them must not be resized before
    // the loop is done.
    Sample* inPointers[] = { in[0].data(), in[1].data() };
    Sample* outPointers[] = { out[0].data(), out[1].data() };

    Vst::AudioBusBuffers inBus, outBus;
    inBus.numChannels = outBus.numChannels = numChannels;
    getChannelBuffers<Sample> (inBus) = inPointers;
    getChannelBuffers<Sample> (outBus) = outPointers;

    // The settings travel with the first block alone; later blocks get an empty list and the
    // processor keeps its values.
    ParameterChanges firstChanges, noChanges;

    for (const auto& [name, value] : parameterSettings)
        firstChanges.add (parameterIds[name], value);

    std::vector<std::vector<double>> source;

    // Generated in double precision for both renders, so they start from the same signal and
    // differ just by the conversion to Sample.
    for (int c = 0; c < numChannels; ++c)
        source.push_back (DrumSignal::makeChannel (c, numFrames));

    bool processed = true;

    for (int start = 0; start < numFrames; start += blockSize)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < blockSize; ++i)
                in[c][i] = static_cast<Sample> (source[c][start + i]);

        // Fields not set below keep the SDK's defaults, so the processor gets no event lists and
        // no process context.
        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = symbolicSampleSize;
        data.numSamples = blockSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        data.inputParameterChanges = start == 0 ? &firstChanges : &noChanges;

        // After one failed block the processor is not called again. The loop still fills the
        // result, but it is thrown away at the end.
        processed = processed && processor->process (data) == kResultOk;

        for (int c = 0; c < numChannels; ++c)
            rendered[c].insert (rendered[c].end(), out[c].begin(), out[c].end());
    }

    // Undoes the start in reverse order: processing stops before the component is deactivated.
    processor->setProcessing (false);
    component->setActive (false);
    return processed ? rendered : RenderedOutput::Channels {};
}

// Renders the same pattern twice with one component, first as float, then as double, and keeps
// both results for the reference. The output must be finite and must have been changed by the
// effect.
void SmokeHost::renderBothPrecisions()
{
    report.expect (processor->canProcessSampleSize (Vst::kSample32) == kResultTrue
                       && processor->canProcessSampleSize (Vst::kSample64) == kResultTrue,
                   "processes single and double precision");

    output.singlePrecision = render<float> (Vst::kSample32);
    output.doublePrecision = render<double> (Vst::kSample64);

    for (const auto* channels : { &output.singlePrecision, &output.doublePrecision })
    {
        const auto precision = channels == &output.singlePrecision ? "single" : "double";
        // A failed render returns no channels, and allFinite() would accept that, so the count is
        // tested as well.
        const auto rendered = channels->size() == numChannels && allFinite (*channels);
        report.expect (rendered, std::string ("renders a stereo drum pattern in ") + precision + " precision");

        // NaN counts as an infinite difference in largestDifference(), so a broken output would
        // pass the test against the dry signal below.
        if (! rendered)
            continue;

        RenderedOutput::Channels dry;

        for (int c = 0; c < numChannels; ++c)
            dry.push_back (DrumSignal::makeChannel (c, numFrames));

        // Guards against a processor that merely copies its input: at least one sample must move
        // by more than 0.001.
        report.expect (RenderedOutput::largestDifference (*channels, dry) > 1.0e-3,
                       std::string ("the ") + precision + " precision output differs from the dry input");
    }
}

// Saves the state, changes a value, loads the state back and saves again. Both the controller's
// value and the bytes of the second save must agree with those from before.
void SmokeHost::checkStateRoundTrip()
{
    MemoryStream saved;
    const auto savedResult = component->getState (&saved);
    report.expect (savedResult == kResultOk && ! saved.getBytes().empty(),
                   "saves the state (" + std::to_string (saved.getBytes().size()) + " bytes)");
    // Kept for the comparison with the reference, and compared below with the second save.
    output.state = saved.getBytes();

    const auto id = parameterIds[restoredParameter];
    // Read back rather than taken from parameterSettings, so the test also holds if the value has
    // changed since it was set.
    const auto expected = controller->getParamNormalized (id);
    controller->setParamNormalized (id, overwrittenValue);

    saved.rewind();
    report.expect (component->setState (&saved) == kResultOk, "restores the state into the component");
    // The component has read the stream, so it is rewound before the controller gets the same
    // bytes.
    saved.rewind();
    // The result is not tested, since kNotImplemented is a normal answer here, as in connect();
    // the value read back next decides.
    controller->setComponentState (&saved);
    report.expect (std::abs (controller->getParamNormalized (id) - expected) < 1.0e-6,
                   std::string ("the restored state brings ") + restoredParameter + " back to " + describe (expected));

    MemoryStream again;
    component->getState (&again);
    report.expect (again.getBytes() == output.state, "the restored component saves the same state");
}

// Opens the editor in a real window and checks its size and picture, at its own size or at the one
// given by guiSize. Each failed precondition ends the check early, and run() goes on to the
// comparison.
void SmokeHost::checkEditor()
{
    if (! options.openEditor)
        return;

    // With a window size in the settings file the editor reads when it opens,
    // the view is the editor's size times that size's desktop scale.
    auto width = EditorFace::width, height = EditorFace::height;
    // Declared ahead of the view and the window, so it is destroyed after both and exists for as
    // long as the editor is open.
    std::unique_ptr<EditorSettings> settings;

    if (! options.guiSize.empty())
    {
        settings = std::make_unique<EditorSettings> (options.guiSize);

        // sizeFor() also replaces width and height with the size to expect, which the checks below
        // then use.
        if (! report.expect (settings->isWritten() && EditorSettings::sizeFor (options.guiSize, width, height),
                             "writes a settings file with the window size \"" + options.guiSize + "\""))
            return;
    }

    auto view = owned (controller->createView (Vst::ViewType::kEditor));

    if (! report.expect (view != nullptr, "the controller creates an editor view"))
        return;

    ViewRect size;
    view->getSize (&size);
    report.expect (size.getWidth() == width && size.getHeight() == height,
                   "the editor is " + std::to_string (size.getWidth()) + " x " + std::to_string (size.getHeight()));

    const auto platformType = EditorWindow::getPlatformType();

    if (! report.expect (view->isPlatformTypeSupported (platformType) == kResultTrue,
                         std::string ("the editor supports ") + platformType + " windows"))
        return;

    // Takes the size that the view reports, not the expected one, so the window fits the editor
    // even when the size check has failed.
    EditorWindow window (size.getWidth(), size.getHeight());

    if (! report.expect (window.isOpen(), "opens a host window"))
        return;

    if (report.expect (window.attach (*view), "the editor attaches to the host window"))
    {
        // The detailed checks of the face apply to the editor's own size; another size gets the
        // simpler test of dimensions and colours.
        if (settings != nullptr)
            checkScaledEditor (window, width, height);
        else
            checkEditorFace (window);
    }

    // Reached after a refused attachment too, and before the window and the view go out of scope.
    window.detach (*view);
}

// Leaves output.editorFace unset, so a run with a window size neither stores a face in the
// reference nor compares one.
void SmokeHost::checkScaledEditor (EditorWindow& window, int width, int height)
{
    const auto face = window.captureSteady (steadyTimeoutMilliseconds);

    if (! options.screenshot.empty())
        report.expect (face.writePng (options.screenshot), "saves the picture as " + options.screenshot);

    // The face at 1:1 holds thousands of colours; a window the editor did not
    // paint holds one or a few.
    constexpr size_t paintedColours = 1000;
    report.expect (face.getWidth() == width && face.getHeight() == height && face.countColours() >= paintedColours,
                   "the window shows the editor at " + std::to_string (face.getWidth()) + " x "
                       + std::to_string (face.getHeight()) + " pixels in " + std::to_string (face.countColours())
                       + " colours");
}

// Takes the picture with Power on, turns Power off through the controller to see the editor
// follow, and then restores the value. The first picture serves both as the reference face and as
// the basis for judging the second.
void SmokeHost::checkEditorFace (EditorWindow& window)
{
    const auto face = window.captureSteady (steadyTimeoutMilliseconds);

    // A picture of another size ends the check, as the checks that follow expect the editor's own
    // dimensions.
    if (! report.expect (face.getWidth() == EditorFace::width && face.getHeight() == EditorFace::height,
                         "takes a picture of the window: " + std::to_string (face.getWidth()) + " x "
                             + std::to_string (face.getHeight()) + " pixels"))
        return;

    if (! options.screenshot.empty())
        report.expect (face.writePng (options.screenshot), "saves the picture as " + options.screenshot);

    const auto power = parameterIds[powerParameter];
    const auto powerValue = controller->getParamNormalized (power);

    // Normalised values run from 0 to 1, so a switch counts as on from the middle upwards. With
    // Power off, the check of the lit face would be meaningless.
    if (! report.expect (powerValue >= 0.5, "Power is on"))
        return;

    EditorFace::checkPowerOn (face, report);
    // Stored before Power is switched, so the reference shows the editor in its normal state.
    output.editorFace = face;

    controller->setParamNormalized (power, 0.0);
    // The old picture already holds still, so captureSteady() alone could return it before the
    // editor has reacted. Serving messages first gives the change time to arrive and be painted.
    window.dispatchMessages (repaintMilliseconds);
    EditorFace::checkPowerOff (window.captureSteady (steadyTimeoutMilliseconds), face, report);

    // Puts back the value read above and lets the editor take it in before the window is detached.
    controller->setParamNormalized (power, powerValue);
    window.dispatchMessages (repaintMilliseconds);
}

// Writing comes first and does not exclude reading; with the same path for both, the run is
// compared with the file it has just written.
void SmokeHost::compareWithReference()
{
    if (! options.referenceToWrite.empty())
        report.expect (output.writeTo (options.referenceToWrite), "writes the reference " + options.referenceToWrite);

    if (options.referenceToRead.empty())
        return;

    RenderedOutput reference;

    if (! report.expect (reference.readFrom (options.referenceToRead), "reads the reference " + options.referenceToRead))
        return;

    // A render that failed on one side alone differs in its number of channels, which gives
    // infinity and so exceeds either tolerance.
    const auto singleDifference = RenderedOutput::largestDifference (output.singlePrecision, reference.singlePrecision);
    const auto doubleDifference = RenderedOutput::largestDifference (output.doublePrecision, reference.doublePrecision);

    report.expect (singleDifference <= singlePrecisionTolerance,
                   "single precision matches the reference (largest difference " + describe (singleDifference) + ")");
    report.expect (doubleDifference <= doublePrecisionTolerance,
                   "double precision matches the reference (largest difference " + describe (doubleDifference) + ")");
    report.expect (output.state == reference.state, "the saved state equals the reference's byte for byte");

    // A run without the editor has no face, so the pictures are compared only when both runs took
    // one.
    if (! output.editorFace.isEmpty() && ! reference.editorFace.isEmpty())
    {
        const auto differences = output.editorFace.countDifferences (reference.editorFace, EditorFace::getVaryingAreas());
        report.expect (differences == 0, "the editor's face equals the reference's outside the LED and the program selector ("
                                             + std::to_string (differences) + " pixels differ)");
    }
}

// Takes everything down in the reverse of the order in which it was built. After an aborted setup
// some or all pointers are null, and those parts are skipped.
void SmokeHost::tearDown()
{
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    // The extra interface pointers are dropped first, which leaves one pointer each to the
    // component and the controller for the calls to terminate().
    componentConnection = nullptr;
    controllerConnection = nullptr;
    processor = nullptr;

    if (controller != nullptr)
        controller->terminate();

    if (component != nullptr)
        component->terminate();

    // The factory goes last, after the objects it created, and all are released while the module
    // is still open, since their code lives in it.
    controller = nullptr;
    component = nullptr;
    factory = nullptr;

    // Meaningful only at this point, as the component and the controller may hold the host context
    // until they are terminated or destroyed. A count above zero means that a reference was
    // leaked.
    report.expect (hostApplication.getReferenceCount() == 0, "the plug-in released the host context");
}

} // namespace TMB
