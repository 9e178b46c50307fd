#include "SettingsFile.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

// The settings file as an editor reads it: any bytes, parsed behind the size
// and depth guards, then asked for the three preferences.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return -1;

    const auto text = juce::String::createStringFromData (data, (int) size);
    const auto parsed = TMB::SettingsFile::parse (text);

    for (const auto* key : { "knob_mode", "knob_sensitivity", "gui_size" })
        if (parsed.getProperty (key, {}).toString().length() > TMB::SettingsFile::maxFileSize)
            std::abort();

    return 0;
}
