#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Kelvat {

// The channel device nodes of the board's host driver: 16 nodes in one of two layouts.
inline constexpr std::size_t deviceNodeCount = 16;

// One layout: the directory that is tested and its 16 node paths, index 0 to 15.
struct DeviceNodeLayout {
    const char* directory;
    std::vector<std::string> nodes;
};

// The Linux layout ("/dev/qvvyk/d0ccbN") and the hypervisor layout.
const DeviceNodeLayout& linuxNodeLayout();
const DeviceNodeLayout& hypervisorNodeLayout();

// Path tests through the host seam: false when stat fails, else a test of the type bits.
bool IsDirectory(const char* path);
bool IsCharDevice(const char* path);
bool IsFileOrDevice(const char* path);

// The node list of the first layout whose directory exists, or null.
const std::vector<std::string>* SelectNodeList();

} // namespace Kelvat
