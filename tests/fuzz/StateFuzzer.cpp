#include "StateRestoreCheck.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

// JUCE's message manager and singletons must exist for as long as libFuzzer
// runs. They are never shut down: libFuzzer leaves through exit(), where
// JUCE's shutdown would run after its own static data is gone.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return -1;

    const auto problems = TMB::test::checkStateRestore (data, (int) size);

    if (problems.isEmpty())
        return 0;

    std::fprintf (stderr, "%s\n", problems.joinIntoString ("\n").toRawUTF8());
    std::abort();
}
