#include "schema/NonVantisPhysicalDrive.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/HandleText.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::NonVantisPhysicalDrive>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::NonVantisPhysicalDrive;

constexpr const char* UNIQUE_ID_TAG = "NONVTPD:";
// Marks a key made from the handle, so that it cannot be taken for an identifier.
constexpr const char* HANDLE_KEY_TAG = "HANDLE:";

}  // namespace

NonVantisPhysicalDrive::NonVantisPhysicalDrive(const IMHandle& handle)
    : SchemaDevice(ConcreteSCSIDevice(handle), ConcreteIMDevice(handle))
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                     Names::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE));
}

void NonVantisPhysicalDrive::setWWID(const Common::string& wwid)
{
    m_wwid = wwid;
}

void NonVantisPhysicalDrive::UpdateFrom(const Common::shared_ptr<Core::Device>&)
{
    ClearAttributes();
    ClearPrivateAttributes();
}

bool NonVantisPhysicalDrive::IsSameKey(const NonVantisPhysicalDrive& other) const
{
    if (m_wwid.empty() || other.m_wwid.empty()) {
        return m_wwid.empty() && other.m_wwid.empty() && handle() == other.handle();
    }
    return m_wwid == other.m_wwid;
}

Common::string NonVantisPhysicalDrive::pUniqueIDImpl() const
{
    if (m_wwid.empty()) {
        return Common::string(UNIQUE_ID_TAG) + HANDLE_KEY_TAG + handleText(handle());
    }
    return UNIQUE_ID_TAG + m_wwid;
}

}  // namespace Schema
