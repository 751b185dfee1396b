#pragma once

#include <string>

namespace QVYUDCOMMON::SerialOutputLogs {

// Where the server management agent keeps the array controllers' serial-output logs.
inline constexpr char DIRECTORY[] = "/var/spool/tarsel/qvsmon/registry/serial_output/";
inline constexpr char NAME_PREFIX[] = "slot.";
inline constexpr char OLD_SUFFIX[] = ".old";

// A slot text that may form a log name: one or more decimal digits and nothing else.
bool isDecimalSlot(const std::string& slot);

// Outcome of reading one log.
enum class ReadResult { read, absent, failed };
// Reads the whole file through the host seam; absent when it does not exist.
ReadResult readWholeFile(const std::string& path, std::string& contents);

} // namespace QVYUDCOMMON::SerialOutputLogs
