#include "VersionResource.h"

#include <windows.h>

namespace TMB
{

namespace
{
    // The language and code page block that JUCE's resource script writes.
    constexpr const char* stringBlock = "\\StringFileInfo\\040904E4\\";
}

VersionResource::VersionResource (const std::string& modulePath)
{
    DWORD ignored = 0;
    const auto size = GetFileVersionInfoSizeA (modulePath.c_str(), &ignored);

    if (size == 0)
        return;

    data.resize (size);

    if (! GetFileVersionInfoA (modulePath.c_str(), 0, size, data.data()))
        data.clear();
}

std::string VersionResource::getValue (const std::string& key) const
{
    if (! exists())
        return {};

    void* value = nullptr;
    UINT length = 0;
    const auto path = stringBlock + key;

    if (! VerQueryValueA (data.data(), path.c_str(), &value, &length) || length == 0)
        return {};

    return std::string (static_cast<const char*> (value));
}

} // namespace TMB
