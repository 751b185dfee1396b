#pragma once

#include <optional>
#include <string>
#include <vector>

// What a controller reports of its own performance, and the serial output a storage system
// keeps.
namespace Simulator {

// The counters of one logical drive (by its number) or one physical drive (by its index) in
// the controller's performance samples.
struct PerformanceRecordDescription {
    unsigned number = 0;
    unsigned reads = 0;
    unsigned writes = 0;
    // Logical drives: average read latency; physical drives: average request latency.
    unsigned latency = 0;
    bool operator==(const PerformanceRecordDescription&) const = default;
};

struct PerformanceMonitoringDescription {
    bool present = false;
    bool enabled = false;
    unsigned interval = 0;
    unsigned percentBusy = 0;
    std::vector<PerformanceRecordDescription> logicalDrives;
    std::vector<PerformanceRecordDescription> physicalDrives;
    bool operator==(const PerformanceMonitoringDescription&) const = default;
};

// The ring of the text the storage system's firmware wrote to its serial output: its bytes
// as they lie in the ring (lines, each ended by a newline, padded with NUL bytes to the ring's
// size), where the next character goes, whether it has wrapped, and whether the buffer
// travels big-endian with its byte-order marker.
struct SerialOutputDescription {
    std::vector<std::string> lines;
    unsigned ringSize = 0;
    unsigned splitOffset = 0;
    bool wrapped = false;
    bool marker = true;

    std::string ring() const
    {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line + "\n";
        bytes.resize(ringSize, '\0');
        return bytes;
    }
    bool operator==(const SerialOutputDescription&) const = default;
};

} // namespace Simulator
