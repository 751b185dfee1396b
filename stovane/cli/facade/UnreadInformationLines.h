#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Device.h"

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
// The lines of the device's own reads alone: an enclosure's or an enclosure processor's.
std::vector<std::string> ownUnreadLines(const Common::shared_ptr<Core::Device>& device);
// Whether the read of the controller command gave nothing, on the device or on the storage
// system it belongs to.
bool isInformationUnread(const Common::shared_ptr<Core::Device>& device, std::uint8_t opcode);

} // namespace Facade
