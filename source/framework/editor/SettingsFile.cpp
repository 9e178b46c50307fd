#include "SettingsFile.h"

namespace TMB
{

juce::var SettingsFile::read (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return {};

    // Read from the open file until it ends, not by the length its name
    // reports: another instance may rename a new file over it meanwhile.
    // One byte more than allowed tells a file that is too large.
    char bytes[maxFileSize + 1];
    int numBytes = 0;

    while (numBytes < (int) sizeof (bytes))
    {
        const auto numRead = stream.read (bytes + numBytes, (int) sizeof (bytes) - numBytes);

        if (numRead <= 0)
            break;

        numBytes += numRead;
    }

    if (numBytes > maxFileSize)
        return {};

    return parse (juce::String::createStringFromData (bytes, numBytes));
}

juce::var SettingsFile::parse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxFileSize || nestsDeeperThan (text, maxNestingDepth))
        return {};

    return juce::JSON::parse (text);
}

bool SettingsFile::nestsDeeperThan (const juce::String& text, int maxDepth) noexcept
{
    // JUCE's parser takes strings in single as well as double quotes, and a
    // backslash always escapes the character after it.
    auto depth = 0;
    juce::juce_wchar openQuote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (openQuote != 0)
        {
            if (c == openQuote)
                openQuote = 0;
            else if (c == '\\' && (++p).isEmpty())
                break;
        }
        else if (c == '"' || c == '\'')
        {
            openQuote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return true;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }

    return false;
}

} // namespace TMB
