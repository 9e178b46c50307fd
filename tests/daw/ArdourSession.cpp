/*
 * Drives one Ardour run for the tests and turns the files it leaves into values and audio. The
 * bounce methods only append lines to a plan. run() checks the tools, resets the run folder,
 * writes the plan, scans the bundle, starts the session script and parses its results; the first
 * step that fails ends the run with its message. Calls go in that order too: plan the steps, call
 * run(), then ask for bounces and values, because getBounce() looks names up in maps that
 * readResults() fills.
 */
#include "ArdourSession.h"

#include <cstring>
#include <vector>

namespace TMB::test
{

namespace
{
    // Limits for the timeout command. A tool that ignores the first signal gets killGraceSeconds
    // more before it is killed, so a stuck scan ends after about 60 + 10 seconds and a stuck
    // session after about 240 + 10.
    constexpr int scanTimeoutSeconds = 60;
    constexpr int sessionTimeoutSeconds = 240;
    constexpr int killGraceSeconds = 10;
    constexpr int logLinesInErrors = 40;

    // The macros fix these paths when the test is compiled. run() checks the first three before
    // using them.
    const juce::File ardourLua { QUILLET_ARDOUR_LUA };
    const juce::File vst3Scanner { QUILLET_ARDOUR_VST3_SCANNER };
    const juce::File builtBundle { QUILLET_BUILT_BUNDLE };
    const juce::File scripts { QUILLET_DAW_SCRIPTS };

    // The Dummy backend is hidden from sessions unless the configuration shows
    // it. One processing thread is plenty for one track and keeps the test
    // light beside others running in parallel.
    const char* const ardourConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="processor-usage" value="1"/>
  </Config>
</Ardour>
)";

    juce::String lastLines (const juce::File& log)
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        // With 100 lines this drops the first 60 and keeps 40. With 10 lines the count is -30,
        // which removes nothing, so a short log comes back whole.
        lines.removeRange (0, lines.size() - logLinesInErrors);
        return lines.joinIntoString ("\n");
    }

    /** The rest of a line after its first words, which may hold blanks itself. */
    juce::String textAfterWords (juce::String line, int numWords)
    {
        // Each pass drops the text up to and including the first blank: three passes turn "file
        // dry 0 /a b/c.wav" into "/a b/c.wav". A line with too few blanks ends up empty.
        for (int i = 0; i < numWords; ++i)
            line = line.fromFirstOccurrenceOf (" ", false, false);

        return line;
    }

    juce::Result copyInto (const juce::File& source, const juce::File& folder)
    {
        if (source.copyFileTo (folder.getChildFile (source.getFileName())))
            return juce::Result::ok();

        return juce::Result::fail ("cannot copy " + source.getFullPathName() + " to " + folder.getFullPathName());
    }

    /**
        Reads one of the mono 32-bit float WAV files in which Ardour keeps each
        channel of a region. JUCE's own reader cannot be linked here: the
        plug-in's copy of JUCE, which the test links, compiles it into one
        object with the FLAC and Vorbis readers but without their libraries.
    */
    bool readFloatWav (const juce::File& file, std::vector<float>& samples, double& sampleRate)
    {
        constexpr int ieeeFloat = 3;
        constexpr int extensible = 0xfffe;
        constexpr size_t riffHeader = 12;
        constexpr size_t chunkHeader = 8;

        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes) || bytes.getSize() < riffHeader
            || bytes.toString().substring (0, 4) != "RIFF")
            return false;

        const auto* data = static_cast<const char*> (bytes.getData());
        const auto size = bytes.getSize();
        int format = 0;
        int channels = 0;
        int bits = 0;

        // Each chunk is a 4-byte id, a 4-byte little-endian length and the body. The loop needs
        // room for a whole chunk header, so a few stray bytes at the end stop it, and a file
        // without a data chunk is refused.
        for (auto at = riffHeader; at + chunkHeader <= size;)
        {
            const juce::String id (data + at, 4);
            const auto length = (size_t) juce::ByteOrder::littleEndianInt (data + at + 4);
            const auto* body = data + at + chunkHeader;

            // The length comes from the file itself, so it is compared with the bytes in memory
            // before the body is read. A data chunk that was cut short fails here instead of
            // giving fewer samples.
            if (at + chunkHeader + length > size)
                return false;

            if (id == "fmt " && length >= 16)
            {
                format = juce::ByteOrder::littleEndianShort (body);
                channels = juce::ByteOrder::littleEndianShort (body + 2);
                sampleRate = juce::ByteOrder::littleEndianInt (body + 4);
                bits = juce::ByteOrder::littleEndianShort (body + 14);

                // An extensible header keeps its real format tag in the first two bytes of the
                // sub-format at offset 24, hence the need for 26 bytes.
                if (format == extensible && length >= 26)
                    format = juce::ByteOrder::littleEndianShort (body + 24);
            }
            else if (id == "data")
            {
                // This also refuses a data chunk that comes before any format chunk, as format is
                // still 0 then.
                if (format != ieeeFloat || bits != 32 || channels != 1)
                    return false;

                samples.resize (length / sizeof (float));

                for (size_t i = 0; i < samples.size(); ++i)
                {
                    // The word is put together as little-endian and its bits are copied, so
                    // neither the host's byte order nor the alignment of body matters.
                    const auto word = juce::ByteOrder::littleEndianInt (body + i * sizeof (float));
                    std::memcpy (&samples[i], &word, sizeof (float));
                }

                return true;
            }

            // RIFF pads odd chunks to an even length: a body of 5 bytes moves on by 8 + 5 + 1 =
            // 14. Without the extra byte the next id would be read one byte off.
            at += chunkHeader + length + (length & 1);
        }

        return false;
    }

    juce::String formatSettings (const ArdourSession::Settings& settings)
    {
        juce::StringArray words;

        // A value of 0.5 for Tune becomes "Tune=0.5000000"; pairs are separated by one blank.
        for (const auto& [name, value] : settings)
            words.add (name + "=" + juce::String (value, 7));

        return words.joinIntoString (" ");
    }
} // namespace

