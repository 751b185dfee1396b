#pragma once

#include "common/List.h"
#include "common/String.h"
#include "common/ZipDescriptorFile.h"
#include "common/ZipInMemoryFile.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstddef>
#include <cstdint>

namespace Common::Compression {

// Thin layer over minizip's writer and reader. The handles are minizip's own; a null handle
// makes every function do nothing. An entry's data is a pointer and a length in bytes.

// Creates a new archive in the in-memory file, replacing what it held; null on failure.
zipFile openZip(ZipInMemoryFile& file);
// Creates a new archive in the file open on the descriptor, from its beginning; null on failure.
zipFile openZip(ZipDescriptorFile& file);
// Creates a new archive file at the path; null on failure.
zipFile openZipFile(const char* path);
// Adds one deflated entry (zlib's default level) with a zero DOS date and time.
void addFile(zipFile zip, const char* name, const void* data, std::size_t length);
// Finishes and closes the archive, with no archive comment; false when its directory could
// not be written.
bool closeZip(zipFile zip);

// Opens the archive held in the in-memory file; null on failure.
unzFile openUnzip(ZipInMemoryFile& file);
// Opens the archive in the file open on the descriptor; null on failure.
unzFile openUnzip(ZipDescriptorFile& file);
// Opens an archive file; null on failure.
unzFile openUnzipFile(const char* path);
void closeUnzip(unzFile unzip);
// Reads up to `capacity` bytes of the named entry's data into `destination`; an absent
// entry leaves the destination untouched.
void extractFile(unzFile unzip, const char* name, void* destination, std::size_t capacity);
// Stores the uncompressed size of the named entry; false when it is not found.
bool getFileSize(unzFile unzip, const char* name, std::uint32_t& size);
// Replaces the list with the entry names in archive order and returns the reader's status:
// the end-of-list status (UNZ_END_OF_LIST_OF_FILE) after a complete walk.
int listFiles(unzFile unzip, Common::list<Common::string>& names);

} // namespace Common::Compression
