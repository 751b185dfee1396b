#pragma once

#include <cstdint>
#include <optional>

#include "commands/DeviceInventoryCommands.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "operations/framework/UnreadInformation.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "operations/topology/ReplyView.h"
#include "schema/PassThruAddress.h"
#include "transport/SCSIDevice.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// What the devices behind a controller that discovery finds in its physical LUN list and
// identifies with IDENTIFY PHYSICAL DRIVE have in common: their LUN entries, their address,
// and the identify fields they publish alike.
namespace IdentifiedDevice {

// Identify-reply fields shared by expanders, external controllers and enclosure processors.
inline constexpr std::size_t VENDOR_OFFSET = 12;
inline constexpr std::size_t VENDOR_WIDTH = 8;
inline constexpr std::size_t PRODUCT_OFFSET = 20;
inline constexpr std::size_t PRODUCT_WIDTH = 16;
inline constexpr std::size_t FIRMWARE_OFFSET = 92;
inline constexpr std::size_t FIRMWARE_WIDTH = 8;
inline constexpr std::size_t PORT_OFFSET = 112;
inline constexpr std::size_t PORT_WIDTH = 2;
inline constexpr std::size_t BOX_OFFSET = 114;
inline constexpr std::size_t WWID_OFFSET = 142;
inline constexpr std::size_t WWID_WIDTH = 8;
inline constexpr std::size_t BOX_INDEX_OFFSET = 1220;
inline constexpr std::size_t PATH_PRESENT_OFFSET = 1736;
inline constexpr std::size_t PATH_FAILURE_OFFSET = 1737;
inline constexpr std::size_t ACTIVE_PATH_OFFSET = 1738;
inline constexpr std::size_t PATH_PORT_OFFSET = 1739;
inline constexpr std::size_t PATH_BOX_OFFSET = 1755;
inline constexpr unsigned PATH_COUNT = 8;
inline constexpr std::uint8_t CONTROLLER_BOX = 0xFF;

// The entry addresses a device: the low six bits of LUN byte 3 are zero.
bool isAddressable(const PHYSICAL_LUN_ENTRY& entry);
// The handle, then the entry's LUN bytes 0-3 and 4-7 as they stand.
Schema::PassThru::Address passThruAddress(std::uint32_t handle, const PHYSICAL_LUN_ENTRY& entry);

// Lists the controller's physical LUNs and hands each entry the filter accepts to the visit,
// whose outcome becomes the result; the walk ends at the first failure. A list that cannot be
// read whole is a success without entries, marked on the owner (noteDevicesRead), as a list read
// whole clears the mark.
template <class Accept, class Visit>
Core::OperationReturn forEachListedDevice(const Common::shared_ptr<Core::Device>& owner, SCSIDevice& scsi, Accept accept,
                                          Visit visit)
{
    Core::OperationReturn result;
    ReportPhysicalLunsType2 luns;
    const bool sent = luns.execute(&scsi);
    const std::optional<ReadFault> fault = readFault(luns, sent, luns.verdict());
    if (owner) {
        noteDevicesRead(*owner, CommandKind::SCSI, ScsiOperationCode::REPORT_PHYSICAL_LUNS, fault);
    }
    if (fault) {
        return result;
    }
    for (const PHYSICAL_LUN_ENTRY& entry : luns) {
        if (!result.IsSuccess()) {
            break;
        }
        if (accept(entry)) {
            result = visit(entry);
        }
    }
    return result;
}

// Accepts the addressable entries of one device type.
inline auto addressableOfType(std::uint8_t deviceType)
{
    return [deviceType](const PHYSICAL_LUN_ENTRY& entry) { return entry.bDeviceType == deviceType && isAddressable(entry); };
}

// The two-character port text: empty for an empty text or two blanks, the unknown value
// for "??", else the text.
Common::string portText(const ReplyView& reply, std::size_t offset, const char* unknownValue);
// The active path's number when it names a present path, else PATH_COUNT.
unsigned activePath(const ReplyView& reply);
// The box number unless it is 0 or 255, as decimal text; else the empty text.
Common::string boxText(std::uint8_t box);

// The attribute names under which an expander or an enclosure processor publishes its
// identify fields.
struct IdentityNames {
    const char* port;
    const char* portUnknown;
    const char* box;
    const char* vendor;
    const char* product;
    const char* firmware;
    const char* wwid;
    const char* activePathPort;
    const char* activePathBox;
};

// Publishes port, box, vendor, product, firmware and world-wide id, and the active path when
// it names a present path and the owner supports multiple paths.
void publishIdentity(Core::Device& device, const ReplyView& reply, const IdentityNames& names,
                     const Common::shared_ptr<Core::Device>& owner);

// Identifies the device numbered deviceNumber through the owner's controller-command
// interface into a zeroed reply; the outcome of the command.
Core::OperationReturn identify(const Common::shared_ptr<Core::Device>& owner, TOLKDevice& via,
                               std::uint16_t deviceNumber, PHYSICAL_DRIVE_STATUS& reply);
ReplyView viewOf(const PHYSICAL_DRIVE_STATUS& reply);

// Whether the first array controller at or below the owner supports multiple paths.
bool isMultiPathSupported(const Common::shared_ptr<Core::Device>& owner);

}  // namespace IdentifiedDevice

}  // namespace Operations
