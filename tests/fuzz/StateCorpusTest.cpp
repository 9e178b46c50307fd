#include "StateRestoreCheck.h"

#include <gtest/gtest.h>

namespace
{

/** Restores every file of `folder` as a host would and expects nothing to break. */
void checkFolder (const juce::File& folder)
{
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
    {
        SCOPED_TRACE (file.getFileName().toStdString());

        juce::MemoryBlock blob;
        ASSERT_TRUE (file.loadFileAsData (blob));

        const auto problems = TMB::test::checkStateRestore (blob.getData(), (int) blob.getSize());
        EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n");
    }
}

/** The seed corpus of the fuzzer, and every input that the fuzzer ever failed on. */
TEST (StateCorpus, EverySeedAndEveryFormerFailureIsHandled)
{
    const juce::File corpus (QUILLET_FUZZ_CORPUS);
    ASSERT_GT (corpus.getNumberOfChildFiles (juce::File::findFiles), 0) << corpus.getFullPathName();

    checkFolder (corpus);
    checkFolder (juce::File (QUILLET_FUZZ_REGRESSIONS));
}

} // namespace
