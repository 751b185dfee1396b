#include "schema/FailedArrayController.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::FailedArrayController>::sm_operations{};

namespace Schema {

namespace {

constexpr const char* UNIQUE_ID_TAG = "FAC:";

}  // namespace

FailedArrayController::FailedArrayController(const Common::string& key) : m_key(key)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                     Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER));
}

Common::string FailedArrayController::pUniqueIDImpl() const
{
    return Common::string(UNIQUE_ID_TAG) + m_key;
}

bool FailedArrayController::IsSameKey(const FailedArrayController& other) const
{
    return m_key == other.m_key;
}

}  // namespace Schema
