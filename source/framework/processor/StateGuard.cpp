#include "StateGuard.h"

#include <cstring>

namespace TMB
{

namespace
{
    /** The offset of the XML text in a state blob, after the magic and the length. */
    constexpr int stateTextOffset = 8;

    /**
        The deepest nesting of elements a restored state may have; a state of
        ours has two levels. JUCE's XML reader and value trees recurse once per
        level and take quadratic time in the depth, so a damaged blob nested
        thousands deep would exhaust the stack or stall the host.
    */
    constexpr int maxStateDepth = 256;

    /** The index just past `terminator` at or after `from`, or `length` when it never comes. */
    int skipPast (const char* text, int length, int from, const char* terminator) noexcept
    {
        const auto terminatorLength = (int) std::strlen (terminator);

        for (auto i = from; i + terminatorLength <= length; ++i)
            if (std::memcmp (text + i, terminator, (size_t) terminatorLength) == 0)
                return i + terminatorLength;

        return length;
    }

    /**
        The index just past the '>' that ends the tag starting at `from`
        (quoted values may hold '>'), or -1 when a '<' comes first: JUCE
        writes none inside a tag, not even in a value, and its reader can
        lose its way there.
    */
    int skipTag (const char* text, int length, int from) noexcept
    {
        char quote = 0;

        for (auto i = from; i < length; ++i)
        {
            const auto c = text[i];

            if (c == '<')
                return -1;

            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                return i + 1;
        }

        return length;
    }

    /**
        Whether the '&' at `at` starts a well-formed reference: a name, a
        decimal or a hexadecimal number, then ';'. JUCE's reader steps past
        the end of the text after some broken references.
    */
    bool isWellFormedReference (const char* text, int length, int at) noexcept
    {
        auto i = at + 1;
        const auto numeric = i < length && text[i] == '#';
        i += numeric ? 1 : 0;
        const auto hex = numeric && i < length && (text[i] == 'x' || text[i] == 'X');
        i += hex ? 1 : 0;

        const auto belongs = [numeric, hex] (char c)
        {
            return hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c) >= 0
                 : numeric ? juce::CharacterFunctions::isDigit (c)
                 : juce::CharacterFunctions::isLetterOrDigit (c);
        };

        const auto start = i;

        while (i < length && belongs (text[i]))
            ++i;

        return i > start && i < length && text[i] == ';';
    }

    /** Whether a broken reference starts anywhere from `from` up to `to`. */
    bool hasBrokenReference (const char* text, int length, int from, int to) noexcept
    {
        for (auto k = from; k < to && text[k] != 0; ++k)
            if (text[k] == '&' && ! isWellFormedReference (text, length, k))
                return true;

        return false;
    }

    /**
        Whether `text` holds markup that JUCE's XML reader cannot get through:
        a broken reference in a tag or in text, elements nested deeper than
        maxStateDepth, a '<' inside a tag, or a processing instruction inside
        an element, after which JUCE's reader loops for ever when text
        follows. A state of ours has none of them.
        JUCE's reader skips comments, CDATA sections and the instructions
        outside elements whole, looking only for their ends, so nothing in
        them counts.
    */
    bool isUnsafeToParse (const char* text, int length) noexcept
    {
        auto depth = 0;
        auto i = 0;

        while (i < length && text[i] != 0)
        {
            if (text[i] != '<')
            {
                if (text[i] == '&' && ! isWellFormedReference (text, length, i))
                    return true;

                ++i;
                continue;
            }

            const auto rest = text + i;
            const auto left = length - i;
            const auto startsWith = [rest, left] (const char* prefix)
            {
                const auto n = (int) std::strlen (prefix);
                return n <= left && std::memcmp (rest, prefix, (size_t) n) == 0;
            };

            if (startsWith ("<!--"))
                i = skipPast (text, length, i + 4, "-->");
            else if (startsWith ("<![CDATA["))
                i = skipPast (text, length, i + 9, "]]>");
            else if (startsWith ("<?"))
            {
                if (depth > 0)
                    return true;

                i = skipPast (text, length, i + 2, "?>");
            }
            else
            {
                const auto start = i;
                const auto closing = startsWith ("</");
                i = skipTag (text, length, i + (closing ? 2 : 1));

                if (i < 0 || hasBrokenReference (text, length, start, i))
                    return true;

                const auto selfClosing = i >= 2 && text[i - 1] == '>' && text[i - 2] == '/';

                if (closing)
                    --depth;
                else if (! selfClosing && ++depth > maxStateDepth)
                    return true;
            }
        }

        return false;
    }

    /**
        Whether a state blob carries text that JUCE cannot read safely: text
        that is not valid UTF-8 (JUCE steps over the continuation bytes of a
        character without looking for the end of the text, so a broken or
        cut-off character would make it read past the host's data), or markup
        that JUCE's reader cannot get through.
    */
    bool hasBrokenText (const void* data, int sizeInBytes) noexcept
    {
        if (sizeInBytes <= stateTextOffset)
            return false;

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        const auto* text = static_cast<const char*> (data) + stateTextOffset;

        const auto available = juce::jmin (length, sizeInBytes - stateTextOffset);

        return length > 0
            && (! juce::CharPointer_UTF8::isValidString (text, available) || isUnsafeToParse (text, available));
    }

}

bool StateGuard::isSafeToRead (const void* data, int sizeInBytes) noexcept
{
    return ! hasBrokenText (data, sizeInBytes);
}

bool StateGuard::survivesSaving (const juce::ValueTree& state)
{
    // A name that JUCE reads but cannot write back, for one, would make the
    // next save a blob that restores nothing.
    const auto format = juce::XmlElement::TextFormat().singleLine();
    const auto xml = state.createXml();

    if (xml == nullptr)
        return false;

    const auto written = xml->toString (format);
    const auto reread = juce::parseXML (written);

    if (reread == nullptr)
        return false;

    const auto rewritten = juce::ValueTree::fromXml (*reread).createXml();
    return rewritten != nullptr && rewritten->toString (format) == written;
}

} // namespace TMB
