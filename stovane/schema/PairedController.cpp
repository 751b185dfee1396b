/*
 * Gives the paired controller its type, a fixed ID below its parent and an identity that matches
 * any other of its kind.
 */
#include "schema/PairedController.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::PairedController>::sm_operations{};

namespace Schema {

namespace {

constexpr const char* UNIQUE_ID_SUFFIX = ",PC:0";

}  // namespace

PairedController::PairedController()
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                     Interface::StorageMod::PairedController::ATTR_VALUE_TYPE_PAIRED_CONTROLLER));
}

void PairedController::UpdateFrom(const Common::shared_ptr<Core::Device>&)
{
    ClearAttributes();
}

Common::string PairedController::pUniqueIDImpl() const
{
    // A parent with the ID X gives "X,PC:0"; the constant 0 suffices because a controller has one
    // such child.
    return ParentUniqueID() + UNIQUE_ID_SUFFIX;
}

bool PairedController::IsSameKey(const PairedController&) const
{
    return true;
}

}  // namespace Schema
