/*
 * Runs the host tool's `editor` command under conditions it must refuse, and checks the exit code
 * and the one line it prints. The table at the end holds the arguments that follow the word
 * `editor`, the expected code and a piece of the message, and a single parameterised test goes
 * through it. The missing display cannot be expressed as an argument, so it has a test of its own
 * that changes the environment around one run.
 */
#include "HostToolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace TMB::test
{
namespace
{

constexpr int failureExitCode = 1;
// Expected where the arguments themselves are wrong. The table expects 1 where they read well but
// a file or folder stands in the way.
constexpr int usageExitCode = 2;

struct FailureCase
{
    const char* name;
    juce::StringArray arguments;
    int exitCode;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo (const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

// An empty path gives the folder itself, which the ScreenshotIsAFolder case relies on.
juce::String inTemporaryFolder (const char* path)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (path).getFullPathName();
}

class EditorCommandFailureTest : public testing::TestWithParam<FailureCase>
{
};

TEST_P (EditorCommandFailureTest, PrintsOneLineAndFails)
{
    juce::StringArray arguments { "editor" };
    arguments.addArray (GetParam().arguments);
    const auto run = HostToolRun::run (arguments);

    EXPECT_EQ (run.exitCode, GetParam().exitCode) << run.output;
    EXPECT_TRUE (run.output.startsWith ("quillet-host: ")) << run.output;
    EXPECT_TRUE (run.output.contains (GetParam().message)) << run.output;
    // trimEnd drops the closing newline, so a newline still found means a second line.
    EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << run.output;
}

// The names end up in the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P (
    Errors, EditorCommandFailureTest,
    testing::Values (
        FailureCase { "UnknownOption", { "--plot", "x.png" }, usageExitCode, "editor has no option \"--plot\"" },
        FailureCase { "TwoBundles", { "a.vst3", "b.vst3" }, usageExitCode, "editor takes at most one bundle" },
        FailureCase { "OptionWithoutValue", { "--program" }, usageExitCode, "--program: 1 required NAME|INDEX missing" },
        FailureCase { "SettingWithoutValue", { "--set", "Attack" }, usageExitCode, "--set wants ID=VALUE" },
        FailureCase { "UnknownParameter", { "--set", "Attak=0.5" }, usageExitCode, "unknown parameter \"Attak\"" },
        FailureCase { "ValueOutOfRange", { "--set", "Attack=2" }, usageExitCode, "Attack takes a value from 0 to 1" },
        FailureCase { "ValueNotWhollyANumber", { "--set", "Attack=0.5.5" }, usageExitCode,
                      "Attack takes a value from 0 to 1 (got \"0.5.5\")" },
        FailureCase { "EmptyInput", { "--in", "" }, usageExitCode, "--in needs a value, not an empty text" },
        FailureCase { "ScreenshotOverTheInput", { "--in", inTemporaryFolder ("drums.wav"), "--screenshot",
                                                  inTemporaryFolder ("drums.wav") },
                      usageExitCode, "--in and --screenshot name the same file" },
        FailureCase { "ScreenshotIsAFolder", { "--screenshot", inTemporaryFolder ("") }, failureExitCode, "it is a folder" },
        FailureCase { "UnknownProgram", { "--program", "Cowbell" }, usageExitCode, "unknown program \"Cowbell\"" },
        FailureCase { "NoScreenshotFolder", { "--screenshot", inTemporaryFolder ("no-such-folder/face.png") },
                      failureExitCode, "no such folder" },
        FailureCase { "NoInputFile", { "--in", inTemporaryFolder ("no-such-drums.wav") }, failureExitCode,
                      "no input file at" },
        FailureCase { "NoBundle", { inTemporaryFolder ("NoSuchPlugin.vst3") }, failureExitCode, "no plug-in bundle at" }),
    [] (const testing::TestParamInfo<FailureCase>& failureCase) { return std::string (failureCase.param.name); });

TEST (EditorCommandTest, WithoutADisplayItSaysSoAndFails)
{
    const juce::String display (std::getenv ("DISPLAY"));
    ASSERT_EQ (unsetenv ("DISPLAY"), 0);
    const auto run = HostToolRun::run ({ "editor" });
    // Put back before the expectations, so that tests running later in this process find the
    // display again.
    setenv ("DISPLAY", display.toRawUTF8(), 1);

    EXPECT_EQ (run.exitCode, failureExitCode) << run.output;
    EXPECT_TRUE (run.output.contains ("the editor needs an X display")) << run.output;
}

} // namespace
} // namespace TMB::test
