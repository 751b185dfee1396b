#pragma once

#include <map>
#include <string>

namespace Common {

// Adds the floppy drive and the USB disks (by their "/dev/disk/by-id/" names, without
// the management processor's own virtual devices) to the map of device path to label;
// a disk with partitions is offered as its partitions. True when the map is not empty.
bool getRemovableMediaDevices(std::map<std::string, std::string>& devices);

// Runs the system's unmount command on the path, its output discarded; true when it
// exits with status 0.
bool unmountDevice(const std::string& devicePath);

// Unmounts device and mount point, creates the mount point with its parents and mounts
// the device there as vfat with synchronous writes; true when the mount command exits
// with status 0. Paths that are not absolute or that step out with ".." are refused.
bool mountDevice(const std::string& devicePath, const std::string& mountPoint);

// Creates the directory and its missing parents; an existing directory is fine.
bool createDirectories(const std::string& path);

} // namespace Common
