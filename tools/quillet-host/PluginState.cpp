/*
 * Converts between the state a host gets from an instance and the component's own blob inside it.
 * save() unwraps the XML and base64 layers and trims the blob, restore() builds such layers around
 * one, and findWhatWasIgnored() compares a restored blob with one saved afterwards. A blob is a
 * header, a text and a zero byte, and getBlobSize() is where that shape is judged.
 */
#include "PluginState.h"

namespace TMB
{

namespace
{
    constexpr char magic[] { 'V', 'C', '2', '!' };
    constexpr size_t headerSize = 8;   // the magic and the text's length
    constexpr size_t trailerSize = 1;  // the zero byte after the text
    constexpr double valueTolerance = 1.0e-6;
    constexpr const char* parameterTag = "PARAM";
}

juce::MemoryBlock PluginState::save (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto* component = wrapper != nullptr ? wrapper->getChildByName (componentTag) : nullptr;
    juce::MemoryBlock componentState;

    if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
        return {};

    // Anything after the blob's own end is cut off, so that a caller comparing two saves compares
    // only the blobs.
    const auto size = getBlobSize (componentState);
    return size > 0 ? juce::MemoryBlock (componentState.getData(), size) : juce::MemoryBlock();
}

void PluginState::restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& blob)
{
    // Only the component's stream: the controller takes its values from it.
    juce::XmlElement wrapper (wrapperTag);
    // JUCE's encoding puts the byte count in front of the characters, the form that
    // fromBase64Encoding() in save() reads; standard base64 is not interchangeable with it.
    wrapper.createNewChildElement (componentTag)->addTextElement (blob.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (wrapper, hostState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

bool PluginState::isBlob (const juce::MemoryBlock& data) noexcept
{
    return getBlobSize (data) > 0;
}

size_t PluginState::getBlobSize (const juce::MemoryBlock& data) noexcept
{
    if (data.getSize() < headerSize + trailerSize || std::memcmp (data.getData(), magic, sizeof (magic)) != 0)
        return 0;

    const auto textSize = (size_t) juce::ByteOrder::littleEndianInt (data.begin() + sizeof (magic));
    const auto size = headerSize + textSize + trailerSize;

    // The size must be known to fit before data[size - 1] is read. A text of 100 bytes gives 8 +
    // 100 + 1 = 109, so byte 108 must be zero; a longer block still counts, and its extra bytes
    // are not in the result.
    if (textSize == 0 || size > data.getSize() || data[size - 1] != 0)
        return 0;

    return size;
}

std::unique_ptr<juce::XmlElement> PluginState::toXml (const juce::MemoryBlock& blob)
{
    if (! isBlob (blob))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

double PluginState::getValue (const juce::XmlElement& state, const juce::String& parameterId)
{
    if (const auto* element = state.getChildByAttribute ("id", parameterId))
        return element->getDoubleAttribute ("value", std::numeric_limits<double>::quiet_NaN());

    // NaN rather than 0, because 0 is a value that a parameter can really hold.
    return std::numeric_limits<double>::quiet_NaN();
}

juce::String PluginState::findWhatWasIgnored (const juce::MemoryBlock& restored, const juce::MemoryBlock& savedAfterwards)
{
    const auto blob = toXml (restored);

    if (blob == nullptr)
        return "its text is not XML that the plug-in can read";

    const auto saved = toXml (savedAfterwards);

    if (saved == nullptr)
        return "the plug-in's state could not be read back";

    // After a restore the plug-in's tree carries the blob's root element.
    if (blob->getTagName() != saved->getTagName())
        return "the plug-in kept its own state (<" + saved->getTagName() + ">, not the file's <" + blob->getTagName() + ">)";

    for (const auto* child : blob->getChildWithTagNameIterator (parameterTag))
    {
        const auto id = child->getStringAttribute ("id");
        const auto* current = saved->getChildByAttribute ("id", id);

        // Entries that the plug-in does not save under the same ID and tag, or that carry no
        // value, are passed over: only a parameter present on both sides can be reported.
        if (id.isEmpty() || current == nullptr || ! child->hasAttribute ("value") || current->getTagName() != parameterTag)
            continue;

        const auto wanted = child->getDoubleAttribute ("value");
        const auto held = current->getDoubleAttribute ("value");

        // A wanted 0.5 and a held 0.5000004 differ by 0.0000004 and pass; a NaN on either side
        // fails.
        if (! (std::abs (wanted - held) <= valueTolerance))
            return id + " did not take the value " + juce::String (wanted) + " (the plug-in holds " + juce::String (held) + ")";
    }

    return {};
}

} // namespace TMB