ArdourSession::ArdourSession (juce::File runFolder, double rate, int block, int length)
    : folder (std::move (runFolder)), sampleRate (rate), blockSize (block), lengthInSamples (length)
{
}

void ArdourSession::bounceInput (const juce::String& name)
{
    // The name must hold no blanks: it is one word of this line, and readResults() looks for it as
    // one word of the results.
    plan.add ("bounce " + name + " dry");
}

void ArdourSession::bounceWith (const juce::String& name, const Settings& settings)
{
    plan.add ("bounce " + name + " " + formatSettings (settings));
}

void ArdourSession::bounceSaveAndReopen (const juce::String& name, const Settings& settings)
{
    plan.add ("save " + name + " " + formatSettings (settings));
}

juce::Result ArdourSession::run()
{
    // These checks come before prepareHome(), so a missing tool is reported without wiping the
    // folder of an earlier run.
    for (const auto& tool : { ardourLua, vst3Scanner })
        if (! tool.existsAsFile())
            return juce::Result::fail (tool.getFullPathName() + " is missing: scripts/setup.sh installs Ardour 7");

    if (! builtBundle.isDirectory())
        return juce::Result::fail ("the bundle " + builtBundle.getFullPathName() + " is not built");

    if (const auto prepared = prepareHome(); prepared.failed())
        return prepared;

    // The plan has to follow prepareHome(), which empties the run folder and then creates the work
    // folder that plan.txt goes into.
    if (const auto written = writePlan(); written.failed())
        return written;

    // Ardour's own plug-in scan: the scanner tool writes the cache entry from
    // which sessions learn that the bundle holds an effect named Quillet.
    const auto scanned = runTool (boundedCommand (scanTimeoutSeconds,
                                                  { "LD_LIBRARY_PATH=" + vst3Scanner.getParentDirectory().getFullPathName() },
                                                  { vst3Scanner.getFullPathName(), "--quiet", builtBundle.getFullPathName() }),
                                  getWork().getChildFile ("scan.log"));
    if (scanned.failed())
        return scanned;

    // VST3_PATH names the folder around the bundle, not the bundle. The script's argument is the
    // work folder, which holds plan.txt and where readResults() looks for results.txt.
    const auto ran = runTool (boundedCommand (sessionTimeoutSeconds,
                                              { "VST3_PATH=" + builtBundle.getParentDirectory().getFullPathName() },
                                              { ardourLua.getFullPathName(),
                                                scripts.getChildFile ("QuilletSession.lua").getFullPathName(),
                                                getWork().getFullPathName() }),
                              getWork().getChildFile ("ardour.log"));
    if (ran.failed())
        return ran;

    return readResults();
}

juce::StringArray ArdourSession::boundedCommand (int timeoutSeconds,
                                                 const juce::StringArray& variables,
                                                 const juce::StringArray& program) const
{
    // The XDG variables win over HOME where they are set, so they are pinned too.
    const auto home = getHome().getFullPathName();
    juce::StringArray command { "timeout", "--kill-after=" + juce::String (killGraceSeconds), juce::String (timeoutSeconds),
                                "env", "HOME=" + home,
                                "XDG_CONFIG_HOME=" + home + "/.config",
                                "XDG_CACHE_HOME=" + home + "/.cache",
                                "XDG_DATA_HOME=" + home + "/.local/share" };
    // env reads NAME=value words as variables until it meets the first other word, which it runs
    // as the program. The extra variables must therefore stand before the program.
    command.addArray (variables);
    command.addArray (program);
    return command;
}

