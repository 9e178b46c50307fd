/*
 * Checks how menu choices are saved as a small JSON file and what happens when saving fails. A
 * test usually prepares the settings file or its folder, opens an editor, which reads the
 * settings, and passes an item id to handleMenuResult, which applies the choice and writes the
 * file. The failure tests block the folder, remove its write permission or limit the file size,
 * and then check that the old content is still whole. The last test calls AtomicTextFile directly
 * to see its error messages.
 */
#include "EditorTestSupport.h"

#include "AtomicTextFile.h"

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    // There is no line break after the closing brace. With the carriage returns the text has 82
    // bytes: 3 for the opening line, 26, 33 and 19 for the settings, and 1 for the brace.
    const juce::String defaultText = "{\r\n  \"knob_mode\": \"linear\",\r\n  \"knob_sensitivity\": \"normal\",\r\n  \"gui_size\": \"m\"\r\n}";

    class SettingsSave : public SettingsFolder
    {
    protected:
        static juce::MemoryBlock bytesOf (const juce::File& file)
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            return bytes;
        }

        // Has the same result type as the overload for files, so a file and an expected text can
        // be compared byte for byte.
        static juce::MemoryBlock bytesOf (const juce::String& text)
        {
            return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        static int filesIn (const juce::File& dir)
        {
            // Visible entries and names with a leading dot are counted separately. Leaving hidden
            // files out of the first count keeps a dot file from counting twice.
            return dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*")
                 + dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*");
        }
    };

    TEST_F (SettingsSave, WritesTheDefaultsAsEightyTwoBytesOfJson)
    {
        EditorFixture f;
        f.quilletEditor().menu.saveSettings();

        ASSERT_EQ (defaultText.getNumBytesAsUTF8(), 82u);
        EXPECT_EQ (bytesOf (settingsFile()), bytesOf (defaultText));
        EXPECT_EQ (filesIn (folder()), 1) << "no temporary file is left";
    }

    TEST_F (SettingsSave, AChoiceRewritesOnlyItsLine)
    {
        writeSettings (defaultText);
        EditorFixture f;
        auto& menu = f.quilletEditor().menu;
        // The getters return menu item ids, not positions in a group: linear is 1, normal is 3 and
        // m is 8. Passing 2 to handleMenuResult therefore selects circular.
        EXPECT_EQ (menu.getKnobMode(), 1);
        EXPECT_EQ (menu.getKnobSensitivity(), 3);
        EXPECT_EQ (menu.getGuiSize(), 8);

        menu.handleMenuResult (2);
        EXPECT_EQ (settingsFile().loadFileAsString(), defaultText.replace ("\"linear\"", "\"circular\""));
    }

    TEST_F (SettingsSave, DropsUnknownKeysAndNormalisesUnknownValues)
    {
        // XL is not a known size and becomes m, colour disappears, low is kept, and the missing
        // knob mode becomes linear. Choosing linear again still rewrites the file.
        writeSettings ("{\"gui_size\": \"XL\", \"colour\": \"red\", \"knob_sensitivity\": \"low\"}");
        EditorFixture f;
        f.quilletEditor().menu.handleMenuResult (1);

        EXPECT_EQ (settingsFile().loadFileAsString(),
                   defaultText.replace ("\"normal\"", "\"low\""));
    }

    TEST_F (SettingsSave, CreatesTheMissingFolder)
    {
        ASSERT_FALSE (folder().exists());
        EditorFixture f;
        f.quilletEditor().menu.handleMenuResult (5);

        EXPECT_TRUE (folder().isDirectory());
        EXPECT_TRUE (settingsFile().loadFileAsString().contains ("\"knob_sensitivity\": \"low\""));
    }

    TEST_F (SettingsSave, KeepsAPlainFileWhereTheFolderBelongsAndStillAppliesTheChoice)
    {
        ASSERT_TRUE (folder().getParentDirectory().createDirectory());
        // A plain file stands where the folder should be, so the settings cannot be saved. The
        // choice still has to reach the knobs and the menu.
        ASSERT_TRUE (folder().replaceWithText ("someone else's"));
        EditorFixture f;
        auto& editor = f.quilletEditor();
        editor.menu.handleMenuResult (2);

        EXPECT_EQ (folder().loadFileAsString(), "someone else's");
        EXPECT_EQ (editor.knobs[0]->getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (editor.menu.getKnobMode(), 2);
    }

    TEST_F (SettingsSave, ReplacesAnEmptyFolderNamedLikeTheFileButNotAFullOne)
    {
        // A folder has the settings file's name. Reading it yields the defaults, and the first
        // save may replace it because it is empty.
        ASSERT_TRUE (settingsFile().createDirectory());
        EditorFixture f;
        auto& menu = f.quilletEditor().menu;
        EXPECT_EQ (menu.getKnobMode(), 1);

        menu.handleMenuResult (2);
        ASSERT_TRUE (settingsFile().existsAsFile());
        EXPECT_TRUE (settingsFile().loadFileAsString().contains ("circular"));

        ASSERT_TRUE (settingsFile().deleteFile());
        ASSERT_TRUE (settingsFile().createDirectory());
        // With something inside, the folder must survive the next save, even though the choice is
        // then not stored.
        ASSERT_TRUE (settingsFile().getChildFile ("keep").replaceWithText ("x"));
        menu.handleMenuResult (1);
        EXPECT_TRUE (settingsFile().getChildFile ("keep").existsAsFile());
    }

    /** Makes every write to a regular file fail past `bytes` bytes while it lives, as a full disk does. */
    struct FileSizeLimit
    {
        explicit FileSizeLimit (rlim_t bytes)
        {
            getrlimit (RLIMIT_FSIZE, &previous);
            // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
            // ignored the write returns an error instead, so this has to come before the limit is
            // lowered.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            rlimit limit = previous;
            // Only the soft limit changes. The hard limit stays as it was, so the destructor can
            // raise the soft one again without special rights.
            limit.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limit);
        }

        ~FileSizeLimit()
        {
            // Undone in reverse order: the limit is lifted before the signal gets its old handler
            // back.
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };

    TEST_F (SettingsSave, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
    {
        writeSettings (defaultText);
        EditorFixture f;
        auto& menu = f.quilletEditor().menu;

        {
            // The new text needs 84 bytes, so it cannot fit into 10. The limit covers the whole
            // process, and the inner block ends it before anything else is checked.
            const FileSizeLimit fullDisk (10);
            menu.handleMenuResult (2);
        }

        EXPECT_EQ (bytesOf (settingsFile()), bytesOf (defaultText));
        EXPECT_EQ (filesIn (folder()), 1);
        EXPECT_EQ (menu.getKnobMode(), 2);
    }

    TEST_F (SettingsSave, AReadOnlyFolderLeavesTheOldFileWhole)
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "permissions do not stop root";

        writeSettings (defaultText);
        // Only the folder becomes read-only, not the file in it. Overwriting the file in place
        // would still work, and the comparison below would show it.
        ASSERT_TRUE (folder().setReadOnly (true, false));
        EditorFixture f;
        f.quilletEditor().menu.handleMenuResult (2);
        // Made writable again before the check, since a read-only folder would also block the
        // removal of its contents.
        folder().setReadOnly (false, false);

        EXPECT_EQ (bytesOf (settingsFile()), bytesOf (defaultText));
    }

    TEST (AtomicWrites, SayWhyTheyFailed)
    {
        // The kernel provides /proc, and no ordinary folder can be created there, so this write
        // fails for root as well.
        const auto missing = juce::File ("/proc/no-such-folder/settings.json");
        const auto result = AtomicTextFile::write (missing, "text");
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());

        // Only chooses an unused name and deletes the file at the end; it does not create it.
        const juce::TemporaryFile target (".txt");
        {
            const FileSizeLimit fullDisk (3);
            const auto tooLong = AtomicTextFile::write (target.getFile(), "longer than three bytes");
            ASSERT_TRUE (tooLong.failed());
            // Accepts either the system's own wording, File too large, or a message that speaks of
            // what could not be written.
            EXPECT_TRUE (tooLong.getErrorMessage().containsIgnoreCase ("large")
                         || tooLong.getErrorMessage().containsIgnoreCase ("written")) << tooLong.getErrorMessage();
        }

        // The failed write must leave no partial file behind, and with the limit gone the same
        // path can be written normally.
        EXPECT_FALSE (target.getFile().exists());
        EXPECT_TRUE (AtomicTextFile::write (target.getFile(), "whole").wasOk());
        EXPECT_EQ (target.getFile().loadFileAsString(), "whole");
    }
}
