/*
 * Checks which address or path the editor hands to the desktop when its banner or a menu entry
 * opens something. A script placed first on the PATH takes the opener's role and appends its
 * arguments to a log; a test triggers one action, then compares the log with the expected call.
 * The editor is built with the fixture, before SetUp changes the PATH, and TearDown puts the old
 * PATH back.
 */
#include "EditorTestSupport.h"

#include "DocumentOpener.h"
#include "ProductInfo.h"

#include <cstdlib>

#include <unistd.h>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    /**
        A stand-in for the desktop's opener: an `xdg-open` first on the PATH
        that only writes down what it was asked to open, one call per line.
    */
    class RecordingOpener : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (folder.createDirectory());
            const auto opener = folder.getChildFile ("xdg-open");
            // The script prints each argument followed by a bar, then ends the line: one argument
            // logs as path| and two would log as a|b|. Comparing against a single trailing bar
            // therefore checks the number of arguments too.
            ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s|' \"$@\" >> '" + log.getFullPathName()
                                                 + "'\necho >> '" + log.getFullPathName() + "'\n",
                                                 false, false, "\n"));
            ASSERT_TRUE (opener.setExecutePermission (true));

            previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
            // The old PATH stays behind the new folder so that other programs are still found.
            setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
        }

        void TearDown() override
        {
            setenv ("PATH", previousPath.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        /** The calls recorded so far, waiting for the first `count` of them. */
        juce::StringArray calls (int count = 1) const
        {
            dispatchMessagesUntil ([&] { return juce::StringArray::fromLines (log.loadFileAsString().trim()).size() >= count; });
            juce::StringArray lines;
            lines.addLines (log.loadFileAsString().trim());
            lines.removeEmptyStrings();
            return lines;
        }

        juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                .getNonexistentChildFile ("quillet-opener", {}, false);
        // Initialised from folder, so it has to be declared after it.
        juce::File log = folder.getChildFile ("calls.log");
        juce::String previousPath;
        EditorFixture f;
    };

    TEST_F (RecordingOpener, TheBannerOpensTheHomePage)
    {
        f.quilletEditor().bannerButton.triggerClick();
        EXPECT_EQ (calls(), juce::StringArray (juce::String (ProductInfo::homePageUrl) + "|"));
    }

    TEST_F (RecordingOpener, CheckForUpdatesOpensTheAccountPage)
    {
        f.quilletEditor().menu.handleMenuResult (12);
        EXPECT_EQ (calls(), juce::StringArray (juce::String (Menu::accountPageUrl) + "|"));
        EXPECT_FALSE (juce::File (f.quilletEditor().menu.getSettingsFilePath()).exists());
    }

    TEST_F (RecordingOpener, TheManualOpensFromTheWebWhenItIsNotInstalled)
    {
        // Entry 13 opens a local manual where there is one, so the web address is requested only
        // without it.
        if (Menu::localManualFile().exists())
            GTEST_SKIP() << "a manual is installed on this machine";

        f.quilletEditor().menu.handleMenuResult (13);
        EXPECT_EQ (calls(), juce::StringArray (Menu::webManualUrl() + "|"));
        EXPECT_TRUE (Menu::webManualUrl().endsWith ("/Tamberlo_Quillet_Manual.pdf"));
    }

    TEST_F (RecordingOpener, AnInstalledManualIsOpenedLocallyAndNeverRun)
    {
        const auto manual = Menu::localManualFile();
        const auto makersFolder = manual.getParentDirectory().getParentDirectory();

        // The cleanup below deletes this whole folder, so it must not have existed before the
        // test.
        if (makersFolder.exists() || geteuid() != 0)
            GTEST_SKIP() << "needs root and no " << makersFolder.getFullPathName() << " of a real installation";

        // A "PDF" that would leave a mark if it were run as a program.
        const auto mark = folder.getChildFile ("was-run");
        ASSERT_TRUE (manual.getParentDirectory().createDirectory());
        ASSERT_TRUE (manual.replaceWithText ("#!/bin/sh\ntouch '" + mark.getFullPathName() + "'\n", false, false, "\n"));
        // Without this permission an attempt to run the file would fail, and the absent mark would
        // prove nothing.
        ASSERT_TRUE (manual.setExecutePermission (true));

        f.quilletEditor().menu.handleMenuResult (13);
        // Collected before the deletion because calls() waits for the opener, and the manual has
        // to exist until then.
        const auto recorded = calls();
        makersFolder.deleteRecursively();

        EXPECT_EQ (recorded, juce::StringArray (manual.getFullPathName() + "|"));
        EXPECT_FALSE (mark.exists());
    }

    TEST_F (RecordingOpener, AnOddPathReachesTheOpenerAsOneArgument)
    {
        // A shell given this name unquoted would split it at the blanks and run the touch command.
        const auto odd = folder.getChildFile ("my \"kit\" $(touch x); `y`.pdf");
        ASSERT_TRUE (odd.replaceWithText ("%PDF"));
        ASSERT_TRUE (DocumentOpener::open (odd));
        EXPECT_EQ (calls(), juce::StringArray (odd.getFullPathName() + "|"));
    }
}
