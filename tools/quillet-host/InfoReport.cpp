/*
 * Builds one text report of a loaded bundle by asking the loader and the live instance, section by
 * section. The section methods gather their facts as rows of strings and hand them to one table
 * formatter, so alignment is settled in a single place. toString() sets the order: the layouts are
 * asked for first and printed later, because the plug-in section prepares the instance and
 * releases it again. The report keeps references only, so the loader and the instance have to
 * outlive it.
 */
#include "InfoReport.h"

namespace TMB
{

namespace
{
    // One line of the layout section: the label to print and the channel sets to try on the first
    // input and the first output bus.
    struct LayoutProposal
    {
        const char* name;
        juce::AudioChannelSet input;
        juce::AudioChannelSet output;
    };

    // Six columns are the section indent plus "[0] ", so the details of a class start right under
    // its name while the index has one digit.
    const juce::String sectionIndent ("  ");
    const juce::String detailIndent ("      ");
}

InfoReport::InfoReport (const PluginLoader& loaderToReport, juce::AudioPluginInstance& instanceToReport)
    : loader (loaderToReport), instance (instanceToReport)
{
}

juce::String InfoReport::toString() const
{
    // Layouts first: a VST3 component only answers layout questions while inactive.
    const auto layouts = describeLayouts();

    // C++ does not fix the order in which the operands of this chain are evaluated, so
    // describePlugin() may run before its neighbours. Whatever has to come before its
    // prepareToPlay() needs a statement of its own, as the layouts have.
    return "Bundle\n" + sectionIndent + loader.getBundle().getFullPathName() + "\n\n"
         + describeFactory() + "\n"
         + describeClasses() + "\n"
         + describePlugin() + "\n"
         + describeBuses() + "\n"
         + layouts + "\n"
         + describeParameters() + "\n"
         + describePrograms();
}

juce::String InfoReport::describeFactory() const
{
    return "Factory\n"
         + formatTable ({ Row { "vendor", loader.getDescription().manufacturerName },
                          Row { "effect classes", juce::String (loader.getClasses().size()) } },
                        sectionIndent);
}

// Each class gets a table of its own, yet the values line up from class to class: the labels are
// the same every time, and the longest, "descriptive name" with 16 characters, makes the first
// column 18 wide.
juce::String InfoReport::describeClasses() const
{
    juce::String text ("Effect classes (as JUCE's VST3 hosting lists them)\n");
    const auto& classes = loader.getClasses();

    for (int i = 0; i < classes.size(); ++i)
    {
        const auto& d = *classes[i];
        text << sectionIndent << "[" << i << "] " << d.name << "\n"
             << formatTable ({ Row { "descriptive name", d.descriptiveName },
                               Row { "manufacturer", d.manufacturerName },
                               Row { "version", d.version },
                               Row { "category", d.category },
                               Row { "uid", juce::String::toHexString (d.uniqueId) },
                               Row { "deprecated uid", juce::String::toHexString (d.deprecatedUid) },
                               Row { "format", d.pluginFormatName },
                               Row { "instrument", d.isInstrument ? "yes" : "no" },
                               Row { "input channels", juce::String (d.numInputChannels) },
                               Row { "output channels", juce::String (d.numOutputChannels) } },
                             detailIndent);
    }

    return text;
}

juce::String InfoReport::describePlugin() const
{
    const auto d = instance.getPluginDescription();

    // Latency and tail are only known once the component has been set up for processing.
    instance.prepareToPlay (sampleRate, blockSize);
    // Both values are copied while the instance is still prepared, since the rows below are built
    // after the release.
    const auto latency = instance.getLatencySamples();
    const auto tail = instance.getTailLengthSeconds();
    instance.releaseResources();

    const juce::String precision (instance.supportsDoublePrecisionProcessing() ? "single and double"
                                                                               : "single only");
    const juce::String midi = juce::String (instance.acceptsMidi() ? "in" : "no input") + ", "
                            + (instance.producesMidi() ? "out" : "no output");

    // Latency can depend on the rate and the block size, so its row names the ones used: "prepared
    // at 48000 Hz, 512 samples".
    return "Plug-in\n"
         + formatTable ({ Row { "name", instance.getName() },
                          Row { "version", d.version },
                          Row { "category", d.category },
                          Row { "latency", juce::String (latency) + " samples (prepared at "
                                             + formatNumber (sampleRate) + " Hz, "
                                             + juce::String (blockSize) + " samples)" },
                          Row { "tail", formatNumber (tail) + " s" },
                          Row { "precision", precision },
                          Row { "MIDI", midi },
                          Row { "editor", instance.hasEditor() ? "yes" : "no" } },
                        sectionIndent);
}

juce::String InfoReport::describeBuses() const
{
    juce::Array<Row> rows;

    // Inputs first, then outputs; buses are counted from 0 in each direction, so "input 0" and
    // "output 0" can both appear. A direction without buses adds no rows.
    for (const auto isInput : { true, false })
    {
        for (int i = 0; i < instance.getBusCount (isInput); ++i)
        {
            const auto* bus = instance.getBus (isInput, i);
            rows.add (Row { juce::String (isInput ? "input " : "output ") + juce::String (i),
                            "\"" + bus->getName() + "\"",
                            "default " + describeSet (bus->getDefaultLayout()),
                            "current " + describeSet (bus->getCurrentLayout()),
                            bus->isEnabledByDefault() ? "enabled by default" : "disabled by default" });
        }
    }

    return "Buses\n" + formatTable (rows, sectionIndent);
}

juce::String InfoReport::describeLayouts() const
{
    const LayoutProposal proposals[] {
        { "mono -> mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
        { "stereo -> stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
        { "mono -> stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
        { "stereo -> mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() },
        { "5.1 -> 5.1", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1() },
        { "disabled -> stereo", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo() },
    };

    juce::Array<Row> rows;

    // The answers are only reported: no proposal is set as the instance's layout here.
    for (const auto& proposal : proposals)
    {
        // A fresh copy of the current layout for each proposal, so that further buses keep their
        // present sets and nothing carries over from the proposal before.
        auto layout = instance.getBusesLayout();
        layout.getChannelSet (true, 0) = proposal.input;
        layout.getChannelSet (false, 0) = proposal.output;
        rows.add (Row { proposal.name, instance.checkBusesLayoutSupported (layout) ? "accepted" : "refused" });
    }

    return "Layouts (main input -> main output, proposed while inactive)\n" + formatTable (rows, sectionIndent);
}

juce::String InfoReport::describeParameters() const
{
    const auto& parameters = instance.getParameters();
    // Null when the plug-in has no bypass parameter; then no row below gets the "host bypass"
    // mark.
    const auto* bypass = instance.getBypassParameter();

    juce::Array<Row> rows;
    // The headings are an ordinary row, so they count towards the column widths too. The last one
    // is empty because its column is filled for the bypass parameter alone.
    rows.add (Row { "index", "id", "name", "default", "text at 0", "at 0.5", "at 1", "steps", "" });

    for (auto* parameter : parameters)
    {
        const auto defaultValue = parameter->getDefaultValue();
        // JUCE's default step count for a continuous parameter is a huge number that would tell
        // the reader nothing, hence the dash.
        const auto steps = parameter->isDiscrete() ? juce::String (parameter->getNumSteps()) : juce::String ("-");

        // The ID belongs to the hosted parameter class, not to the base class that the list is
        // made of. A parameter of another class is still listed, with "?" for its ID.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String ("?");

        // 1024 is the longest text asked for; the columns then grow to whatever comes back. The
        // default shows the normalised value first and the plug-in's own text for it in brackets.
        rows.add (Row { juce::String (parameter->getParameterIndex()),
                        id,
                        parameter->getName (1024),
                        formatNumber (defaultValue) + " (" + parameter->getText (defaultValue, 1024) + ")",
                        parameter->getText (0.0f, 1024),
                        parameter->getText (0.5f, 1024),
                        parameter->getText (1.0f, 1024),
                        steps,
                        parameter == bypass ? "host bypass" : "" });
    }

    return "Parameters (" + juce::String (parameters.size()) + "; values normalised 0..1)\n"
         + formatTable (rows, sectionIndent);
}

juce::String InfoReport::describePrograms() const
{
    juce::Array<Row> rows;

    for (int i = 0; i < instance.getNumPrograms(); ++i)
        rows.add (Row { juce::String (i), instance.getProgramName (i) });

    return "Programs (" + juce::String (instance.getNumPrograms()) + ", current "
         + juce::String (instance.getCurrentProgram()) + ")\n" + formatTable (rows, sectionIndent);
}

// Works in two passes: the first finds the widest cell of each column, the second pads every cell
// to that width plus the gap. With the labels "vendor" and "effect classes" (14 characters), both
// values start 16 columns after the indent. Rows may differ in length, and no rows give an empty
// text.
juce::String InfoReport::formatTable (const juce::Array<Row>& rows, const juce::String& indent)
{
    juce::Array<int> widths;

    // Columns are visited in order, so a column not yet measured is the next one to add, and its
    // width lands at its own index. Afterwards there is a width for each cell of even the longest
    // row.
    for (const auto& row : rows)
        for (int column = 0; column < row.size(); ++column)
            if (column >= widths.size())
                widths.add (row[column].length());
            else
                widths.set (column, juce::jmax (widths[column], row[column].length()));

    constexpr int columnGap = 2;
    juce::String text;

    for (const auto& row : rows)
    {
        juce::String line (indent);

        for (int column = 0; column < row.size(); ++column)
            line << row[column].paddedRight (' ', widths[column] + columnGap);

        // Trimming removes the padding of the last cell, and of empty cells at the end such as a
        // missing bypass mark.
        text << line.trimEnd() << "\n";
    }

    return text;
}

// A disabled set has no channels to count, so it is the bare word; stereo becomes "stereo (2 ch)".
juce::String InfoReport::describeSet (const juce::AudioChannelSet& set)
{
    if (set.isDisabled())
        return "disabled";

    return set.getDescription().toLowerCase() + " (" + juce::String (set.size()) + " ch)";
}

juce::String InfoReport::formatNumber (double value)
{
    // Up to four decimals, without trailing zeros: 1, 0.5, 0.3333.
    constexpr int decimals = 4;
    auto text = juce::String (value, decimals);

    // Zeros go first and the point after them, so the point shields the whole part: "48000.0000"
    // becomes "48000." and then "48000". A text without a point, such as "inf", is left as it is.
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}

} // namespace TMB
