#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

// How the views say what of a device's information could not be read: one line per
// controller or SCSI command whose read gave nothing, its own or that of the devices behind it,
// naming what it reads and why, such as
// "Could not read the surface analysis settings (controller command 0x70: the reply was cut short)".
namespace Facade {

// The lines of the device and, for a controller of a storage system, of the storage system
// (the view shows the storage system's attributes too), each command once, the storage
// system's first.
std::vector<std::string> unreadInformationLines(const Common::shared_ptr<Core::Device>& device);
// The lines of the reads of the devices behind the controller (its storage system's too): its
// lists of the enclosures, expanders and enclosure processors that could not be read, then the
// reads of every device below it, then its own, each command once.
std::vector<std::string> unreadDeviceLines(const Common::shared_ptr<Core::Device>& device);
// The lines of a logical drive: the reads of its own information, then those of the reads of
// its controller (and the controller's storage system) whose commands are named, the reads the
// drive's view rests on, each command once.
std::vector<std::string> logicalDriveUnreadLines(const Common::shared_ptr<Core::Device>& logicalDrive,
                                                 const Common::shared_ptr<Core::Device>& controller,
                                                 std::initializer_list<std::uint8_t> controllerOpcodes);
// The lines of the controller's (and its storage system's) lists of those devices alone.
std::vector<std::string> unreadDeviceListLines(const Common::shared_ptr<Core::Device>& device);
// The lines of the reads that finding the arrays, logical drives and drives behind the device
// rests on: for a device of a storage system, the storage system's read of its redundancy
// settings, which name the controller through which they are found.
std::vector<std::string> unreadConfigurationLines(const Common::shared_ptr<Core::Device>& device);
// The lines of the reads a refused change names on its result, which it rests on.
std::vector<std::string> resultUnreadLines(const Core::OperationReturn& result);
// The lines of the device's own reads alone: an enclosure's or an enclosure processor's.
std::vector<std::string> ownUnreadLines(const Common::shared_ptr<Core::Device>& device);
// The lines of the device's own reads of the named controller commands alone: those a view
// that shows only what they give rests on.
std::vector<std::string> ownUnreadLines(const Common::shared_ptr<Core::Device>& device,
                                        std::initializer_list<std::uint8_t> controllerOpcodes);
// The lines of the reads of the named controller commands of the logical and physical drives
// of the controller (its storage system's drives too), each command once.
std::vector<std::string> unreadDriveLines(const Common::shared_ptr<Core::Device>& controller,
                                          std::initializer_list<std::uint8_t> controllerOpcodes);
// The lines of the reads the name of the device's controller rests on: for a device of a storage
// system whose box name could not be read, which goes by its chassis serial number meanwhile,
// the storage system's reads of its controller identification and controller parameters.
std::vector<std::string> controllerNameUnreadLines(const Common::shared_ptr<Core::Device>& device);
// The lines of the reads of the named controller commands of the device and of the storage
// system it belongs to, the storage system's first, each command once.
std::vector<std::string> unreadLinesOf(const Common::shared_ptr<Core::Device>& device,
                                       std::initializer_list<std::uint8_t> controllerOpcodes);
// The line of the cache status read of the device's array controller (its storage system's
// too) when it gave nothing: what the access check that holds back a controller with a cache
// problem could not know.
std::vector<std::string> cacheStatusUnreadLines(const Common::shared_ptr<Core::Device>& device);
// Whether the read of the controller command gave nothing, on the device or on the storage
// system it belongs to.
bool isInformationUnread(const Common::shared_ptr<Core::Device>& device, std::uint8_t opcode);
// Whether what the logical drive's operating-system disk would tell (its name, mount points and
// use) is not known: the search for it could not ask every disk (SCSI command 0x12), or the
// drive's identification, by whose identifier the host finds the disk, was not read
// (controller command 0x10).
bool isDiskUnknown(const Common::shared_ptr<Core::Device>& logicalDrive);
// The lines of the reads that leave the disks of the logical drives of the device (the drive
// itself, or those below the array, controller or storage system) unknown, each command once:
// what a change refused for a drive that may be in use rests on.
std::vector<std::string> unknownDiskLines(const Common::shared_ptr<Core::Device>& device);

} // namespace Facade
