#include "cli/delete/CDeleteOp.h"

#include <cstdint>
#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/output/ErrorReporter.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace StorageMod = Interface::StorageMod;
namespace ConfigMod = Interface::ConfigMod;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The storage system's clear has the same name, so this one name finds it on both.
constexpr const char* CLEAR_CONFIGURATION = ConfigMod::ArrayController::OPERATION_WRITE_CLEAR_CONFIGURATION;
// Handed back to the base in this order.
constexpr const char* RETURNED_DELETIONS[] = {
    ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY,
    ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE,
};

constexpr const char CLEAR_REFUSED[] =
    "Could not clear configuration. Please check your configuration for possible hardware or configuration "
    "problems. Use the \"show\" command on devices to show additional details about the configuration.";
constexpr std::int32_t DELETE_ERROR_CODE = 1;

// A controller inside a storage system is cleared as its storage system.
DevicePtr deletionTarget(const DevicePtr& device, const CMFacade& facade)
{
    const DevicePtr parent = device->GetParent();
    if (parent && facade.isDeviceType(parent, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) &&
        facade.isDeviceType(device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        return parent;
    }
    return device;
}

std::string refusal(const DevicePtr& device, const CMFacade& facade)
{
    if (facade.isDeviceType(device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
        facade.isDeviceType(device, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return CLEAR_REFUSED;
    }
    const std::string name = facade.getDeviceName(device, 0);
    if (facade.isDeviceType(device, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        return "Unable to delete " + name +
               ". Please verify that the logical drive is the last logical drive on the array and no other "
               "operations are being performed on it.";
    }
    return "Could not delete " + name;
}

} // namespace

CDeleteOp::CDeleteOp(std::ostream* stream) : CPerformOp(stream) {}

bool CDeleteOp::perform(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::DeviceOperation>& operation)
{
    const CMFacade facade;
    device = deletionTarget(device, facade);
    if (device->HasOperation(CLEAR_CONFIGURATION)) {
        // Run here, on the storage system where step one moved to it, so its result is
        // checked here as well: a failed clear is reported, never taken for success.
        facade.checkOperationReturn(device->PerformOperation(device->GetOperation(CLEAR_CONFIGURATION)));
        return false;
    }
    for (const char* name : RETURNED_DELETIONS) {
        if (device->HasOperation(name)) {
            operation = device->GetOperation(name);
            return true;
        }
    }
    CError::reportError(refusal(device, facade), CMFacade::unknownDiskDetail(device), DELETE_ERROR_CODE);
    return false;
}
