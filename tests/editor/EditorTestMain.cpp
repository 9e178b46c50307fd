#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main (int argc, char** argv)
{
    // The editor reads and writes its settings under the user's home folder:
    // these tests get a fresh one of their own, so no real user's settings
    // are ever read or touched.
    std::string home = (std::filesystem::temp_directory_path() / "quillet-editor-tests-XXXXXX").string();

    if (mkdtemp (home.data()) == nullptr || setenv ("HOME", home.c_str(), 1) != 0)
        return 1;

    // No window is made here, so no X server is wanted. With DISPLAY unset
    // JUCE connects to :0, where another test's Xvfb may be running, and a
    // server that goes away while connected ends this process. A name
    // without a display number never connects.
    if (setenv ("DISPLAY", "none", 1) != 0)
        return 1;

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juce;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    juce::File (juce::String (home)).deleteRecursively();
    return result;
}
