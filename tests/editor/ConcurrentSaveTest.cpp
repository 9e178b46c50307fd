#include "EditorTestSupport.h"

#include "SettingsFile.h"

#include <fstream>
#include <iterator>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    /** The whole file as it is read from one open file, whatever is renamed over its name meanwhile. */
    juce::String contentsOf (const juce::File& file)
    {
        std::ifstream stream (file.getFullPathName().toStdString(), std::ios::binary);
        return juce::String (std::string (std::istreambuf_iterator<char> (stream), {}));
    }

    juce::String settingsText (const char* knobMode, const char* guiSize)
    {
        return juce::String ("{\r\n  \"knob_mode\": \"") + knobMode + "\",\r\n  \"knob_sensitivity\": \"normal\",\r\n  \"gui_size\": \""
             + guiSize + "\"\r\n}";
    }

    using ConcurrentSave = SettingsFolder;

    TEST_F (ConcurrentSave, TwoInstancesSavingAtOnceAlwaysLeaveOneWholeState)
    {
        // One instance switches the knob mode, the other the window size;
        // each writes its own whole settings object every time, starting from
        // what it read when it opened.
        juce::StringArray written;

        for (const auto* knobMode : { "linear", "circular" })
            for (const auto* guiSize : { "m", "xl", "xs" })
                written.add (settingsText (knobMode, guiSize));

        juce::ChildProcess first, second;
        ASSERT_TRUE (first.start (juce::StringArray { QUILLET_SETTINGS_WRITER, "2000", "2", "1" }, 0));
        ASSERT_TRUE (second.start (juce::StringArray { QUILLET_SETTINGS_WRITER, "2000", "10", "6" }, 0));

        int reads = 0, unexpected = 0, unreadable = 0;

        while (first.isRunning() || second.isRunning())
        {
            if (! settingsFile().existsAsFile())
                continue;

            ++reads;

            if (const auto text = contentsOf (settingsFile()); ! written.contains (text))
            {
                ++unexpected;
                ADD_FAILURE() << "read a settings file that no instance wrote:\n" << text;
            }

            // An editor opening meanwhile reads one of them too, never a mixture.
            if (! SettingsFile::read (settingsFile()).isObject())
                ++unreadable;
        }

        EXPECT_EQ (first.getExitCode(), 0u);
        EXPECT_EQ (second.getExitCode(), 0u);
        EXPECT_GT (reads, 0);
        EXPECT_EQ (unexpected, 0) << "of " << reads << " reads";
        EXPECT_EQ (unreadable, 0) << "of " << reads << " reads";
        EXPECT_TRUE (written.contains (settingsFile().loadFileAsString()));
        EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file is left";
    }
}
