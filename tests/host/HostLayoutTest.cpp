#include "HostFixture.h"

namespace TMB::test
{
namespace
{

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

void PrintTo (const LayoutCase& layoutCase, std::ostream* os)
{
    *os << layoutCase.name;
}

class HostLayoutTest : public HostFixture,
                       public testing::WithParamInterface<LayoutCase>
{
};

TEST_P (HostLayoutTest, ComponentAnswersAsTheProcessorRules)
{
    const auto& proposal = GetParam();

    auto layout = instance->getBusesLayout();
    layout.getChannelSet (true, 0) = proposal.input;
    layout.getChannelSet (false, 0) = proposal.output;

    EXPECT_EQ (instance->checkBusesLayoutSupported (layout), proposal.accepted);

    // Asking never changes the layout in use.
    EXPECT_EQ (instance->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
}

// A VST3 host can always switch a bus off: JUCE 7's wrapper answers yes and
// keeps the processor on a layout it accepts, feeding it silence on that
// side. So a disabled input is accepted here although the processor itself
// refuses that layout.
INSTANTIATE_TEST_SUITE_P (
    Proposals, HostLayoutTest,
    testing::Values (
        LayoutCase { "MonoToMono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        LayoutCase { "StereoToStereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        LayoutCase { "MonoToStereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        LayoutCase { "StereoToMono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        LayoutCase { "LcrToLcr", juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR(), false },
        LayoutCase { "SurroundToSurround", juce::AudioChannelSet::create5point1(),
                     juce::AudioChannelSet::create5point1(), false },
        LayoutCase { "DisabledToStereo", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), true }),
    [] (const testing::TestParamInfo<LayoutCase>& test) { return std::string (test.param.name); });

} // namespace
} // namespace TMB::test
