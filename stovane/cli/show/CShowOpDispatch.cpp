#include "cli/output/CommandRefusals.h"
#include "cli/show/CShowOp.h"

#include "cli/output/ErrorReporter.h"
#include "interface/StorageModNames.h"

namespace {

namespace StorageMod = Interface::StorageMod;
constexpr char CANNOT_SHOW_DEVICE[] = "Cannot show this device. Not supported by show command.";
constexpr int SHOW_ERROR_CODE = 1;

// The views of the device types, tested in this order; the first whose type the device has
// shows it.
struct TypedView {
    const char* type;
    void (CShowOp::*view)(CShowOp::DevicePtr);
};

constexpr TypedView TYPED_VIEWS[] = {
    {StorageMod::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE, &CShowOp::showNonVantisPhysicalDrive},
    {StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, &CShowOp::showTapeDrive},
    {StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, &CShowOp::showLogicalDrive},
    {StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, &CShowOp::showRemoteVolume},
    {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, &CShowOp::showArray},
    {StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, &CShowOp::showArrayController},
    {StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, &CShowOp::showFailedController},
    {StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER, &CShowOp::showNonVantisController},
    {StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, &CShowOp::showStorageEnclosure},
    {StorageMod::SEP::ATTR_VALUE_TYPE_SEP, &CShowOp::showSEPOrExpander},
    {StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER, &CShowOp::showSEPOrExpander},
};

} // namespace

bool CShowOp::perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>&)
{
    if (m_bSSP) {
        if (m_facade.isDeviceType(device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            showSSP(m_facade.getStorageSystem(device));
        } else {
            CError::reportError(Output::CommandRefusals::NOT_A_CONTROLLER, "", SHOW_ERROR_CODE);
        }
        return false;
    }
    if (m_facade.isDeviceType(device, StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        showPhysicalDrive(device, !m_bPhysicalView);
        return false;
    }
    for (const TypedView& typed : TYPED_VIEWS) {
        if (m_facade.isDeviceType(device, typed.type)) {
            (this->*typed.view)(device);
            return false;
        }
    }
    CError::reportError(CANNOT_SHOW_DEVICE, "", SHOW_ERROR_CODE);
    return false;
}
