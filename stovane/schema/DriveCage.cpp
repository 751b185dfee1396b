#include "schema/DriveCage.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::DriveCage>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::DriveCage;

constexpr const char* UNIQUE_ID_TAG = ",DC:";
constexpr const char* UNIQUE_ID_SEPARATOR = ":";

}  // namespace

DriveCage::DriveCage(std::uint8_t busNumber, std::uint8_t boxNumber, const Common::string& port,
                     const PhysicalDriveMap& driveMap)
    : m_busNumber(busNumber), m_boxNumber(boxNumber), m_port(port), m_driveMap(driveMap)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_DRIVE_CAGE));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_PORT, port));
}

bool DriveCage::IsSameKey(const DriveCage& other) const
{
    return m_busNumber == other.m_busNumber && m_boxNumber == other.m_boxNumber && m_port == other.m_port;
}

void DriveCage::UpdateFrom(const Common::shared_ptr<Core::Device>& twin)
{
    const DriveCage* found = dynamic_cast<const DriveCage*>(twin.get());
    if (found == nullptr) {
        return;
    }
    m_busNumber = found->m_busNumber;
    m_boxNumber = found->m_boxNumber;
    m_port = found->m_port;
    m_driveMap = found->m_driveMap;
}

Common::string DriveCage::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + Common::printfText("%u", m_busNumber) + UNIQUE_ID_SEPARATOR +
           Common::printfText("%u", m_boxNumber) + UNIQUE_ID_SEPARATOR + m_port;
}

}  // namespace Schema
