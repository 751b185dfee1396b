#include "libtrsimgr/DATA/LibraryVersion.h"

#include <cstdio>
#include <cstring>

namespace LibraryVersion {

namespace {

constexpr std::uint32_t minimumSize = 7;
// Each number text is at most 9 characters.
constexpr std::size_t numberBuffer = 10;

bool scanNumber(const char* tagged, char (&number)[numberBuffer])
{
    char tag[8] = {};
    return std::sscanf(tagged, "%7c:%9s", tag, number) == 2;
}

} // namespace

bool write(char* text, std::uint32_t size)
{
    char versionNumber[numberBuffer] = {};
    char releaseNumber[numberBuffer] = {};
    if (!scanNumber(version, versionNumber) || !scanNumber(release, releaseNumber))
        return false;
    const std::size_t length = std::strlen(versionNumber) + 1 + std::strlen(releaseNumber);
    if (text == nullptr || size < minimumSize || size < length + 1)
        return false;
    std::snprintf(text, size, "%s-%s", versionNumber, releaseNumber);
    return true;
}

} // namespace LibraryVersion