juce::Result ArdourSession::prepareHome() const
{
    // Everything in the given folder is deleted, so it must belong to this run alone.
    if (folder.exists() && ! folder.deleteRecursively())
        return juce::Result::fail ("cannot clear " + folder.getFullPathName());

    const auto config = getHome().getChildFile (".config/ardour7");
    const auto userScripts = config.getChildFile ("scripts");

    // createDirectory() also makes missing parents, so creating userScripts provides the config
    // folder that the next step writes to.
    for (const auto& dir : { userScripts, getHome().getChildFile (".cache"), getWork() })
        if (const auto created = dir.createDirectory(); created.failed())
            return created;

    if (! config.getChildFile ("config").replaceWithText (ardourConfig))
        return juce::Result::fail ("cannot write Ardour's configuration");

    return copyInto (scripts.getChildFile ("QuilletTestDrums.lua"), userScripts);
}

juce::Result ArdourSession::writePlan() const
{
    // A rate of 48000.0, a block of 512 and a length of 96000 give "rate 48000", "block 512" and
    // "length 96000", followed by the steps in the order they were planned.
    juce::StringArray lines { "rate " + juce::String (juce::roundToInt (sampleRate)),
                              "block " + juce::String (blockSize),
                              "length " + juce::String (lengthInSamples) };
    lines.addArray (plan);

    if (getWork().getChildFile ("plan.txt").replaceWithText (lines.joinIntoString ("\n") + "\n"))
        return juce::Result::ok();

    return juce::Result::fail ("cannot write the plan");
}

juce::Result ArdourSession::runTool (const juce::StringArray& command, const juce::File& log) const
{
    juce::ChildProcess process;

    if (! process.start (command))
        return juce::Result::fail ("cannot start " + command.joinIntoString (" "));

    // The timeout wrapper ends the tool, so reading its output until the pipe
    // closes is bounded.
    log.replaceWithText (process.readAllProcessOutput());
    // A closed pipe does not prove that the process has ended, so wait for it before asking for
    // its exit code.
    process.waitForProcessToFinish (-1);
    const auto exitCode = process.getExitCode();

    if (exitCode == 0)
        return juce::Result::ok();

    // 124 is the status with which timeout reports that the limit ran out.
    return juce::Result::fail (command.joinIntoString (" ") + "\nexited with " + juce::String (exitCode)
                               + (exitCode == 124 ? " (timed out)" : "") + "; last lines of "
                               + log.getFullPathName() + ":\n" + lastLines (log));
}

juce::Result ArdourSession::readResults()
{
    const auto results = getWork().getChildFile ("results.txt");
    juce::StringArray lines;
    lines.addLines (results.loadFileAsString());

    for (const auto& line : lines)
    {
        juce::StringArray words;
        // The empty last argument means that quotes are not special. An index past the end of a
        // StringArray yields an empty string, so blank or short lines do no harm below.
        words.addTokens (line, " ", "");

        // The first word chooses the target. "file dry 1 /a b/c.wav" lands in
        // bounceFiles["dry"][1], with the path cut from the whole line since splitting would break
        // it at its blank.
        if (words[0] == "parameter")
            parameterNames.add (words[2]);
        else if (words[0] == "bounce")
            analyses[words[1]] = { words[2].getDoubleValue(), words[3].getDoubleValue() };
        else if (words[0] == "file")
            bounceFiles[words[1]][words[2].getIntValue()] = juce::File (textAfterWords (line, 3));
        else if (words[0] == "saved")
            savedValues[words[1]] = words[2].getFloatValue();
        else if (words[0] == "reopened")
            reopenedValues[words[1]] = words[2].getFloatValue();
    }

    // A missing results file reads as no lines and so fails here as well. After an early stop, the
    // entries parsed above stay in the maps.
    if (! lines.contains ("done"))
        return juce::Result::fail ("Ardour's session script stopped early; see " + results.getFullPathName()
                                   + " and " + getWork().getChildFile ("ardour.log").getFullPathName());

    return juce::Result::ok();
}

std::optional<ArdourSession::Bounce> ArdourSession::getBounce (const juce::String& name) const
{
    const auto analysis = analyses.find (name);
    const auto files = bounceFiles.find (name);

    // Both the analysis and at least one file are needed; channels.front() below relies on the
    // latter.
    if (analysis == analyses.end() || files == bounceFiles.end() || files->second.empty())
        return std::nullopt;

    Bounce result;
    result.ardourPeak = analysis->second.first;
    result.ardourRms = analysis->second.second;
    std::vector<std::vector<float>> channels;

    for (const auto& [channel, file] : files->second)
    {
        // The map yields channels in ascending order, and each must equal the number read so far:
        // 0, 1 passes, while 0, 2 or a lone 1 gives no bounce. The comparison runs before
        // emplace_back() adds the new channel.
        if (channel != (int) channels.size() || ! readFloatWav (file, channels.emplace_back(), result.sampleRate))
            return std::nullopt;

        // An AudioBuffer has one length for all channels, so files of unequal length cannot form a
        // bounce.
        if (channels.back().size() != channels.front().size())
            return std::nullopt;
    }

    result.audio.setSize ((int) channels.size(), (int) channels.front().size());

    for (size_t ch = 0; ch < channels.size(); ++ch)
        result.audio.copyFrom ((int) ch, 0, channels[ch].data(), (int) channels[ch].size());

    return result;
}

} // namespace TMB::test
