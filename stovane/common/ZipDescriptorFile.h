#pragma once

#include <minizip/ioapi.h>

namespace Common::Compression {

// minizip's file functions over a file that the caller opened on a descriptor of the host
// seam, so that an archive is written into the file while it is made, and can be read back
// from it. The descriptor stays the caller's: closing the archive leaves it open. An open
// starts at the beginning of the file. A read, write or seek that fails is remembered with
// its errno, so that the caller can tell a file that did not take the whole archive; after a
// failed write the rest is dropped and closing the archive fails.
class ZipDescriptorFile {
public:
    explicit ZipDescriptorFile(int descriptor);
    ZipDescriptorFile(const ZipDescriptorFile&) = delete;
    ZipDescriptorFile& operator=(const ZipDescriptorFile&) = delete;

    zlib_filefunc_def* getFileFunctions() { return &m_functions; }
    bool failed() const { return m_error != 0; }
    int error() const { return m_error; }

private:
    static ZipDescriptorFile* usable(voidpf opaque, voidpf stream);
    static voidpf openFile(voidpf opaque, const char* filename, int mode);
    static uLong readFile(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong writeFile(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static long tellFile(voidpf opaque, voidpf stream);
    static long seekFile(voidpf opaque, voidpf stream, uLong offset, int origin);
    static int closeFile(voidpf opaque, voidpf stream);
    static int errorFile(voidpf opaque, voidpf stream);

    // Remembers the first failure's errno.
    void fail();

    int m_descriptor;
    int m_error = 0;
    zlib_filefunc_def m_functions;
};

} // namespace Common::Compression
