#include "diagnostics/collection/ReadDeviceDiagnosticInfo.h"

#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/PhysicalDriveStatusDump.h"
#include "diagnostics/SenseBusParametersDump.h"
#include "diagnostics/VitalProductDataDumps.h"
#include "diagnostics/collection/AttributeInfoRecord.h"
#include "diagnostics/collection/DiagnosticRecordFrame.h"
#include "diagnostics/collection/LogicalDriveVisit.h"
#include "diagnostics/collection/NonArrayControllerVisit.h"
#include "diagnostics/collection/NonArrayDriveVisit.h"
#include "diagnostics/collection/PhysicalDriveVisit.h"
#include "diagnostics/controller/ArrayControllerVisit.h"
#include "diagnostics/collection/SEPVisit.h"
#include "diagnostics/collection/StorageEnclosureVisit.h"
#include "diagnostics/collection/StorageSystemVisit.h"
#include "diagnostics/collection/TapeDriveVisit.h"
#include "interface/DiagnosticModNames.h"
#include "interface/StorageModNames.h"
#include "transport/ConcreteSCSIDevice.h"

#include <cstdint>

namespace Operations {

// The visits are made of the diagnostic collection's frames, visits and dumps.
using namespace Diagnostics;

namespace {

namespace Storage = Interface::StorageMod;
namespace External = Interface::StorageMod::ExternalArrayController;

// The members of "DEVICE_INFO", in record order, and the attribute each copies.
constexpr AttributeInfoMember DEVICE_INFO_MEMBERS[] = {
    {"VendorID", External::ATTR_NAME_VENDOR_ID},
    {"ProductID", External::ATTR_NAME_PRODUCT_ID},
    {"FirmwareRevision", External::ATTR_NAME_FIRMWARE_REVISION},
    {"ControllerPort", External::ATTR_NAME_CONTROLLER_PORT},
    {"WWID", External::ATTR_NAME_WWID},
    {"ActivePort", External::ATTR_NAME_ACTIVE_PORT},
    {"TBMAddress", External::ATTR_NAME_TBM_ADDRESS},
    {"EnclosureAddress", External::ATTR_NAME_ENCLOSURE_ADDRESS},
};

} // namespace

ReadDeviceDiagnosticInfo::ReadDeviceDiagnosticInfo() : Core::DeviceOperation(0)
{
    registerDiagnosticTypeProxies();
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Array& array)
{
    return beginDiagnosticVisit(array, Storage::Array::ATTR_VALUE_TYPE_ARRAY).result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Initiator& initiator)
{
    return beginDiagnosticVisit(initiator, Storage::Initiator::ATTR_VALUE_TYPE_INITIATOR).result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ArrayController& controller)
{
    const DiagnosticVisit visit =
        beginDiagnosticVisit(controller, Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    collectArrayController(controller, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ExternalArrayController& controller)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(controller, External::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER);
    const std::uint16_t port = controller.getPort();
    dumpPhysicalDriveStatus(static_cast<TOLKForwardDevice&>(controller), visit.record, port);
    appendAttributeInfo(controller, visit.record, "DEVICE_INFO", DEVICE_INFO_MEMBERS);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::DriveCage& cage)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(cage, Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
    dumpSenseBusParameters(static_cast<TOLKForwardDevice&>(cage), visit.record, cage.getBoxNumber(),
                           cage.getBusNumber());
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Expander& expander)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(expander, Storage::Expander::ATTR_VALUE_TYPE_EXPANDER);
    const std::uint16_t deviceNumber = expander.getDeviceNumber();
    dumpPhysicalDriveStatus(static_cast<TOLKForwardDevice&>(expander), visit.record, deviceNumber);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::HostBusAdapter& adapter)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(adapter, Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
    auto& scsi = static_cast<ConcreteSCSIDevice&>(adapter);
    dumpVPDPage80(scsi, visit.record);
    dumpVPDPage83(scsi, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::LogicalDrive& drive)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(drive, Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    collectLogicalDrive(drive, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::PhysicalDrive& drive)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(drive, Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    collectPhysicalDrive(drive, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::NonVantisController& controller)
{
    const DiagnosticVisit visit =
        beginDiagnosticVisit(controller, Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER);
    collectNonArrayController(controller, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::NonVantisPhysicalDrive& drive)
{
    const DiagnosticVisit visit =
        beginDiagnosticVisit(drive, Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE);
    collectNonArrayDrive(drive, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::SEP& sep)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(sep, Storage::SEP::ATTR_VALUE_TYPE_SEP);
    collectSEP(sep, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::StorageEnclosure& enclosure)
{
    const DiagnosticVisit visit =
        beginDiagnosticVisit(enclosure, Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    collectStorageEnclosure(enclosure, visit.record);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::StorageSystem& system)
{
    DiagnosticVisit visit = beginDiagnosticVisit(system, Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    collectStorageSystem(system, visit.record, visit.result);
    return visit.result;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::TapeDrive& drive)
{
    const DiagnosticVisit visit = beginDiagnosticVisit(drive, Storage::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
    collectTapeDrive(drive, visit.record);
    return visit.result;
}

Common::string ReadDeviceDiagnosticInfo::pNameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO;
}

} // namespace Operations
