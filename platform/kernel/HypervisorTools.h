#pragma once

// The hypervisor's storage tools, run without a shell by their absolute paths, and the
// arguments by which the library asks them.
namespace Kernel::Hypervisor {

// The system name uname reports on the hypervisor.
inline constexpr char SYSTEM_NAME[] = "VMkernel";

inline constexpr char PATHS_PROGRAM[] = "/usr/sbin/esxcfg-mpath";
inline constexpr char DEVICES_PROGRAM[] = "/usr/sbin/esxcfg-scsidevs";

// esxcfg-mpath -b: one line per device, "<device uid> <runtime name> <console device> <name>".
inline constexpr char PATHS_BRIEF[] = "-b";
// esxcfg-mpath -m: one line per path, "<runtime name> <adapter> <adapter id> <target id> <device uid>".
inline constexpr char PATHS_MAP[] = "-m";
// esxcfg-scsidevs -c: a heading line, then one line per device, "<device uid> <type>
// <console device> <size> <plugin> <display name>".
inline constexpr char DEVICES_COMPACT[] = "-c";

} // namespace Kernel::Hypervisor
