#pragma once

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"

namespace Schema {

class DriveCage;
using VisitorDriveCage = DeviceVisitor<DriveCage>;

// A box of drive bays inside a storage enclosure, addressed on its controller by a bus and
// a box number, with the port name the controller reports for it and the map of the drive
// indexes its bays hold. Its drives are its children; controller commands go up to the
// controller.
class DriveCage : public SchemaDevice<DriveCage, Core::DeviceComposite, 9, TOLKForwardDevice> {
public:
    // Publishes the type and the port text.
    DriveCage(std::uint8_t busNumber, std::uint8_t boxNumber, const Common::string& port,
              const PhysicalDriveMap& driveMap);
    DriveCage(const DriveCage& other) = default;
    DriveCage& operator=(const DriveCage&) = delete;
    ~DriveCage() override = default;

    const std::uint8_t& getBusNumber() const { return m_busNumber; }
    const std::uint8_t& getBoxNumber() const { return m_boxNumber; }
    const Common::string& getPort() const { return m_port; }
    const PhysicalDriveMap& getDriveMap() const { return m_driveMap; }

    // Cages are the same when bus, box and port are equal; the drive map takes no part.
    bool IsSameKey(const DriveCage& other) const;
    // Takes over bus, box, port and drive map of the rediscovered cage.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // The owning controller's ID, ",DC:", then bus, box and port, each piece after the first
    // set off by ":" so that different cages never run together into one ID.
    Common::string pUniqueIDImpl() const override;

private:
    std::uint8_t m_busNumber;
    std::uint8_t m_boxNumber;
    Common::string m_port;
    PhysicalDriveMap m_driveMap;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::DriveCage>::sm_operations;
