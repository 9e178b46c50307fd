#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace CLI
{
class App;
class Option;
}

namespace TMB
{

/**
    An option of a command whose value is a text (a path, a name, a number
    still to be checked), as the command line's parser collects it: whether
    it was given, and the value given last.

    An empty value is refused, never taken as a request for the default: it
    is nearly always a slip, such as an unset shell variable, and falling back
    to the default (the embedded pattern for --in, say) would hide it.
*/
class OptionText
{
public:
    explicit OptionText (const char* name) noexcept;

    /** Declares the option on `command`; `typeName` names its value in the help. */
    void declare (CLI::App& command, const char* typeName, const std::string& description);

    const char* getName() const noexcept;
    bool wasGiven() const;

    /** The value given last; empty when the option was not given. */
    juce::String getText() const;

    /** Sets `destination` to the value (empty when none was given); fails for an empty value given. */
    juce::Result read (juce::String& destination) const;

    /** The value in double quotes, for messages. */
    juce::String quoted() const;

    /** A text from the parser, which hands arguments over as UTF-8. */
    static juce::String fromUtf8 (const std::string& text);

private:
    const char* name;
    std::string value;
    CLI::Option* option = nullptr;
};

} // namespace TMB
