#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

/** Every seed of the settings fuzzer read as the editor reads its settings file, with what each must give. */
TEST (SettingsCorpus, EverySeedReadsAsExpected)
{
    // The knob mode each file yields; "" where the file reads as nothing at all.
    const std::map<juce::String, juce::String> expected {
        { "byte-order-mark", "circular" },
        { "deep-arrays", "" },
        { "defaults", "linear" },
        { "escapes", "circular" },
        { "every-choice", "circular" },
        { "other-types", "2" },
        { "quote-inside-single-quotes", "" },
        { "sixteen-objects", "" },
        { "too-large", "" },
        { "unknown-values", "" },
        { "unterminated", "" },
        { "utf16", "" },
    };

    const juce::File corpus (QUILLET_SETTINGS_CORPUS);
    const auto files = corpus.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (files.size(), (int) expected.size()) << corpus.getFullPathName();

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        ASSERT_EQ (expected.count (file.getFileName()), 1u);

        const auto parsed = TMB::SettingsFile::read (file);
        EXPECT_EQ (parsed.getProperty ("knob_mode", {}).toString(), expected.at (file.getFileName()));
    }
}

} // namespace
