#pragma once

#include <cstddef>
#include <string>

namespace Output {

// The diag command's archive file, written through the host seam so that no broken archive is
// ever left in its place: the archive goes into a new temporary file in the target's folder
// (created exclusively, never through a link) and replaces the target by a rename only once it
// is complete, so that a failed or interrupted command leaves an earlier archive as it was. A
// target that exists and is no regular file (a FIFO, a device, a folder) is refused before
// anything is made. With `noFollow` a symbolic link in place of the target is refused, for
// fixed paths in folders that every user may write to; otherwise a link is followed and the
// file it leads to is replaced.
class ReportFile {
public:
    ReportFile(const std::string& path, bool noFollow);
    // Removes the temporary file unless it has replaced the target.
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // The temporary file is open for the archive.
    bool isOpen() const { return m_fd >= 0; }
    // The target exists and is no regular file.
    bool isRefusedAsNotRegular() const { return m_notRegular; }
    // The descriptor of the temporary file, open for reading and writing.
    int descriptor() const { return m_fd; }
    // All bytes written so far, read back through the descriptor.
    bool readBack(std::string& bytes) const;
    // Closes the temporary file and renames it over the target; false, the temporary file
    // removed and the target untouched, when the close or the rename failed.
    bool commit();

private:
    void createTemporaryFile();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_notRegular = false;
};

} // namespace Output
