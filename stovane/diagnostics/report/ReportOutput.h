#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "common/OutputStream.h"
#include "common/String.h"

// Each piece of a rendering goes to the stream in one write, with its own length.
namespace QVYUDCOMMON::ReportOutput {

inline constexpr char LINE_END[] = "\r\n";

inline void write(Common::OutputStream& out, std::string_view piece)
{
    const std::size_t length = piece.size();
    out.write(piece.data(), length);
}

inline void write(Common::OutputStream& out, const char* piece)
{
    write(out, std::string_view(piece));
}

inline void write(Common::OutputStream& out, const Common::string& piece)
{
    write(out, piece.view());
}

inline void write(Common::OutputStream& out, const std::string& piece)
{
    write(out, std::string_view(piece));
}

// A run of the same character as one piece; nothing for a count of 0.
inline void writeRun(Common::OutputStream& out, char c, std::size_t count)
{
    write(out, std::string(count, c));
}

inline void writeBlanks(Common::OutputStream& out, std::size_t count)
{
    writeRun(out, ' ', count);
}

} // namespace QVYUDCOMMON::ReportOutput
