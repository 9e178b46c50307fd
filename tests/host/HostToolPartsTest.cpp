/*
 * Tests the building blocks of the command-line host by calling them directly in this process.
 * They cover how a reported tail becomes a sample count, which texts pass as numbers, how
 * arguments become options, help or a refusal, how temporary file names are shortened, and how
 * samples are turned into 24-bit integers. Where many inputs share one check, a table of cases
 * feeds it, so a new case is usually a new row.
 */
#include "HostCommandLine.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "RenderLength.h"
#include "RenderedWav.h"

#include <gtest/gtest.h>

namespace TMB::test
{
namespace
{

// ---- The length of a render: input, then the reported tail ----

struct TailCase
{
    double tailSeconds;
    double sampleRate;
    // The expected count, where 0 means no tail and -1 means a tail that is given no length.
    juce::int64 samples;
};

class RenderLengthTailTest : public testing::TestWithParam<TailCase>
{
};

TEST_P (RenderLengthTailTest, TurnsTheReportedTailIntoSamples)
{
    EXPECT_EQ (RenderLength::toSamples (GetParam().tailSeconds, GetParam().sampleRate), GetParam().samples);
}

// A negative tail or NaN counts as none. For 0.1523 s at 44100 Hz the product is 6716.43, which
// rounds up to 6717. A quotient such as 6716 / 44100 may not multiply back to exactly 6716, so
// plain rounding up could add a sample; these rows guard against that. One hour still gets a
// length, while 3600.5 s and infinity give -1.
INSTANTIATE_TEST_SUITE_P (
    Tails, RenderLengthTailTest,
    testing::Values (TailCase { 0.0, 48000.0, 0 },
                     TailCase { -1.0, 48000.0, 0 },
                     TailCase { std::numeric_limits<double>::quiet_NaN(), 48000.0, 0 },
                     // Whole samples, as VST3 reports them, come back exactly.
                     TailCase { 7200.0 / 48000.0, 48000.0, 7200 },
                     TailCase { 6615.0 / 44100.0, 44100.0, 6615 },
                     TailCase { 6716.0 / 44100.0, 44100.0, 6716 },
                     TailCase { 1.0 / 96000.0, 96000.0, 1 },
                     // Between two samples: rounded up, never cut.
                     TailCase { 0.1523, 44100.0, 6717 },
                     TailCase { 0.15, 44100.0, 6615 },
                     TailCase { 3600.0, 8000.0, 28800000 },
                     TailCase { 3600.5, 48000.0, -1 },
                     TailCase { std::numeric_limits<double>::infinity(), 48000.0, -1 }));

TEST (RenderLengthTest, AddsTheTailUnlessItIsLeftOut)
{
    constexpr double sampleRate = 48000.0;
    constexpr double tail = 7200.0 / sampleRate;

    // The arguments are the input's samples, the tail in seconds, the sample rate and whether the
    // tail is rendered. Here 24000 + 7200 = 31200 samples, and 31200 / 48000 = 0.650 s.
    const RenderLength withTail (24000, tail, sampleRate, true);
    EXPECT_EQ (withTail.getReportedTailSamples(), 7200);
    EXPECT_EQ (withTail.getTailSamples(), 7200);
    EXPECT_EQ (withTail.getTotalSamples(), 31200);
    EXPECT_EQ (withTail.describe(), "31200 samples (0.650 s): the input's 24000 samples, then the plug-in's tail of "
                                    "7200 samples (0.150 s)");

    // Leaving the tail out sets getTailSamples to 0, but the description still names the 7200
    // samples that were reported, so the user can see what was dropped.
    const RenderLength withoutTail (24000, tail, sampleRate, false);
    EXPECT_EQ (withoutTail.getTailSamples(), 0);
    EXPECT_EQ (withoutTail.getTotalSamples(), 24000);
    EXPECT_EQ (withoutTail.describe(), "24000 samples (0.500 s): the input's 24000 samples, without the plug-in's "
                                       "tail of 7200 samples (0.150 s) (--no-tail)");

    const RenderLength noTail (24000, 0.0, sampleRate, true);
    EXPECT_EQ (noTail.getTotalSamples(), 24000);
    EXPECT_EQ (noTail.describe(), "24000 samples (0.500 s): the input's 24000 samples; the plug-in reports no tail");

    // An infinite tail still leaves a finite total when it is not rendered, and isTailEndless
    // reports it all the same.
    const RenderLength endless (24000, std::numeric_limits<double>::infinity(), sampleRate, false);
    EXPECT_TRUE (endless.isTailEndless());
    EXPECT_EQ (endless.getTotalSamples(), 24000);
}

// ---- Numbers on the command line ----

TEST (NumberTextTest, AcceptsOnlyTextThatIsWhollyANumber)
{
    const std::pair<const char*, double> numbers[] { { "0", 0.0 }, { "1", 1.0 }, { "0.5", 0.5 }, { ".5", 0.5 },
                                                     { "5.", 5.0 }, { "5e-1", 0.5 }, { "-0", 0.0 }, { "+0.25", 0.25 },
                                                     { "2.5E+2", 250.0 } };

    for (const auto& [text, expected] : numbers)
    {
        // No case expects -1.0, so a parser that reports success without writing a value is
        // caught.
        double value = -1.0;
        EXPECT_TRUE (NumberText::parseDecimal (text, value)) << text;
        // -0.0 equals 0.0 here, so the case "-0" does not check the sign.
        EXPECT_EQ (value, expected) << text;
    }

    // The whole text has to be a number. Several of these would get past strtod: it skips leading
    // spaces, reads hexadecimal, "inf" and "nan", and stops quietly at the first character it
    // cannot use, as in "0,5". 1e400 lies beyond the largest double, about 1.8e308, and is refused
    // rather than turned into infinity.
    for (const auto* text : { "", "e5", "0.5.5", "1-", " 1", "1 ", "0x1p-1", "inf", "nan", "1e", ".", "-", "1e400",
                              "0,5", "1/2" })
    {
        double value = 0.0;
        EXPECT_FALSE (NumberText::parseDecimal (text, value)) << text;
    }

    int whole = 0;
    EXPECT_TRUE (NumberText::parseWholeNumber ("44100", whole));
    EXPECT_EQ (whole, 44100);

    // Signs, decimals and exponents are refused even where the value is whole, as in "44100.0".
    // "1234567890" would fit in an int but is refused as well, so the accepted range ends below
    // what the type could hold.
    for (const auto* text : { "44100.5", "44100.0", "-1", "+1", "1e3", "", "1234567890", " 1" })
        EXPECT_FALSE (NumberText::parseWholeNumber (text, whole)) << text;
}

// ---- The command line ----

TEST (HostCommandLineParseTest, TakesTheUsualConventions)
{
    HostCommandLine commandLine;
    // Options may be written as "--out FILE" or "--out=FILE". A repeated --out keeps the last
    // value, while each --set is added to a list in the order given, even for the same parameter.
    ASSERT_TRUE (commandLine.parse ({ "render", "--out=first.wav", "--out", "last.wav", "--set", "Mix=0.3",
                                      "--set=Mix=0.9", "--block=64", "--no-tail", "--double" }).wasOk());

    // Read only after the assertion above, since the options mean something only when parsing
    // succeeded.
    const auto& options = commandLine.getRenderOptions();
    EXPECT_EQ (commandLine.getCommand(), HostCommandLine::Command::render);
    EXPECT_EQ (options.outputPath, "last.wav");
    ASSERT_EQ (options.settings.size(), 2);
    EXPECT_EQ (options.settings[1].parameterId, "Mix");
    // Parsing splits ID=VALUE but leaves the value as text.
    EXPECT_EQ (options.settings[1].value, "0.9");
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_FALSE (options.renderTail);
    EXPECT_TRUE (options.doublePrecision);
}

TEST (HostCommandLineParseTest, TheEditorTakesTheSameConventions)
{
    HostCommandLine commandLine;
    ASSERT_TRUE (commandLine.parse ({ "editor", "Other.vst3", "--in=first.wav", "--in", "last.wav", "--program=Toms",
                                      "--program", "Snare", "--set", "Mix=0.3", "--set=Mix=0.9",
                                      "--screenshot=face.png" }).wasOk());

    const auto& options = commandLine.getEditorOptions();
    EXPECT_EQ (commandLine.getCommand(), HostCommandLine::Command::editor);
    // A relative bundle path is resolved against the current working directory.
    EXPECT_EQ (commandLine.getBundle ({}), juce::File::getCurrentWorkingDirectory().getChildFile ("Other.vst3"));
    EXPECT_EQ (options.inputPath, "last.wav");
    EXPECT_EQ (options.program, "Snare");
    ASSERT_EQ (options.settings.size(), 2);
    EXPECT_EQ (options.settings[1].parameterId, "Mix");
    EXPECT_EQ (options.settings[1].value, "0.9");
    EXPECT_EQ (options.screenshotPath, "face.png");
}

TEST (HostCommandLineParseTest, RendersTheTailByDefault)
{
    HostCommandLine commandLine;
    // With neither --no-tail nor a rate given, the tail is rendered at 48000 Hz.
    ASSERT_TRUE (commandLine.parse ({ "render", "--out", "x.wav" }).wasOk());
    EXPECT_TRUE (commandLine.getRenderOptions().renderTail);
    EXPECT_EQ (commandLine.getRenderOptions().sampleRate, 48000.0);
}

TEST (HostCommandLineParseTest, HelpOfOneCommandOrOfAll)
{
    HostCommandLine render;
    // Asking for help parses successfully without --out and replaces the command by help, but the
    // text still belongs to the command that was named.
    ASSERT_TRUE (render.parse ({ "render", "--help" }).wasOk());
    EXPECT_EQ (render.getCommand(), HostCommandLine::Command::help);

    for (const auto* expected : { "Usage: quillet-host render [OPTIONS]", "--out FILE", "--no-tail", "--set ID=VALUE",
                                  "--bits 24|32", "Exit status:" })
        EXPECT_TRUE (render.getHelp().contains (expected)) << expected << "\n" << render.getHelp();

    EXPECT_FALSE (render.getHelp().contains ("Usage: quillet-host info"));

    // All three spellings lead to the same text, the complete usage with every command that the
    // inner loop looks for.
    for (const auto& arguments : { juce::StringArray { "help" }, juce::StringArray { "--help" },
                                               juce::StringArray { "-h" } })
    {
        HostCommandLine all;
        ASSERT_TRUE (all.parse (arguments).wasOk());
        EXPECT_EQ (all.getHelp(), all.getUsage());

        for (const auto* expected : { "Usage: quillet-host info", "Usage: quillet-host render", "--save-state FILE" })
            EXPECT_TRUE (all.getHelp().contains (expected)) << expected;
    }
}

TEST (HostCommandLineParseTest, HelpOfTheEditor)
{
    HostCommandLine editor;
    ASSERT_TRUE (editor.parse ({ "editor", "--help" }).wasOk());
    EXPECT_EQ (editor.getCommand(), HostCommandLine::Command::help);

    // "takes its last value" holds the help to the rule for repeated options that the parsing
    // tests check.
    for (const auto* expected : { "Usage: quillet-host editor [OPTIONS] [BUNDLE]", "--in FILE", "--program NAME|INDEX",
                                  "--set ID=VALUE", "--screenshot FILE.png", "takes its last value", "Exit status:" })
        EXPECT_TRUE (editor.getHelp().contains (expected)) << expected << "\n" << editor.getHelp();

    EXPECT_FALSE (editor.getHelp().contains ("Usage: quillet-host render"));

    HostCommandLine all;
    ASSERT_TRUE (all.parse ({ "help" }).wasOk());
    EXPECT_TRUE (all.getHelp().contains ("Usage: quillet-host editor [OPTIONS] [BUNDLE]")) << all.getHelp();
    EXPECT_TRUE (all.getHelp().contains ("--screenshot FILE.png")) << all.getHelp();
}

struct RefusalCase
{
    // Used as the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    juce::StringArray arguments;
    // Only a part of the error text; the words around it may change without breaking the test.
    const char* message;
};

void PrintTo (const RefusalCase& refusal, std::ostream* os)
{
    *os << refusal.name;
}

class HostCommandLineRefusalTest : public testing::TestWithParam<RefusalCase>
{
};

TEST_P (HostCommandLineRefusalTest, RefusesWithAReason)
{
    HostCommandLine commandLine;
    const auto parsed = commandLine.parse (GetParam().arguments);

    EXPECT_TRUE (parsed.failed());
    EXPECT_TRUE (parsed.getErrorMessage().contains (GetParam().message)) << parsed.getErrorMessage();
}

// An empty value is refused in two ways: "--out" followed by an empty text is reported as an empty
// text, while "--out=" counts as a missing FILE. --set takes exactly one value, so in "--set Mix=1
// Tune=0" the second setting is refused as a stray argument instead of being swallowed. The editor
// rows repeat such cases to show that its messages match, and that an option of render such as
// --out is unknown to it.
INSTANTIATE_TEST_SUITE_P (
    Refusals, HostCommandLineRefusalTest,
    testing::Values (
        RefusalCase { "FractionalRate", { "render", "--out", "x.wav", "--rate", "44100.5" },
                      "--rate must be a whole number of hertz from 8000 to 384000 (got \"44100.5\")" },
        RefusalCase { "RateWithDecimals", { "render", "--out", "x.wav", "--rate", "44100.0" }, "--rate must be a whole number" },
        RefusalCase { "EmptyInput", { "render", "--in", "", "--out", "x.wav" }, "--in needs a value, not an empty text" },
        RefusalCase { "EmptyOutput", { "render", "--out", "" }, "--out needs a value, not an empty text" },
        RefusalCase { "NoOutputAfterEquals", { "render", "--out=" }, "--out: 1 required FILE missing" },
        RefusalCase { "EmptyState", { "render", "--out", "x.wav", "--state", "" }, "--state needs a value" },
        RefusalCase { "EmptyPlot", { "render", "--out", "x.wav", "--plot", "" }, "--plot needs a value" },
        RefusalCase { "EmptyProgram", { "render", "--out", "x.wav", "--program", "" }, "--program needs a value" },
        RefusalCase { "StrayArgument", { "render", "--out", "x.wav", "loud" }, "render takes no argument \"loud\"" },
        RefusalCase { "SetTakesOneValue", { "render", "--out", "x.wav", "--set", "Mix=1", "Tune=0" },
                      "render takes no argument \"Tune=0\"" },
        RefusalCase { "UnknownOption", { "render", "--out", "x.wav", "--louder" }, "render has no option \"--louder\"" },
        // The editor's options are read by the same code as render's.
        RefusalCase { "EditorEmptyInput", { "editor", "--in", "" }, "--in needs a value, not an empty text" },
        RefusalCase { "EditorEmptyScreenshot", { "editor", "--screenshot", "" }, "--screenshot needs a value" },
        RefusalCase { "EditorEmptyProgram", { "editor", "--program", "" }, "--program needs a value" },
        RefusalCase { "EditorSettingWithoutValue", { "editor", "--set", "Mix" }, "--set wants ID=VALUE" },
        RefusalCase { "EditorNoScreenshotAfterEquals", { "editor", "--screenshot=" },
                      "editor: --screenshot: 1 required FILE.png missing" },
        RefusalCase { "EditorUnknownOption", { "editor", "--out", "x.wav" }, "editor has no option \"--out\"" }),
    [] (const testing::TestParamInfo<RefusalCase>& test) { return std::string (test.param.name); });

// ---- Temporary names within the folder's limit ----

TEST (OutputFileTest, TemporaryNameStaysWithinTheLimitAndWholeCharacters)
{
    // The limit counts bytes, not characters. A temporary name is a dot, the file's name, another
    // dot and the suffix, so a suffix of six bytes adds eight.
    constexpr size_t limit = 255;
    const std::string suffix ("abcdef");

    EXPECT_EQ (OutputFile::makeTemporaryName ("out.wav", limit, suffix), ".out.wav.abcdef");

    // The range covers both sides of the point where shortening starts: 240 + 8 = 248 bytes still
    // fit, 247 + 8 = 255 just fit, and 248 + 8 = 256 do not.
    for (size_t length = 240; length <= limit; ++length)
    {
        const auto name = OutputFile::makeTemporaryName (std::string (length, 'n'), limit, suffix);
        EXPECT_LE (name.size(), limit) << length;
        EXPECT_EQ (name.front(), '.');
        // Taking one byte more than the suffix includes the dot before it, so the suffix must
        // survive whole however much of the name is cut.
        EXPECT_EQ (name.substr (name.size() - suffix.size() - 1), "." + suffix);
    }

    // Two-byte characters: the name is never cut between the bytes of one.
    std::string accented;

    // 127 characters of two bytes make 254 bytes, but only 255 - 8 = 247 are free for the name.
    // That number is odd, so a cut by bytes alone would split a character; at most 123 of them,
    // 246 bytes, can stay.
    for (int i = 0; i < 127; ++i)
        accented += "\xc3\xa9";

    const auto name = OutputFile::makeTemporaryName (accented, limit, suffix);
    EXPECT_LE (name.size(), limit);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (name.c_str(), (int) name.size()));
}

// ---- 24-bit samples ----

TEST (RenderedWavTest, IntegerSamplesAreTheExactInverseOfReadingThem)
{
    constexpr double fullScale = 8388608.0;

    // The values include both ends of the 24-bit range and the steps around zero. A float has 24
    // significant bits, so each of them is held exactly and the round trip can be compared without
    // tolerance.
    for (const auto value : { -8388608, -8388607, -4265472, -1, 0, 1, 4265471, 4265472, 8388606, 8388607 })
    {
        // JUCE reads a 24-bit sample n as float n / 2^23.
        const auto asRead = (float) (value * 256) * (1.0f / 2147483648.0f);
        EXPECT_EQ (asRead, (float) (value / fullScale));
        // The integer sits in the upper 24 bits of an int, hence the factor 256: sample 1 becomes
        // 256, and 8388607 becomes 2147483392, which still fits.
        EXPECT_EQ (RenderedWav::toInteger (asRead), value * 256) << value;
    }

    // 1.0 would be step 8388608, one more than 24 bits can hold, so it is clipped to 8388607. -1.0
    // is exactly the lowest step and needs no clipping. Louder samples end at the same limits
    // instead of wrapping round.
    EXPECT_EQ (RenderedWav::toInteger (1.0), 8388607 * 256);
    EXPECT_EQ (RenderedWav::toInteger (4.0), 8388607 * 256);
    EXPECT_EQ (RenderedWav::toInteger (-1.0), -8388608 * 256);
    EXPECT_EQ (RenderedWav::toInteger (-4.0), -8388608 * 256);
    // Values go to the nearest step: 0.4 of a step becomes 0 and 0.6 becomes one step, which is
    // 256 in the upper bits. NaN becomes silence.
    EXPECT_EQ (RenderedWav::toInteger (0.4 / fullScale), 0);
    EXPECT_EQ (RenderedWav::toInteger (0.6 / fullScale), 256);
    EXPECT_EQ (RenderedWav::toInteger (std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
} // namespace TMB::test
