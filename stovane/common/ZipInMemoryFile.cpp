/*
 * Keeps a zip archive in a growing byte vector and serves minizip's file callbacks from it. The
 * vector's length is the capacity, size_ the extent of the data and position_ the place of the
 * next read or write; an empty vector means there is no file. An open for creation allocates the
 * buffer, writes extend it, and the contents can be taken out or read back after the close. The
 * callbacks reach the object through the opaque pointer and use the stream only as a non-null
 * mark, since growth can move the buffer.
 */
#include "common/ZipInMemoryFile.h"

#include <algorithm>
#include <cstring>

namespace Common::Compression {

namespace {

// Positions, sizes and capacities are 32-bit; every check on them is done in 64 bits.
constexpr std::uint64_t kMaxExtent = 0xFFFFFFFF;
constexpr std::uint64_t kGrowthFactor = 2;

// True when `count` bytes from `position` end at or before `limit`, without overflowing.
bool fits(std::uint64_t position, std::uint64_t count, std::uint64_t limit)
{
    // Checking count first keeps the subtraction from wrapping. Position 8 with 4 bytes and limit
    // 10 fails, as 8 is more than 6.
    return count <= limit && position <= limit - count;
}

} // namespace

ZipInMemoryFile::ZipInMemoryFile(const ZipInMemoryFile& other)
{
    // The function table is not copied, because its opaque pointer names the other object;
    // getFileFunctions builds one for this copy.
    if (other.buffer_.empty()) {
        return;
    }
    buffer_ = other.buffer_;
    size_ = other.size_;
    position_ = other.position_;
}

ZipInMemoryFile::~ZipInMemoryFile() = default;

zlib_filefunc_def* ZipInMemoryFile::getFileFunctions()
{
    // The table is built on the first call and then reused, and clear leaves it in place.
    if (!functions_) {
        functions_ = std::make_unique<zlib_filefunc_def>(
            zlib_filefunc_def{&ZIMF_open_file, &ZIMF_read_file, &ZIMF_write_file, &ZIMF_tell_file,
                              &ZIMF_seek_file, &ZIMF_close_file, &ZIMF_error_file, this});
    }
    return functions_.get();
}

void ZipInMemoryFile::clear()
{
    // Assigning a new vector gives the memory back, which the vector's own clear would not do. The
    // callbacks that go through usable then refuse to work until an open allocates a buffer.
    buffer_ = std::vector<unsigned char>();
    position_ = kNoPosition;
    size_ = 0;
    opened_ = false;
}

std::ostream& ZipInMemoryFile::writeTo(std::ostream& out) const
{
    if (size_ > 0) {
        out.write(reinterpret_cast<const char*>(buffer_.data()), size_);
    }
    return out;
}

void ZipInMemoryFile::getContents(std::string& contents) const
{
    contents.assign(reinterpret_cast<const char*>(buffer_.data()), size_);
}

std::ostream& operator<<(std::ostream& out, const ZipInMemoryFile& file)
{
    return file.writeTo(out);
}

ZipInMemoryFile* ZipInMemoryFile::usable(voidpf opaque, voidpf stream)
{
    auto* file = static_cast<ZipInMemoryFile*>(opaque);
    if (file == nullptr || stream == nullptr || file->buffer_.empty()) {
        return nullptr;
    }
    return file;
}

void ZipInMemoryFile::startNewBuffer()
{
    buffer_ = std::vector<unsigned char>(kInitialCapacity);
    position_ = 0;
    size_ = 0;
}

// Makes room for `count` bytes at the position, growing geometrically so that an archive written in
// small pieces costs amortised constant time per byte.
bool ZipInMemoryFile::reserveFor(std::uint64_t count)
{
    if (!fits(position_, count, kMaxExtent)) {
        return false;
    }
    const std::uint64_t end = position_ + count;
    if (end <= buffer_.size()) {
        return true;
    }
    // With 100 bytes of capacity, an end of 110 grows the buffer to 200 and an end of 300 to 300.
    // The cap cannot cut below end, which was checked against the same limit.
    buffer_.resize(std::min(std::max(end, buffer_.size() * kGrowthFactor), kMaxExtent));
    return true;
}

voidpf ZipInMemoryFile::ZIMF_open_file(voidpf opaque, const char*, int mode)
{
    auto* file = static_cast<ZipInMemoryFile*>(opaque);
    if (file == nullptr) {
        return nullptr;
    }
    const bool readOnly = (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ;
    // Opening an existing file for writing keeps its bytes and allocates only when there are none,
    // while creation discards the old contents. An open for reading never allocates, so it fails
    // on an empty buffer.
    if (!readOnly && (mode & ZLIB_FILEFUNC_MODE_EXISTING) != 0) {
        if (file->buffer_.empty()) {
            file->startNewBuffer();
        }
    } else if (!readOnly && (mode & ZLIB_FILEFUNC_MODE_CREATE) != 0) {
        file->startNewBuffer();
    }
    file->opened_ = true;
    return file->buffer_.empty() ? nullptr : file->buffer_.data();
}

uLong ZipInMemoryFile::ZIMF_read_file(voidpf opaque, voidpf stream, void* buf, uLong size)
{
    ZipInMemoryFile* file = usable(opaque, stream);
    // A read is all or nothing: 10 bytes from position 95 of a 100-byte file give 0, and the
    // position stays.
    if (file == nullptr || size == 0 || !fits(file->position_, size, file->size_)) {
        return 0;
    }
    std::memcpy(buf, file->buffer_.data() + file->position_, size);
    file->position_ += static_cast<std::uint32_t>(size);
    return size;
}

uLong ZipInMemoryFile::ZIMF_write_file(voidpf opaque, voidpf stream, const void* buf, uLong size)
{
    ZipInMemoryFile* file = usable(opaque, stream);
    if (file == nullptr || size == 0) {
        return 0;
    }
    // Room must be made before the copy, because growing may move the buffer. A refusal leaves
    // data and position unchanged.
    if (!file->reserveFor(size)) {
        return 0;
    }
    std::memcpy(file->buffer_.data() + file->position_, buf, size);
    file->position_ += static_cast<std::uint32_t>(size);
    // Writing over earlier bytes, as minizip does to complete an entry's header, must not shrink
    // the file.
    file->size_ = std::max(file->size_, file->position_);
    return size;
}

long ZipInMemoryFile::ZIMF_tell_file(voidpf opaque, voidpf stream)
{
    const ZipInMemoryFile* file = usable(opaque, stream);
    return file == nullptr ? -1 : static_cast<long>(file->position_);
}

// The target is computed modulo 2^64, so a negative offset given as its unsigned form moves
// backwards; a target before the start or beyond 32 bits is refused and nothing moves.
long ZipInMemoryFile::ZIMF_seek_file(voidpf opaque, voidpf stream, uLong offset, int origin)
{
    ZipInMemoryFile* file = usable(opaque, stream);
    if (file == nullptr) {
        return -1;
    }
    std::uint64_t target = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        target = offset;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        target = std::uint64_t{file->position_} + offset;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        target = std::uint64_t{file->size_} - offset;
        break;
    default:
        return 0;
    }
    // From position 10, a relative offset of -20 in unsigned form gives 2^64 - 10, so this one
    // check also catches targets before the start.
    if (target > kMaxExtent) {
        return -1;
    }
    file->position_ = static_cast<std::uint32_t>(target);
    return 0;
}

int ZipInMemoryFile::ZIMF_close_file(voidpf opaque, voidpf)
{
    auto* file = static_cast<ZipInMemoryFile*>(opaque);
    if (file != nullptr) {
        // The buffer stays, so the finished archive can still be copied out or opened for reading.
        file->opened_ = false;
    }
    return 0;
}

int ZipInMemoryFile::ZIMF_error_file(voidpf, voidpf)
{
    return 0;
}

} // namespace Common::Compression
