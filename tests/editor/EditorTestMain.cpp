#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    // The editor reads and writes its settings under the user's home folder:
    // these tests get a fresh one of their own, so no real user's settings
    // are ever read or touched.
    const TMB::test::TemporaryHome home ("quillet-editor-tests");

    if (! home.isActive())
        return 1;

    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
