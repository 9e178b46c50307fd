/*
 * Checks what a host learns about the plug-in before and after creating it: the factory's class
 * description, the instance's own description, its precisions, latency and buses. The last test
 * creates a second instance next to the fixture's and shows that a value set on one does not reach
 * the other, neither in the host's parameters nor in the saved states.
 */
#include "HostFixture.h"

namespace TMB::test
{
namespace
{

using HostIdentityTest = HostFixture;

TEST_F (HostIdentityTest, FactoryListsOneEffectClassByTamberlo)
{
    // Has to stop the test on failure: getFirst returns null for an empty list, and the next line
    // dereferences it.
    ASSERT_EQ (loader.getClasses().size(), 1);

    const auto& description = *loader.getClasses().getFirst();
    EXPECT_EQ (description.name, "Quillet");
    EXPECT_EQ (description.descriptiveName, "Quillet");
    EXPECT_EQ (description.manufacturerName, "Tamberlo");
    EXPECT_EQ (description.version, "3.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_NE (description.uniqueId, 0);
}

TEST_F (HostIdentityTest, CategoryIsAnEffectForEqAndDynamics)
{
    const auto category = loader.getDescription().category;
    EXPECT_TRUE (category.contains ("Fx")) << category;
    EXPECT_EQ (category, "Fx|EQ|Dynamics");
}

TEST_F (HostIdentityTest, InstanceShowsTheSameIdentity)
{
    const auto description = instance->getPluginDescription();
    EXPECT_EQ (instance->getName(), "Quillet");
    EXPECT_EQ (description.manufacturerName, "Tamberlo");
    EXPECT_EQ (description.version, "3.0.0");
    EXPECT_EQ (description.category, "Fx|EQ|Dynamics");
}

TEST_F (HostIdentityTest, ProcessesBothPrecisionsWithoutMidiOrLatency)
{
    EXPECT_TRUE (instance->supportsDoublePrecisionProcessing());
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    // Latency is read after preparation, since a processor may set it there.
    instance->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (instance->getLatencySamples(), 0);
    instance->releaseResources();
}

TEST_F (HostIdentityTest, BusesAreOneStereoInputAndOneStereoOutput)
{
    // These counts guard the calls below, because getBus returns null for an index without a bus.
    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);

    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance->getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (instance->getBus (false, 0)->isEnabledByDefault());
}

TEST_F (HostIdentityTest, InstancesAreIndependent)
{
    auto other = createInstance();
    ASSERT_NE (other, nullptr);

    auto* mine = findParameter (*instance, "Attack");
    auto* theirs = findParameter (*other, "Attack");
    ASSERT_NE (mine, nullptr);
    ASSERT_NE (theirs, nullptr);

    // 0.75 is a sum of powers of two and so exact in float and in double, which lets the saved
    // value be compared with EXPECT_EQ further down.
    mine->setValueNotifyingHost (0.75f);
    EXPECT_EQ (theirs->getValue(), 0.0f);

    // Each processor behind the component has its own value.
    const auto mineSaved = savedProcessorState (*instance);
    const auto theirsSaved = savedProcessorState (*other);
    ASSERT_NE (mineSaved, nullptr);
    ASSERT_NE (theirsSaved, nullptr);
    EXPECT_EQ (savedValue (*mineSaved, "Attack"), 0.75);
    EXPECT_EQ (savedValue (*theirsSaved, "Attack"), 0.0);
}

} // namespace
} // namespace TMB::test
