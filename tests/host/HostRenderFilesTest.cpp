/*
 * End-to-end tests of how the render command treats the files it reads and writes: the tool runs
 * as a process of its own, and the tests then look at its exit code, its messages and what is left
 * in the test's folder. The fixture supplies device nodes, permission checks and a reference
 * render, and two parameterised fixtures built on it repeat one test for several formats or
 * signals. Where the output is a FIFO that gets read, a FifoReader has to be running before the
 * tool starts, because opening a FIFO for writing waits for a reader, and its data may be looked
 * at once finish() has joined the thread.
 */
#include "HostToolRun.h"
#include "RenderTestFiles.h"
#include "ToolProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace TMB::test
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int nullDevice[] { 1, 3 };   // major and minor of /dev/null
constexpr int fullDevice[] { 1, 7 };   // of /dev/full, which fails every write with ENOSPC
// The limit for one tool process to end or reach an awaited state, one minute, so that a tool that
// hangs fails its test instead of blocking the suite.
constexpr int waitMilliseconds = 60000;

/** Reads a FIFO to its end on a thread of its own; optionally stops for a while after the first bytes. */
class FifoReader
{
public:
    // The thread starts inside the constructor, so the reader is ready to take bytes without a
    // further call. With a pause of 0 it reads straight through.
    FifoReader (const juce::String& path, int pauseMilliseconds = 0)
        : fifo (path.toStdString()),
          thread ([this, pauseMilliseconds]
                  {
                      // This open() blocks until somebody opens the FIFO for writing, which is why
                      // it happens on the thread and not in the test itself.
                      const auto descriptor = ::open (fifo.c_str(), O_RDONLY | O_CLOEXEC);

                      // After a failed open the data stays empty, and finish() returns an empty
                      // block.
                      if (descriptor < 0)
                          return;

                      char buffer[1 << 12];
                      // Without a requested pause this starts as true, so the sleep below is
                      // skipped; otherwise it turns true after the first chunk, so the reader
                      // sleeps once and not after each read.
                      auto paused = pauseMilliseconds == 0;

                      for (;;)
                      {
                          const auto numRead = ::read (descriptor, buffer, sizeof (buffer));

                          // Zero means that the last writer has closed its end, a negative value
                          // is an error; both end the loop and keep what has arrived so far.
                          if (numRead <= 0)
                              break;

                          data.append (buffer, (size_t) numRead);

                          if (! paused)
                          {
                              // While the reader sleeps nothing drains the pipe, so a writer with
                              // more data than the pipe can hold blocks until reading goes on.
                              juce::Thread::sleep (pauseMilliseconds);
                              paused = true;
                          }
                      }

                      ::close (descriptor);
                  })
    {
    }

