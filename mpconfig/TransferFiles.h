#pragma once

#include <cstdio>

#include "mpconfig/HostFileService.h"
#include "mpconfig/OutputFile.h"

namespace Kelvat {

// The files of one script transfer, for either board family: the script that `script_file`
// names, read as raw bytes; the log that `log_file` names, written whole or not at all
// (standard output when there is none); and the host files the board has the tool open.
class TransferFiles {
public:
    enum class Opened { yes, scriptNotOpened, logNotOpened };

    TransferFiles() = default;
    ~TransferFiles();
    TransferFiles(const TransferFiles&) = delete;
    TransferFiles& operator=(const TransferFiles&) = delete;

    // Opens the script, printing "ERROR: Could not open input file %s\n" when it cannot be
    // opened, and then the log, printing why when its name is not a regular file's.
    Opened open();
    std::FILE* script() const { return m_script; }
    // The log, or standard output.
    std::FILE* output() const { return m_logOpened ? m_log.stream() : stdout; }
    HostFileService& hostFiles() { return m_hostFiles; }
    // Ends the transfer's files, whatever the transfer's outcome: closes the host files and
    // puts the log in place. False when any of them could not be written whole (why has been
    // printed; a log not written leaves the old one as it was).
    bool finish();

private:
    std::FILE* m_script = nullptr;
    OutputFile m_log;
    bool m_logOpened = false;
    HostFileService m_hostFiles;
};

} // namespace Kelvat
