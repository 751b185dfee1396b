#pragma once

#include <cstddef>
#include <string>

// The diag command's archive file, written through the host seam. The file is opened at
// construction, created or emptied; with `noFollow` a symbolic link in place of the file is
// refused, for fixed paths in directories that every user may write to.
class ReportFile {
public:
    ReportFile(const std::string& path, bool noFollow);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Writes all the bytes and closes the file; true when the file was open and every write
    // and the close succeeded.
    bool writeAndClose(const char* bytes, std::size_t count);

private:
    int m_fd;
};
