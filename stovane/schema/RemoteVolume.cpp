#include "schema/RemoteVolume.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::RemoteVolume>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::RemoteVolume;

constexpr const char* UNIQUE_ID_TAG = "RV:";

// The attributes of the unique ID in order, each with the tag that stands before its text.
// The first one follows the class tag directly.
struct IdentityPiece {
    const char* attribute;
    const char* tag;
};

constexpr IdentityPiece IDENTITY_PIECES[] = {
    {Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, ""},
    {Names::ATTR_NAME_VOLUME_BUS_ID, ",B:"},
    {Names::ATTR_NAME_VOLUME_TARGET_ID, ",T:"},
    {Names::ATTR_NAME_VOLUME_LUN_ID, ",L:"},
    {Names::ATTR_NAME_VOLUME_DISK_ID, ",D:"},
    {Names::ATTR_NAME_VOLUME_NUMBER, ",V:"},
};

}  // namespace

RemoteVolume::RemoteVolume()
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_REMOTE_VOLUME));
}

Common::string RemoteVolume::pUniqueIDImpl() const
{
    Common::string id(UNIQUE_ID_TAG);
    for (const IdentityPiece& piece : IDENTITY_PIECES) {
        if (HasAttribute(piece.attribute)) {
            id += piece.tag;
            id += GetValueFor(piece.attribute);
        }
    }
    return id;
}

bool RemoteVolume::IsSameKey(const RemoteVolume& other) const
{
    return GetUniqueID() == other.GetUniqueID();
}

}  // namespace Schema
