// Chooses menu items in a loop, as a user of another instance would: each
// choice rewrites the settings file under $HOME. Used by the test of
// instances saving at the same moment.
//
//     quillet-settings-writer COUNT ID...

#include "ProcessorHarness.h"
#include "QuilletEditor.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;

    const auto count = std::atoi (argv[1]);
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = TMB::test::makeQuillet();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto& menu = dynamic_cast<TMB::QuilletEditor&> (*editor).menu;

    for (int i = 0; i < count; ++i)
        menu.handleMenuResult (std::atoi (argv[2 + i % (argc - 2)]));

    return 0;
}
