/*
 * Keeps a byte vector and one position that reading, writing and seeking share, so bytes just
 * written can be read only after moving back. Reads stop at the end of the data, while writes
 * extend it.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace TMB
{

MemoryStream::MemoryStream (std::vector<char> initialBytes)
    : bytes (std::move (initialBytes))
{
}

Steinberg::tresult PLUGIN_API MemoryStream::read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead)
{
    if (numBytes < 0)
        return Steinberg::kInvalidArgument;

    // Negative when a seek went past the end, which the clamp turns into 0. With 10 bytes,
    // position 8 and 4 requested, 2 are copied; at the end the call still succeeds with a count of
    // 0.
    const auto available = static_cast<Steinberg::int64> (bytes.size()) - position;
    const auto count = static_cast<Steinberg::int32> (std::clamp<Steinberg::int64> (available, 0, numBytes));

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, static_cast<size_t> (count));

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = count;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten)
{
    if (numBytes < 0)
        return Steinberg::kInvalidArgument;

    const auto end = static_cast<size_t> (position + numBytes);

    // Only grows, so overwriting the middle keeps the tail. After a seek past the end the gap is
    // filled with zeros: 4 bytes, position 6 and 2 written give 8 bytes, with 4 and 5 zero.
    if (end > bytes.size())
        bytes.resize (end);

    std::memcpy (bytes.data() + position, buffer, static_cast<size_t> (numBytes));
    position += numBytes;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result)
{
    Steinberg::int64 base = 0;

    if (mode == kIBSeekCur)
        base = position;
    else if (mode == kIBSeekEnd)
        base = static_cast<Steinberg::int64> (bytes.size());
    else if (mode != kIBSeekSet)
        return Steinberg::kInvalidArgument;

    // A target before the start is refused and the position stays put; one past the end is
    // allowed.
    if (base + pos < 0)
        return Steinberg::kInvalidArgument;

    position = base + pos;

    if (result != nullptr)
        *result = position;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::tell (Steinberg::int64* pos)
{
    if (pos == nullptr)
        return Steinberg::kInvalidArgument;

    *pos = position;
    return Steinberg::kResultOk;
}

} // namespace TMB
