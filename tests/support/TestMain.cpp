#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // JUCE's message manager and its singletons must exist while processors
    // and parameter states are created, as they do inside a host.
    const juce::ScopedJuceInitialiser_GUI juce;

    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
