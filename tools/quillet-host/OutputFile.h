#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace TMB
{

/**
    A file written under a hidden temporary name in the target's own folder
    and renamed to the target only when it is complete, so that a failed or
    interrupted run never leaves a partial file under the target's name and an
    existing file is replaced only by a finished one. The temporary file is
    deleted if it is never committed.
*/
class OutputFile
{
public:
    explicit OutputFile (const juce::File& target);

    const juce::File& getTarget() const noexcept;

    /** A stream onto the temporary file; null, with `error` set, when it cannot be created. */
    std::unique_ptr<juce::FileOutputStream> createStream (juce::String& error) const;

    /** Renames the temporary file to the target, replacing what was there. */
    juce::Result commit();

    /** Writes a whole file in one go, by the same temporary-then-rename road. */
    static juce::Result write (const juce::File& target, const juce::MemoryBlock& data);

private:
    juce::File target;
    juce::TemporaryFile temporary;
};

} // namespace TMB
