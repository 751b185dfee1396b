#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Common::Compression {

// A growable byte buffer that stands in for a file, so that minizip can build or read an
// archive in memory. minizip reaches it through the file-function table of
// getFileFunctions(); the table's opaque pointer is this object. One thread at a time.
class ZipInMemoryFile {
public:
    // Position of a file that has never been opened.
    static constexpr std::uint32_t kNoPosition = 0xFFFFFFFF;
    // Size of the buffer that every create-mode open starts with.
    static constexpr std::uint32_t kInitialCapacity = 4096;

    ZipInMemoryFile() = default;
    // Copies the data, size and position; the copy is not opened and builds its own table.
    ZipInMemoryFile(const ZipInMemoryFile& other);
    ZipInMemoryFile& operator=(const ZipInMemoryFile&) = delete;
    virtual ~ZipInMemoryFile();

    // The minizip file functions over this object, built on the first call and kept.
    zlib_filefunc_def* getFileFunctions();

    // Drops the data and the buffer, as a file that has never been opened.
    void clear();

    // Writes the data (the first size() bytes) to the stream.
    std::ostream& writeTo(std::ostream& out) const;
    // Assigns the data, NUL bytes included.
    void getContents(std::string& contents) const;

    std::uint32_t capacity() const { return static_cast<std::uint32_t>(buffer_.size()); }
    std::uint32_t size() const { return size_; }
    std::uint32_t position() const { return position_; }
    bool isOpened() const { return opened_; }

    // The minizip file callbacks. The stream that open returns is the buffer; the others
    // do nothing and report failure when the object or stream is null.
    static voidpf ZIMF_open_file(voidpf opaque, const char* filename, int mode);
    static uLong ZIMF_read_file(voidpf opaque, voidpf stream, void* buf, uLong size);
    static uLong ZIMF_write_file(voidpf opaque, voidpf stream, const void* buf, uLong size);
    static long ZIMF_tell_file(voidpf opaque, voidpf stream);
    static long ZIMF_seek_file(voidpf opaque, voidpf stream, uLong offset, int origin);
    static int ZIMF_close_file(voidpf opaque, voidpf stream);
    static int ZIMF_error_file(voidpf opaque, voidpf stream);

private:
    static ZipInMemoryFile* usable(voidpf opaque, voidpf stream);
    void startNewBuffer();
    bool reserveFor(std::uint64_t count);

    // The capacity is the vector's size; bytes from size_ on are not part of the data.
    std::vector<unsigned char> buffer_;
    std::uint32_t position_ = kNoPosition;
    std::uint32_t size_ = 0;
    bool opened_ = false;
    std::unique_ptr<zlib_filefunc_def> functions_;
};

std::ostream& operator<<(std::ostream& out, const ZipInMemoryFile& file);

} // namespace Common::Compression
