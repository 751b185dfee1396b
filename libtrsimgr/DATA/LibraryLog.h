#pragma once

#include <ostream>

#include "libtrsimgr/DATA/OsInterface.h"

// The library's diagnostic log (OperatingSystem::OsInterface::log()). It is on only when a
// file "revevadlog.txt" is in the process's current directory at the first call of log(),
// and that file is a regular file of the effective user that nobody else may write (it is
// never created, and never reached through a link). The file is then truncated and begins
// with a start banner; an end banner is appended at exit. When the log is off, writes are
// dropped, so writers never test whether it is on.
//
// Each thread writes through a stream of its own; a line reaches the file whole when the
// thread ends it with std::endl, so lines of several threads never interleave.
namespace OperatingSystem {

// One line in the prefix form: "IMLOG*", the source line number, "*  ", the message and four
// blanks. Stream the message into it; the line is ended when it goes out of scope:
//     LogLine(__LINE__) << "Discoverer attempted to load...";
class LogLine {
public:
    explicit LogLine(int sourceLine);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    template <class V>
    LogLine& operator<<(const V& value)
    {
        m_stream << value;
        return *this;
    }

private:
    std::ostream& m_stream;
};

} // namespace OperatingSystem
