#pragma once

#include <cstdint>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "core/OperationReturn.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/IMHandle.h"
#include "transport/TOLKDevice.h"

namespace Schema {

class PhysicalDrive;
using VisitorPhysicalDrive = DeviceVisitor<PhysicalDrive>;

// One disk drive behind an array controller, known to the controller by its device number:
// the drive's bit in every drive map of that controller. Its phys are its children.
// Controller commands go up to the controller; SCSI commands go to the drive through its
// own information-manager handle.
class PhysicalDrive
    : public SchemaDevice<PhysicalDrive, Core::DeviceComposite, 129, TOLKForwardDevice, ConcreteSCSIDevice> {
public:
    // The drive's role on its controller, as discovery gives it.
    static constexpr std::uint32_t DRIVE_TYPE_DATA = 0;
    static constexpr std::uint32_t DRIVE_TYPE_SPARE = 1;
    static constexpr std::uint32_t DRIVE_TYPE_UNASSIGNED = 2;

    // Publishes the type, the device number and, for a known drive type code, the drive type.
    PhysicalDrive(const IMHandle& handle, const std::uint16_t& deviceNumber,
                  const std::uint32_t& driveType);
    PhysicalDrive(const PhysicalDrive& other) = default;
    PhysicalDrive& operator=(const PhysicalDrive&) = delete;
    ~PhysicalDrive() override = default;

    std::uint16_t getDeviceNumber() const { return m_deviceNumber; }

    bool IsSameKey(const PhysicalDrive& other) const { return m_deviceNumber == other.m_deviceNumber; }
    // Forgets every attribute and private attribute, so that the rediscovered twin's alone
    // remain.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // The owning controller's ID, ",PD:" and the device number; cages take no part.
    Common::string pUniqueIDImpl() const override;

    // Sends Identify Physical Drive for the device number through `via` on behalf of the
    // device and copies the reply into `reply` (zeros where nothing was read). A controller
    // without the SAS features knows the drive by its number + 128. The result is success
    // or the failure of the send. A reply cut short, or one that does not hold together as the
    // record (ReplyConsistency::identifyPhysicalDrive), fails the result; they and a send that
    // did not reach the controller leave `reply` all zeros and answer false: nothing is known of
    // the drive then. Otherwise the answer is true and the reply holds what the controller
    // answered (also the data that comes with a refusal).
    static bool sendIdentifyPhysicalDrive(Core::OperationReturn& result,
                                          const Common::shared_ptr<Core::Device>& device, TOLKDevice* via,
                                          const std::uint16_t& deviceNumber, PHYSICAL_DRIVE_STATUS& reply);

    // The interface value of an interface code; UNKNOWN for unlisted codes.
    static Common::string decodeInterface(const std::uint8_t& code);
    // The drive's interface from its identify reply, solid-state drives told apart.
    static Common::string getInterface(const PHYSICAL_DRIVE_STATUS& reply);
    // The last-failure-reason value of a failure code; UNKNOWN for unlisted codes.
    static Common::string decodeLastFailureReason(const std::uint8_t& code);

private:
    std::uint16_t m_deviceNumber;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations;
