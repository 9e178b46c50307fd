#pragma once

#include "EditorWindow.h"
#include "HostApplication.h"
#include "ModuleLibrary.h"
#include "RenderedOutput.h"
#include "SmokeReport.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <map>
#include <string>

namespace TMB
{

/**
    Drives one Quillet module through what a VST3 host does with it: load
    and exports, factory and classes, component and controller, connection,
    parameters, buses, processing in both precisions, state, editor and
    unloading, and checks each step.
*/
class SmokeHost
{
public:
    struct Options
    {
        std::string bundle;           ///< the Quillet.vst3 bundle folder
        std::string referenceToWrite; ///< where to save this run's output, or empty
        std::string referenceToRead;  ///< a saved output to compare with, or empty
        bool openEditor = false;      ///< open the editor in a window and check its face
        std::string screenshot;       ///< where to save a PNG of the editor's window, or empty
        std::string guiSize;          ///< a window size for the editor's settings file ("xs" to "xxl"), or empty
    };

    explicit SmokeHost (Options options);

    /** Runs every step; true when every check passed. */
    bool run();

private:
    bool loadModule();
    bool readFactory();
    bool createInstance();
    bool connect();
    bool findParameters();
    bool setUpBuses();
    void renderBothPrecisions();
    void checkStateRoundTrip();
    void checkEditor();
    void checkEditorFace (EditorWindow& window);
    void checkScaledEditor (EditorWindow& window, int width, int height);
    void compareWithReference();
    void tearDown();

    template <typename Sample>
    RenderedOutput::Channels render (Steinberg::int32 symbolicSampleSize);

    Options options;
    SmokeReport report;
    HostApplication hostApplication;
    ModuleLibrary module;

    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    Steinberg::TUID effectClassId {};
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;

    std::map<std::string, Steinberg::Vst::ParamID> parameterIds;
    RenderedOutput output;
};

} // namespace TMB
