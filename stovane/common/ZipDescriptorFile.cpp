/*
 * Carries out minizip's file callbacks with seeks, reads and writes on a descriptor. The function
 * table passes the object itself as the opaque pointer, and openFile returns that same object as
 * the stream, so a null stream means that the open failed. The callbacks share the descriptor's
 * own file position and m_error. Once set, m_error is not cleared, not even by a new open; it
 * makes later writes drop their bytes and closeFile report failure.
 */
#include "common/ZipDescriptorFile.h"

#include <cerrno>

#include <unistd.h>

#include "platform/Host.h"

namespace Common::Compression {

ZipDescriptorFile::ZipDescriptorFile(int descriptor)
    : m_descriptor(descriptor),
      m_functions{&openFile, &readFile, &writeFile, &tellFile, &seekFile, &closeFile, &errorFile, this}
{
}

void ZipDescriptorFile::fail()
{
    // Later failures keep the first cause. An errno of 0, possible when a write takes no bytes
    // without an error, becomes EIO so that failed() still turns true.
    if (m_error == 0) {
        m_error = errno != 0 ? errno : EIO;
    }
}

ZipDescriptorFile* ZipDescriptorFile::usable(voidpf opaque, voidpf stream)
{
    return stream == nullptr ? nullptr : static_cast<ZipDescriptorFile*>(opaque);
}

voidpf ZipDescriptorFile::openFile(voidpf opaque, const char*, int)
{
    auto* file = static_cast<ZipDescriptorFile*>(opaque);
    if (file == nullptr || file->m_descriptor < 0) {
        return nullptr;
    }
    // Seeking also proves that the descriptor can be positioned; a pipe fails here, and the
    // archive does not open.
    if (Platform::host().lseek(file->m_descriptor, 0, SEEK_SET) != 0) {
        file->fail();
        return nullptr;
    }
    return file;
}

uLong ZipDescriptorFile::readFile(voidpf opaque, voidpf stream, void* buffer, uLong size)
{
    ZipDescriptorFile* file = usable(opaque, stream);
    if (file == nullptr) {
        return 0;
    }
    auto* bytes = static_cast<char*>(buffer);
    uLong done = 0;
    while (done < size) {
        const ssize_t count = Platform::host().read(file->m_descriptor, bytes + done, size - done);
        // A signal that interrupts the call before any byte moves is no failure, so the same range
        // is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            file->fail();
        }
        // A count of 0 is the end of the file: the short total goes back without an error being
        // recorded.
        if (count <= 0) {
            break;
        }
        done += static_cast<uLong>(count);
    }
    return done;
}

// A write that fails is remembered and the rest of the archive is dropped, but minizip is told
// that the bytes were taken: on a short write it stops half way through an entry and never frees
// what it holds for it. The close then reports the failure, so the archive still fails.
uLong ZipDescriptorFile::writeFile(voidpf opaque, voidpf stream, const void* buffer, uLong size)
{
    ZipDescriptorFile* file = usable(opaque, stream);
    if (file == nullptr) {
        return 0;
    }
    if (file->failed()) {
        return size;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    uLong done = 0;
    // The host may take fewer bytes than offered: of 10 bytes it may take 4, and the next turn
    // offers the 6 from offset 4.
    while (done < size) {
        const ssize_t count = Platform::host().write(file->m_descriptor, bytes + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            file->fail();
            return size;
        }
        done += static_cast<uLong>(count);
    }
    return done;
}

long ZipDescriptorFile::tellFile(voidpf opaque, voidpf stream)
{
    ZipDescriptorFile* file = usable(opaque, stream);
    if (file == nullptr) {
        return -1;
    }
    const off_t at = Platform::host().lseek(file->m_descriptor, 0, SEEK_CUR);
    if (at < 0) {
        file->fail();
    }
    return static_cast<long>(at);
}

long ZipDescriptorFile::seekFile(voidpf opaque, voidpf stream, uLong offset, int origin)
{
    ZipDescriptorFile* file = usable(opaque, stream);
    if (file == nullptr) {
        return -1;
    }
    int whence = SEEK_SET;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        whence = SEEK_CUR;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        whence = SEEK_END;
        break;
    // An unknown origin is refused before the descriptor is touched and is not remembered as an
    // error.
    default:
        return -1;
    }
    // As the C library's fseek takes it: the unsigned form of a negative offset moves back.
    if (Platform::host().lseek(file->m_descriptor, static_cast<off_t>(static_cast<long>(offset)), whence) < 0) {
        file->fail();
        return -1;
    }
    return 0;
}

int ZipDescriptorFile::closeFile(voidpf opaque, voidpf stream)
{
    const ZipDescriptorFile* file = usable(opaque, stream);
    // The descriptor is not closed here, as it belongs to the caller.
    return file != nullptr && file->failed() ? -1 : 0;
}

int ZipDescriptorFile::errorFile(voidpf opaque, voidpf stream)
{
    const ZipDescriptorFile* file = usable(opaque, stream);
    return file != nullptr && file->failed() ? file->m_error : 0;
}

} // namespace Common::Compression
