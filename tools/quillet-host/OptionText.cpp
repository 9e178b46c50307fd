/*
 * Ties a text to an option of the CLI11 parser. The parser keeps a reference to `value` and fills
 * it while parsing, so this object has to stay at its address from declare() until parsing is
 * done.
 */
#include "OptionText.h"

#include <CLI/CLI.hpp>

namespace TMB
{

OptionText::OptionText (const char* optionName) noexcept
    : name (optionName)
{
}

void OptionText::declare (CLI::App& command, const char* typeName, const std::string& description)
{
    option = command.add_option (name, value, description)->type_name (typeName);
}

const char* OptionText::getName() const noexcept
{
    return name;
}

bool OptionText::wasGiven() const
{
    return option != nullptr && option->count() > 0;
}

juce::String OptionText::getText() const
{
    return fromUtf8 (value);
}

// On failure the destination keeps its old content; an option that was not given succeeds with an
// empty text.
juce::Result OptionText::read (juce::String& destination) const
{
    if (wasGiven() && value.empty())
        return juce::Result::fail (juce::String (name) + " needs a value, not an empty text");

    destination = getText();
    return juce::Result::ok();
}

juce::String OptionText::quoted() const
{
    return "\"" + getText() + "\"";
}

juce::String OptionText::fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

} // namespace TMB
