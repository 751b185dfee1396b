#pragma once

#include <cstddef>
#include <string>

namespace Output {

// The diag command's archive file, written through the host seam so that no broken archive is
// ever left in its place: the archive goes into a new temporary file in the target's folder
// (created exclusively, never through a link) and replaces the target by a rename only once it
// is complete, so that a failed or interrupted command leaves an earlier archive as it was. A
// target that exists and is no regular file (a symbolic link, a FIFO, a device, a folder) is
// refused before anything is made: a link is never followed, so the archive never replaces the
// file a link leads to.
class ReportFile {
public:
    explicit ReportFile(const std::string& path);
    // Removes the temporary file unless it has replaced the target.
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // The temporary file is open for the archive.
    bool isOpen() const { return m_fd >= 0; }
    // Why the file could not be opened, or why the last commit failed: "it is a symbolic link",
    // "it is not a regular file" or the system's text for the error.
    std::string failure() const;
    // The descriptor of the temporary file, open for reading and writing.
    int descriptor() const { return m_fd; }
    // All bytes written so far, read back through the descriptor.
    bool readBack(std::string& bytes) const;
    // Closes the temporary file and renames it over the target; false, the temporary file
    // removed and the target untouched, when the close or the rename failed.
    bool commit();

private:
    enum class Refusal { none, link, notRegular };

    void createTemporaryFile();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    Refusal m_refusal = Refusal::none;
    int m_error = 0;
};

} // namespace Output
