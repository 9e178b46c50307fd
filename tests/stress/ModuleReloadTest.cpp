#include "PluginLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <unistd.h>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numCycles = 200;
constexpr double allowedGrowth = 0.05;

/** The resident set size of this process, from /proc. */
long residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long sizePages = 0, residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * sysconf (_SC_PAGESIZE);
}

/** Opens the built bundle, creates an instance, processes one block and releases everything. */
void loadProcessAndUnload (long* residentWhileLoaded = nullptr)
{
    TMB::PluginLoader loader;
    const auto opened = loader.open (TMB::PluginLoader::getBuiltBundle());
    ASSERT_TRUE (opened.wasOk()) << opened.getErrorMessage();

    juce::String error;
    auto instance = loader.createInstance (sampleRate, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;

    instance->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), blockSize);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, (float) std::sin (0.05 * i) * 0.5f);

    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        ASSERT_TRUE (std::isfinite (buffer.getMagnitude (ch, 0, blockSize)));

    if (residentWhileLoaded != nullptr)
        *residentWhileLoaded = residentBytes();

    instance->releaseResources();
}

/**
    The real module, loaded through JUCE's VST3 hosting as a host loads it,
    200 times in one process: each cycle scans the bundle, creates an
    instance, prepares it, processes a block and destroys it all again. The
    memory the process holds afterwards stays within 5 % of what it held with
    the first instance loaded.
*/
TEST (ModuleReload, TwoHundredLoadsKeepTheMemoryFlat)
{
    long afterFirstLoad = 0;
    loadProcessAndUnload (&afterFirstLoad);
    ASSERT_GT (afterFirstLoad, 0);

    for (int cycle = 1; cycle < numCycles; ++cycle)
    {
        loadProcessAndUnload();

        if (HasFatalFailure())
            FAIL() << "cycle " << cycle;
    }

    const auto afterLoop = residentBytes();
    std::cout << "[ reload   ] resident after the first load " << afterFirstLoad / 1024 << " KiB, after "
              << numCycles << " cycles " << afterLoop / 1024 << " KiB\n";

    EXPECT_LE ((double) afterLoop, (double) afterFirstLoad * (1.0 + allowedGrowth));
}

} // namespace
