/*
 * Builds and reads zip archives through minizip, either over the file functions of an in-memory or
 * descriptor file or directly on a path. Writing runs from an open call through addFile for each
 * entry to closeZip, which writes the directory; a ZipEntryStream does the deflating. On the
 * reading side a lookup makes an entry the handle's current one and the next calls act on that, so
 * extractFile, getFileSize and listFiles all move the same position in the handle.
 */
#include "common/ZipArchive.h"

#include "common/ZipEntryStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace Common::Compression {

namespace {

// minizip takes at most an unsigned int of bytes per call.
constexpr std::size_t kMaxBytesPerCall = std::numeric_limits<unsigned>::max();
// The reader's default case rule (exact on Linux).
constexpr int kDefaultCaseRule = 0;

// Names are read at their full length, however long.
int readCurrentName(unzFile unzip, Common::string& name)
{
    unz_file_info info{};
    int status = unzGetCurrentFileInfo(unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (status != UNZ_OK) {
        return status;
    }
    // The first call gives only the name's length. The extra byte leaves room for the terminator
    // minizip adds, which is not copied into the name.
    std::string buffer(info.size_filename + 1, '\0');
    status = unzGetCurrentFileInfo(unzip, &info, buffer.data(), buffer.size(), nullptr, 0,
                                   nullptr, 0);
    name = Common::string(std::string_view(buffer.data(), info.size_filename));
    return status;
}

} // namespace

zipFile openZip(ZipInMemoryFile& file)
{
    // The path is empty because the file's own open function ignores it.
    return zipOpen2("", APPEND_STATUS_CREATE, nullptr, file.getFileFunctions());
}

zipFile openZip(ZipDescriptorFile& file)
{
    return zipOpen2("", APPEND_STATUS_CREATE, nullptr, file.getFileFunctions());
}

zipFile openZipFile(const char* path)
{
    return zipOpen(path, APPEND_STATUS_CREATE);
}

void addFile(zipFile zip, const char* name, const void* data, std::size_t length)
{
    if (zip == nullptr) {
        return;
    }
    ZipEntryStream entry(zip, name);
    entry.write(data, length);
    entry.close();
}

bool closeZip(zipFile zip)
{
    return zip != nullptr && zipClose(zip, nullptr) == ZIP_OK;
}

unzFile openUnzip(ZipInMemoryFile& file)
{
    return unzOpen2(nullptr, file.getFileFunctions());
}

unzFile openUnzip(ZipDescriptorFile& file)
{
    return unzOpen2(nullptr, file.getFileFunctions());
}

unzFile openUnzipFile(const char* path)
{
    return unzOpen(path);
}

void closeUnzip(unzFile unzip)
{
    if (unzip != nullptr) {
        unzClose(unzip);
    }
}

void extractFile(unzFile unzip, const char* name, void* destination, std::size_t capacity)
{
    if (unzip == nullptr || unzLocateFile(unzip, name, kDefaultCaseRule) != UNZ_OK) {
        return;
    }
    if (unzOpenCurrentFile(unzip) != UNZ_OK) {
        return;
    }
    // Capping comes before the cast, which would turn a capacity of 2^32 into 0.
    const auto count = static_cast<unsigned>(std::min(capacity, kMaxBytesPerCall));
    unzReadCurrentFile(unzip, destination, count);
    unzCloseCurrentFile(unzip);
}

bool getFileSize(unzFile unzip, const char* name, std::uint32_t& size)
{
    if (unzip == nullptr || unzLocateFile(unzip, name, kDefaultCaseRule) != UNZ_OK) {
        return false;
    }
    unz_file_info info{};
    // A size beyond 32 bits is a failure rather than a truncated number, and the caller's variable
    // keeps its value.
    if (unzGetCurrentFileInfo(unzip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    size = static_cast<std::uint32_t>(info.uncompressed_size);
    return true;
}

int listFiles(unzFile unzip, Common::list<Common::string>& names)
{
    names.clear();
    if (unzip == nullptr) {
        return UNZ_PARAMERROR;
    }
    int status = unzGoToFirstFile(unzip);
    while (status == UNZ_OK) {
        Common::string name;
        status = readCurrentName(unzip, name);
        // The names read before the failure stay in the list.
        if (status != UNZ_OK) {
            return status;
        }
        names.push_back(name);
        status = unzGoToNextFile(unzip);
    }
    return status;
}

} // namespace Common::Compression