    /** Everything that came through; call it once the writer has ended. */
    const juce::MemoryBlock& finish()
    {
        // A writer that never came leaves the reader waiting in open(): one that
        // opens and closes at once lets it go, and changes nothing otherwise.
        if (const auto writer = ::open (fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
            ::close (writer);

        // The join makes the data complete and free of concurrent writes before the caller sees
        // it. It must happen exactly once: a second join() throws, and destroying a std::thread
        // that was not joined terminates the whole test program. The returned reference is valid
        // as long as this reader lives.
        thread.join();
        return data;
    }

private:
    const std::string fifo;
    juce::MemoryBlock data;
    // Must stay the last member: members are initialised in the order of their declaration, and
    // the thread uses the path and the data as soon as it runs.
    std::thread thread;
};

// Adds to the folder fixture what the tests need to tell a file that was written in place from one
// that was replaced by a new file of the same name.
class HostRenderFilesTest : public RenderFolderTest
{
protected:
    /** A device node in the test's folder; false (and the test skipped) where this user may not make one. */
    bool makeDevice (const juce::String& name, const int (&numbers)[2])
    {
        // Any failure of mknod() gives false, not just missing privileges. The mode is still
        // reduced by the umask of the test process.
        return ::mknod (path (name).toRawUTF8(), S_IFCHR | 0666, makedev ((unsigned) numbers[0], (unsigned) numbers[1])) == 0;
    }

    bool isCharacterDevice (const juce::String& name) const
    {
        struct stat status {};
        // lstat() looks at the name itself, so a symbolic link to a device, put where the node
        // was, would not pass for one.
        return ::lstat (path (name).toRawUTF8(), &status) == 0 && S_ISCHR (status.st_mode);
    }

    mode_t permissionsOf (const juce::String& name) const
    {
        struct stat status {};
        // The mask 07777 keeps the set-user-ID, set-group-ID and sticky bits beside the nine
        // permission bits, so a surviving 04000 shows up in a comparison. A file that cannot be
        // examined gives 0, which matches none of the modes in the permission test's table.
        return ::stat (path (name).toRawUTF8(), &status) == 0 ? (status.st_mode & 07777) : (mode_t) 0;
    }

    /** The bytes of a plain render of the embedded pattern into a regular file. */
    juce::MemoryBlock referenceRender (const juce::StringArray& extraArguments = {})
    {
        // Mono, like the renders it is compared with; extra arguments must be the same on both
        // sides for the bytes to be comparable.
        juce::StringArray arguments { "render", "--channels", "1", "--out", path ("reference.wav") };
        arguments.addArray (extraArguments);
        const auto run = HostToolRun::run (arguments);
        // GoogleTest's ASSERT macros work only in functions that return void, so failures here are
        // recorded with EXPECT and the caller goes on with whatever bytes were loaded.
        EXPECT_EQ (run.exitCode, 0) << run.output;

        juce::MemoryBlock bytes;
        EXPECT_TRUE (folder.getChildFile ("reference.wav").loadFileAsData (bytes));
        // Removed again so that the reference does not turn up among the files of the test itself.
        folder.getChildFile ("reference.wav").deleteFile();
        return bytes;
    }

    // A leading dot is how the tests recognise the tool's temporary files, both to see that none
    // is left and to wait for one to appear.
    bool hasHiddenFiles() const
    {
        for (const auto& name : listFolder())
            if (name.startsWith ("."))
                return true;

        return false;
    }
};

TEST_F (HostRenderFilesTest, CharacterDevicesAreWrittenNeverReplaced)
{
    if (! makeDevice ("null-out", nullDevice) || ! makeDevice ("null-plot", nullDevice)
        || ! makeDevice ("null-state", nullDevice))
        GTEST_SKIP() << "device nodes need root";

    // All three outputs go to devices in a single run. Writing a temporary file and renaming it
    // over the target would leave a regular file in place of the node, which the loop below would
    // notice.
    const auto run = HostToolRun::run ({ "render", "--out", path ("null-out"), "--plot", path ("null-plot"),
                                         "--save-state", path ("null-state") });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    for (const auto* name : { "null-out", "null-plot", "null-state" })
        EXPECT_TRUE (isCharacterDevice (name)) << name << " was replaced";

    EXPECT_FALSE (hasHiddenFiles()) << listFolder().joinIntoString (" ");
}

TEST_F (HostRenderFilesTest, WriteErrorsGiveTheSystemsReason)
{
    if (! makeDevice ("full", fullDevice))
        GTEST_SKIP() << "device nodes need root";

    const auto run = HostToolRun::run ({ "render", "--out", path ("full") });
    EXPECT_EQ (run.exitCode, 1) << run.output;
    // The last part is the system's text for ENOSPC, so this expects the reason of the failed
    // write to reach the user together with the path.
    EXPECT_TRUE (run.output.contains ("cannot write " + path ("full") + ": No space left on device")) << run.output;
    EXPECT_TRUE (isCharacterDevice ("full"));
}

// One output format for the FIFO test. Its arguments are appended to the reference render and to
// the FIFO render alike, so the two runs differ in their destination and in nothing else.
struct PipeCase
{
    const char* name;
    juce::StringArray arguments;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PipeCase; failure messages then show the case's name instead of a dump of the object.
void PrintTo (const PipeCase& pipeCase, std::ostream* os)
{
    *os << pipeCase.name;
}

class HostRenderPipeTest : public HostRenderFilesTest,
                           public testing::WithParamInterface<PipeCase>
{
};

TEST_P (HostRenderPipeTest, AFifoReceivesTheSameFileAsADisk)
{
    ASSERT_EQ (::mkfifo (path ("fifo").toRawUTF8(), 0644), 0);
    const auto expected = referenceRender (GetParam().arguments);

    // Started before the tool, which would otherwise wait in open() while this thread waits for
    // the tool to end.
    FifoReader reader (path ("fifo"));
    juce::StringArray arguments { "render", "--channels", "1", "--out", path ("fifo") };
    arguments.addArray (GetParam().arguments);
    const auto run = HostToolRun::run (arguments);
    const auto& received = reader.finish();

    EXPECT_EQ (run.exitCode, 0) << run.output;
    // The comparison includes the header. A FIFO cannot be rewound, so sizes that were filled in
    // after the samples would differ here from those in the regular file.
    EXPECT_EQ (received, expected) << received.getSize() << " bytes instead of " << expected.getSize();
    EXPECT_TRUE (readAudio (received).readable);

    struct stat status {};
    EXPECT_TRUE (::lstat (path ("fifo").toRawUTF8(), &status) == 0 && S_ISFIFO (status.st_mode));
}

// 24-bit mono has an odd number of data bytes, which a WAV pads with one.
INSTANTIATE_TEST_SUITE_P (Formats, HostRenderPipeTest,
                          testing::Values (PipeCase { "Float", {} }, PipeCase { "TwentyFourBits", { "--bits", "24" } },
                                           PipeCase { "OddLength", { "--bits", "24", "--rate", "44101" } }),
                          [] (const testing::TestParamInfo<PipeCase>& test) { return std::string (test.param.name); });

TEST_F (HostRenderFilesTest, StandardOutputCarriesTheWavAndTheSummaryMovesToStandardError)
{
    const auto expected = referenceRender();

    // The streams are kept apart because a single byte of the summary among the WAV data would
    // break the comparison; the summary is then looked for in the other stream.
    ToolProcess process ({ "render", "--channels", "1", "--out", "/dev/stdout" }, ToolProcess::Streams::apart);
    ASSERT_TRUE (process.waitForExit (waitMilliseconds));

    EXPECT_EQ (process.getExitCode(), 0) << process.getOutput();
    EXPECT_EQ (process.getStandardOutput(), expected);
    EXPECT_TRUE (process.getOutput().contains ("Rendered embedded drum pattern")) << process.getOutput();
}

TEST_F (HostRenderFilesTest, LinksAreWrittenThrough)
{
    const auto elsewhere = folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    ASSERT_TRUE (elsewhere.getChildFile ("target.wav").replaceWithText ("old"));
    // Relative targets are resolved from the folder that holds the link, not from the working
    // directory. The second link points to a file that does not exist yet, so the tool has to
    // create it at the far end.
    ASSERT_EQ (::symlink ("elsewhere/target.wav", path ("link.wav").toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("elsewhere/new.wav", path ("dangling.wav").toRawUTF8()), 0);

    for (const auto* link : { "link.wav", "dangling.wav" })
    {
        const auto run = HostToolRun::run ({ "render", "--out", path (link) });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (folder.getChildFile (link).isSymbolicLink()) << link << " was replaced";
    }

    for (const auto* target : { "target.wav", "new.wav" })
        EXPECT_TRUE (readAudio (elsewhere.getChildFile (target)).readable) << target;

    // The exact list also shows that no temporary file stayed beside the links; the count below
    // does the same for the folder they point into, where just the two targets may be.
    EXPECT_EQ (listFolder(), juce::StringArray ({ "dangling.wav", "elsewhere", "link.wav" }));
    EXPECT_EQ (elsewhere.findChildFiles (juce::File::findFiles, false).size(), 2);
}

TEST_F (HostRenderFilesTest, AReplacedFileKeepsItsPermissions)
{
    // The mask can be read only by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process: a file created by another thread between the two calls would get
    // unmasked permissions.
    const mode_t umask = ::umask (0);
    ::umask (umask);

    // With the common umask 022 a new file gets 0644, which is none of these modes, so a render
    // that simply created a new file would fail each case. The read-only one cannot be opened for
    // writing by an ordinary user.
    const std::pair<const char*, mode_t> cases[] { { "private.wav", 0600 }, { "shared.wav", 0664 },
                                                   { "read-only.wav", 0444 }, { "odd.wav", 0604 } };

    for (const auto& [name, mode] : cases)
    {
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("old"));
        // Set after the text is written, since writing the file may give it other permissions.
        ASSERT_EQ (::chmod (path (name).toRawUTF8(), mode), 0);
        const auto run = HostToolRun::run ({ "render", "--out", path (name) });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (permissionsOf (name), mode) << name;
    }

    // A set-user-ID bit is never carried onto a written file; a new file gets the usual permissions.
    ASSERT_TRUE (folder.getChildFile ("tool.wav").replaceWithText ("old"));
    ASSERT_EQ (::chmod (path ("tool.wav").toRawUTF8(), 04755), 0);
    EXPECT_EQ (HostToolRun::run ({ "render", "--out", path ("tool.wav") }).exitCode, 0);
    // 04755 without the set-user-ID bit 04000 leaves 0755.
    EXPECT_EQ (permissionsOf ("tool.wav"), (mode_t) 0755);

    EXPECT_EQ (HostToolRun::run ({ "render", "--out", path ("new.wav") }).exitCode, 0);
    // The tool inherits this process's umask: with 022, 0666 becomes 0644.
    EXPECT_EQ (permissionsOf ("new.wav"), (mode_t) (0666 & ~umask));
}

TEST_F (HostRenderFilesTest, NamesUpToTheLimitCanBeWritten)
{
    // Linux file systems commonly allow 255 bytes in a name. A temporary name made by lengthening
    // the final one would exceed that while the final name still fits, hence the lengths just
    // below the limit.
    for (const auto length : { 242, 250, 254, 255 })
    {
        // For 255 this is 251 times "n" plus the four characters of ".wav". The state file swaps
        // the first letter for "s", which gives a different name of the same length.
        const auto name = juce::String::repeatedString ("n", length - 4) + ".wav";
        const auto run = HostToolRun::run ({ "render", "--out", path (name), "--save-state", path ("s" + name.substring (1)) });
        EXPECT_EQ (run.exitCode, 0) << length << ": " << run.output;
        EXPECT_TRUE (readAudio (folder.getChildFile (name)).readable) << length;
    }

    EXPECT_FALSE (hasHiddenFiles());
}

class HostRenderSignalTest : public HostRenderFilesTest,
                             public testing::WithParamInterface<int>
{
};

// Expects the tool to remove its temporary file when a signal ends it, and to leave the earlier
// output as it was.
TEST_P (HostRenderSignalTest, AStoppedRenderLeavesNoTemporaryFile)
{
    // The state goes to a FIFO that nobody reads, so the tool waits there with
    // the finished WAV under its temporary name, until the signal comes.
    ASSERT_EQ (::mkfifo (path ("state-fifo").toRawUTF8(), 0644), 0);
    ASSERT_TRUE (folder.getChildFile ("out.wav").replaceWithText ("the previous render"));

    ToolProcess process ({ "render", "--out", path ("out.wav"), "--save-state", path ("state-fifo") },
                         ToolProcess::Streams::together);
    ASSERT_TRUE (process.hasStarted());

    constexpr int pollMilliseconds = 20;

    // Polls because the moment at which the temporary file appears is not known; a signal sent
    // earlier could hit the tool before there is anything to clean up.
    for (int waited = 0; ! hasHiddenFiles() && waited < waitMilliseconds; waited += pollMilliseconds)
        juce::Thread::sleep (pollMilliseconds);

    ASSERT_TRUE (hasHiddenFiles()) << "no temporary file appeared";

    process.signal (GetParam());
    ASSERT_TRUE (process.waitForExit (waitMilliseconds));

    // The process has to end by the signal itself, not by an ordinary exit with an error code, so
    // that its parent can tell that it was interrupted.
    EXPECT_EQ (process.getTerminatingSignal(), GetParam()) << process.getOutput();
    EXPECT_EQ (listFolder(), juce::StringArray ({ "out.wav", "state-fifo" }));
    EXPECT_EQ (folder.getChildFile ("out.wav").loadFileAsString(), "the previous render");
}

// Test names may hold only letters, digits and underscores. The system's descriptions of these
// three signals are single words; one such as "Segmentation fault" could not be used this way.
INSTANTIATE_TEST_SUITE_P (Signals, HostRenderSignalTest, testing::Values (SIGINT, SIGTERM, SIGHUP),
                          [] (const testing::TestParamInfo<int>& test) { return std::string (strsignal (test.param)); });

TEST_F (HostRenderFilesTest, AHeaderThatPromisesMoreThanTheFileHoldsIsNotBelieved)
{
    constexpr int numChannels = 2;
    constexpr int heldFrames = 24000;
    constexpr int bytesPerFrame = numChannels * 4;
    // 24000 frames at 48000 Hz are half a second of input, 192000 bytes in the file at 8 bytes per
    // frame.
    const auto input = drumInput (sampleRate, numChannels, (double) heldFrames / sampleRate);

    juce::MemoryBlock data;

    for (int i = 0; i < heldFrames; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
            data.append (input.getReadPointer (ch) + i, sizeof (float));

    // A header's claim about the data size, set independently of the bytes that really follow it.
    struct Lie
    {
        const char* name;
        juce::uint32 announcedBytes;
        size_t extraBytes;   // a frame cut short at the end
    };

    // The first case announces 4294967280 bytes, or 536870910 frames; the second 96005 frames, or
    // 768040 bytes. The five extra bytes of the second are less than one frame of 8, so both files
    // still hold 24000 whole frames.
    for (const auto& lie : { Lie { "huge", 0xfffffff0u, 0 }, Lie { "padded", (heldFrames + 72005) * bytesPerFrame, 5 } })
    {
        auto bytes = data;
        bytes.append ("\x01\x02\x03\x04\x05", lie.extraBytes);
        writeHandMadeWav (folder.getChildFile ("liar.wav"), numChannels, (int) sampleRate, 32, true, lie.announcedBytes, bytes);

        ToolProcess process ({ "render", "--in", path ("liar.wav"), "--out", path ("out.wav"), "--set", "Mix=0", "--no-tail" },
                             ToolProcess::Streams::apart);
        ASSERT_TRUE (process.waitForExit (waitMilliseconds));
        EXPECT_EQ (process.getExitCode(), 0) << lie.name << ": " << process.getOutput();
        EXPECT_TRUE (process.getOutput().contains ("liar.wav is truncated: its header announces "
                                                   + juce::String (lie.announcedBytes / bytesPerFrame)
                                                   + " samples, the file holds " + juce::String (heldFrames)))
            << lie.name << ": " << process.getOutput();

        const auto rendered = readAudio (folder.getChildFile ("out.wav"));
        juce::String first;
        // With Mix=0 the output is expected to equal the input, so silence or noise rendered for
        // the frames that are not there would count as differences.
        EXPECT_EQ (countDifferences (rendered.samples, input, first), 0) << lie.name << ": " << first;
        // The 1024 bytes leave room for the header. Filling the output up to the announced length
        // would go far beyond this limit.
        EXPECT_LT (folder.getChildFile ("out.wav").getSize(), (juce::int64) data.getSize() + 1024) << lie.name;
    }
}

TEST_F (HostRenderFilesTest, ClippedSamplesAreCountedAndTheSummaryReportsTheFile)
{
    constexpr int length = 4800;
    juce::AudioBuffer<float> loud (1, length);
    int beyondFullScale = 0;

    for (int i = 0; i < length; ++i)
    {
        // A sine with a peak of 2.0, which is 20 * log10 (2), or about 6.0 dBFS. The steps of 0.01
        // radians are fine enough to come very close to the peak.
        const auto sample = 2.0f * std::sin ((float) i * 0.01f);
        loud.setSample (0, i, sample);
        // Counts both signs, and only values strictly beyond 1.0, since a sample at exactly full
        // scale is not clipped. The tool's own count has to match this one.
        beyondFullScale += std::abs (sample) > 1.0f ? 1 : 0;
    }

    writeAudio (folder.getChildFile ("loud.wav"), loud, sampleRate);
    const juce::StringArray arguments { "render", "--in", path ("loud.wav"), "--set", "Mix=0", "--no-tail" };

    auto integer = arguments;
    integer.addArray ({ "--out", path ("integer.wav"), "--bits", "24" });
    const auto clipped = HostToolRun::run (integer);
    EXPECT_EQ (clipped.exitCode, 0) << clipped.output;

    for (const auto& expected : { juce::String ("output      peak    0.0 dBFS"), "clipped     " + juce::String (beyondFullScale)
                                                                        + " samples beyond full scale",
                                  "warning: " + juce::String (beyondFullScale) + " samples beyond full scale",
                                  juce::String ("the plug-in's peak: 6.0 dBFS") })
        EXPECT_TRUE (clipped.output.contains (expected)) << expected << "\n" << clipped.output;

    // The largest positive 24-bit value, 2^23 - 1, divided by 2^23. EXPECT_FLOAT_EQ allows four
    // units in the last place, so negative samples clipped to exactly -1.0 are accepted too.
    EXPECT_FLOAT_EQ (readAudio (folder.getChildFile ("integer.wav")).samples.getMagnitude (0, 0, length), 8388607.0f / 8388608.0f);

    // The same render without --bits 24: floating-point samples can hold values beyond 1.0, so the
    // peak stays at 6.0 dBFS and nothing may be reported as clipped.
    auto floating = arguments;
    floating.addArray ({ "--out", path ("float.wav") });
    const auto kept = HostToolRun::run (floating);
    EXPECT_EQ (kept.exitCode, 0) << kept.output;
    EXPECT_TRUE (kept.output.contains ("output      peak    6.0 dBFS")) << kept.output;
    EXPECT_FALSE (kept.output.contains ("clipped")) << kept.output;
}

TEST_F (HostRenderFilesTest, TwentyFourBitSamplesThatPassUnchangedComeBackBitForBit)
{
    constexpr int numChannels = 2;
    constexpr int length = 48000;
    std::vector<std::vector<int>> integers ((size_t) numChannels, std::vector<int> ((size_t) length));
    juce::Random random (24);

    for (auto& channel : integers)
        for (auto& sample : channel)
            sample = (random.nextInt (1 << 24) - (1 << 23)) * 256;

    // The value of the report that first showed the fault, and both ends of the range.
    integers[0][0] = 4265472 * 256;
    integers[0][1] = 8388607 * 256;
    // The product is -2147483648, the lowest value an int can hold, so the multiplication does not
    // overflow.
    integers[1][0] = -8388608 * 256;

    writeIntegerAudio (folder.getChildFile ("in.wav"), integers, sampleRate);
    const auto run = HostToolRun::run ({ "render", "--in", path ("in.wav"), "--out", path ("out.wav"), "--bits", "24",
                                         "--set", "Mix=0", "--no-tail" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = readAudio (folder.getChildFile ("out.wav"));
    ASSERT_EQ (rendered.bitsPerSample, 24);
    // Checked with ASSERT because the loop below indexes the rendered channels by those of the
    // input.
    ASSERT_EQ (rendered.integers.size(), integers.size());

    for (size_t ch = 0; ch < integers.size(); ++ch)
    {
        auto differences = 0;

        for (size_t i = 0; i < integers[ch].size(); ++i)
            differences += rendered.integers[ch][i] != integers[ch][i] ? 1 : 0;

        EXPECT_EQ (differences, 0) << "channel " << ch;
    }

    // The lowest sample lies exactly at full scale, not beyond it, so it must not be counted as
    // clipped.
    EXPECT_TRUE (run.output.contains ("clipped     no sample beyond full scale")) << run.output;
}

TEST_F (HostRenderFilesTest, ProgressIsShownOnATerminalOnly)
{
    // The output is a FIFO that the test stops reading for a while, so that
    // the render lasts past the second after which the bar appears.
    constexpr int pauseMilliseconds = 1500;
    ASSERT_EQ (::mkfifo (path ("fifo").toRawUTF8(), 0644), 0);

    for (const auto streams : { ToolProcess::Streams::errorOnTerminal, ToolProcess::Streams::together })
    {
        // Each pass needs a reader of its own, since its thread ends together with the writer.
        FifoReader reader (path ("fifo"), pauseMilliseconds);
        ToolProcess process ({ "render", "--out", path ("fifo") }, streams);
        ASSERT_TRUE (process.waitForExit (waitMilliseconds));
        // Joined before the next pass opens the same FIFO, so that two readers never share one
        // stream of bytes.
        reader.finish();

        const auto onTerminal = streams == ToolProcess::Streams::errorOnTerminal;
        EXPECT_EQ (process.getExitCode(), 0) << process.getOutput();
        EXPECT_EQ (process.getOutput().contains ("\rrendering ["), onTerminal) << process.getOutput();
        // Without a terminal not even a lone carriage return may appear, which keeps redirected
        // output free of redrawn lines.
        EXPECT_EQ (process.getOutput().containsChar ('\r'), onTerminal) << process.getOutput();
    }
}

TEST_F (HostRenderFilesTest, RenderHelpAndOptionsWithEqualsSigns)
{
    const auto help = HostToolRun::run ({ "render", "--help" });
    EXPECT_EQ (help.exitCode, 0) << help.output;

    for (const auto* expected : { "Usage: quillet-host render [OPTIONS]", "--out FILE", "--no-tail", "--state FILE" })
        EXPECT_TRUE (help.output.contains (expected)) << expected << "\n" << help.output;

    // The same options as elsewhere, but with each value joined to its name by an equals sign; the
    // file's bit depth and the summary show that the values arrived.
    const auto run = HostToolRun::run ({ "render", "--out=" + path ("equals.wav"), "--program=Snare", "--bits=24" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (readAudio (folder.getChildFile ("equals.wav")).bitsPerSample, 24);
    EXPECT_TRUE (run.output.contains ("program     Snare")) << run.output;
}

} // namespace
} // namespace TMB::test
