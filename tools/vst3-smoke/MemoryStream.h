#pragma once

#include "HostUnknown.h"

#include <pluginterfaces/base/ibstream.h>

#include <vector>

namespace TMB
{

/** A growable in-memory IBStream, for the plug-in's saved states. */
class MemoryStream final : public HostUnknown<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<char> initialBytes);

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    const std::vector<char>& getBytes() const noexcept { return bytes; }

    /** Moves the read and write position back to the start. */
    void rewind() noexcept { position = 0; }

private:
    std::vector<char> bytes;
    Steinberg::int64 position = 0;
};

} // namespace TMB
