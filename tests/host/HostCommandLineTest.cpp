/*
 * Runs the host's command line through HostToolRun and checks its exit code and printed text. One
 * test covers `info` on the built plug-in, a table of cases covers bad arguments and paths, and a
 * last one covers a bundle folder with nothing in it.
 */
#include "HostToolRun.h"
#include "PluginLoader.h"

#include <gtest/gtest.h>

namespace TMB::test
{
namespace
{

TEST (HostCommandLineTest, InfoOnTheBuiltBundleReportsWhatTheHostSees)
{
    const auto run = HostToolRun::run ({ "info" });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    for (const auto* expected : { "vendor          Tamberlo", "category          Fx|EQ|Dynamics",
                                  "version    3.0.0", "latency    0 samples", "stereo -> stereo    accepted",
                                  "mono -> stereo      refused", "Parameters (12;", "Programs (4, current 0)",
                                  "3  BassDrum" })
        EXPECT_TRUE (run.output.contains (expected)) << expected << "\n" << run.output;

    const auto builtBundle = PluginLoader::getBuiltBundle().getFullPathName();
    // Without a path `info` must pick the built bundle, so naming that bundle has to give exactly
    // the same output.
    EXPECT_EQ (HostToolRun::run ({ "info", builtBundle }).output, run.output);
}

struct FailureCase
{
    const char* name;
    juce::StringArray arguments;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in place of the object's
// raw bytes.
void PrintTo (const FailureCase& failureCase, std::ostream* os)
{
    *os << failureCase.name;
}

class HostCommandLineFailureTest : public testing::TestWithParam<FailureCase>
{
};

TEST_P (HostCommandLineFailureTest, PrintsOneLineAndFails)
{
    const auto run = HostToolRun::run (GetParam().arguments);

    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.startsWith ("quillet-host: ")) << run.output;
    EXPECT_TRUE (run.output.contains (GetParam().message)) << run.output;
    // trimEnd() drops the final line break, so one that is still found means a second line.
    EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << run.output;
}

juce::String missingBundle()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("NoSuchPlugin.vst3").getFullPathName();
}

juce::String folderThatIsNoBundle()
{
    // The folder exists, so this case gets past the missing-path error to the one about what a
    // bundle is.
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
}

// The last argument turns each case's `name` into part of the test's name, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P (
    Errors, HostCommandLineFailureTest,
    testing::Values (
        FailureCase { "NoCommand", {}, "no command given" },
        FailureCase { "UnknownCommand", { "render-all" }, "unknown command \"render-all\"" },
        FailureCase { "TwoBundles", { "info", "a.vst3", "b.vst3" }, "at most one bundle" },
        FailureCase { "UnknownOption", { "info", "--verbose" }, "no option \"--verbose\"" },
        FailureCase { "MissingBundle", { "info", missingBundle() }, "no plug-in bundle at" },
        FailureCase { "NotABundle", { "info", folderThatIsNoBundle() }, "is not a VST3 bundle" }),
    [] (const testing::TestParamInfo<FailureCase>& test) { return std::string (test.param.name); });

TEST (HostCommandLineTest, EmptyBundleFolderIsNotLoadable)
{
    // TemporaryFile only picks an unused name; createDirectory() then makes that folder along with
    // the bundle inside it.
    const juce::TemporaryFile folder;
    const auto bundle = folder.getFile().getChildFile ("Empty.vst3");
    ASSERT_TRUE (bundle.createDirectory().wasOk());

    const auto run = HostToolRun::run ({ "info", bundle.getFullPathName() });
    // Removed recursively, since TemporaryFile's own deletion can't remove a folder that has
    // something in it, and before the checks, which need only `run`.
    folder.getFile().deleteRecursively();

    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("could not be loaded as a VST3 module")) << run.output;
}

} // namespace
} // namespace TMB::test
