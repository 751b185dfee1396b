/*
 * Builds the report by walking the device tree: ReportDeviceSection makes the section of one
 * device, then VisitChildren calls back into it for the children, in an order that depends on
 * their parent's type. The progress counters, the current device names and reportingAlone are
 * members shared by the whole recursion. Publish sends the progress out, and its answer decides
 * whether the device at hand gets a section and has its children visited.
 */
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "diagnostics/report/DeviceDescription.h"
#include "diagnostics/report/PortBoxBayOrder.h"
#include "diagnostics/report/RecordNames.h"
#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportPresenter.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Device = Interface::MAVEMod::Device;
namespace Storage = Interface::StorageMod;
namespace Vocabulary = ReportVocabulary;

constexpr char READ_DIAGNOSTIC_INFO[] = "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO";
constexpr char READ_CONFIGURATION_DATA[] = "OPERATION_READ_CONFIGURATION_DATA";
constexpr char GETTING_CONFIGURATION_DATA[] = " (Getting RIS Data)";
constexpr int WEAR_TEXT = Vocabulary::REPORT_WEAR_TEXT;
constexpr int WEAR_JSON = Vocabulary::REPORT_WEAR_JSON;

// Initiators and host bus adapters get no section, and ReportDeviceSection neither descends into
// them nor treats them as top-level devices.
bool isSkippedType(const Common::string& type)
{
    return type == Storage::Initiator::ATTR_VALUE_TYPE_INITIATOR || type == Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
}

bool isPhysicalDriveType(const Common::string& type)
{
    return type == Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE ||
           type == Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE;
}

bool isSolidStateDrive(const Core::Device& device)
{
    const Common::string interface = device.GetValueFor(Storage::PhysicalDrive::ATTR_NAME_INTERFACE);
    return interface == Storage::PhysicalDrive::ATTR_VALUE_INTERFACE_SAS_SSD ||
           interface == Storage::PhysicalDrive::ATTR_VALUE_INTERFACE_SATA_SSD;
}

// The first result attribute that refers to a record; empty when there is none.
RecordPtr firstRecordOf(const Core::OperationReturn& result)
{
    for (auto attribute = result.BeginAttribute(); attribute != result.EndAttribute(); ++attribute) {
        // The value must hold a record pointer and that pointer must be set; an attribute failing
        // either test is passed over and the search goes on.
        if (const RecordPtr* record = attribute->second.GetAs<RecordPtr>(); record != nullptr && *record) {
            return *record;
        }
    }
    return {};
}

// Both uses follow a HasOperation check for the same name, so the device is known to offer the
// operation when it is looked up here.
Core::OperationReturn perform(const DevicePtr& device, const char* operation)
{
    return device->PerformOperation(device->GetOperation(Common::string(operation)));
}

// A section that carries only the device's identity.
NodePtr identitySection(const DevicePtr& device, const Common::string& deviceType)
{
    const NodePtr section(new PropertyComposite(CYORPresenter::GetDisplayName(Common::string(RecordNames::DIAGNOSTIC_DATA))));
    section->SetMetaData(Vocabulary::KEY_DEVICE_TYPE,
                         CYORPresenter::GetDisplayValue(Device::ATTR_NAME_TYPE, deviceType, Common::string()));
    section->SetMetaData(Vocabulary::KEY_ID, CYORPresenter::GetDisplayValue(
                                                 Common::string(), device->GetValueFor(Device::ATTR_NAME_UNIQUE_ID),
                                                 Common::string()));
    section->SetMetaData(Vocabulary::KEY_MARKETING_NAME, getDeviceDescription(device));
    return section;
}

NodePtr errorsGroup() { return NodePtr(new PropertyComposite(Common::string(Vocabulary::NODE_ERRORS))); }

} // namespace

// Without a reporter nobody can ask for a stop, so the answer is true and the report runs through.
bool CYORGen::Publish()
{
    if (reporter == nullptr) {
        return true;
    }
    return reporter->UpdateProgress(numTopLevelDevices, numControllerDevicesProcessed, numControllerDevicesTotal,
                                    currentTopLevelDevice, numDevicesProcessed, numDevicesTotal, currentDevice);
}

void CYORGen::ReportDeviceSection(DevicePtr device, NodePtr parent, int kind)
{
    const DevicePtr root = CYUDModRoot::GetModRootForDiags();
    // The root gets no section and no progress step; its children are placed straight under the
    // given parent.
    if (device.get() == root.get()) {
        VisitChildren(device, parent, kind);
        return;
    }
    const bool wearReport = kind == WEAR_TEXT || kind == WEAR_JSON;
    const Common::string type = device->GetValueFor(Device::ATTR_NAME_TYPE);
    const bool diagnosable = sm_DiagnosableDeviceTypes.count(type) != 0;
    bool wearDiagnosable = sm_SSDDiagnosableDeviceTypes.count(type) != 0;
    bool wearIncluded = sm_SSDReportIncludedDeviceTypes.count(type) != 0;
    // A wear report narrows physical drives by their interface. A drive that is not solid state
    // ends with both flags false, so neither wear branch below gives it a section; a solid state
    // one keeps wearDiagnosable and goes through the diagnostic read.
    if (wearReport && wearDiagnosable && isPhysicalDriveType(type)) {
        wearDiagnosable = isSolidStateDrive(*device);
        wearIncluded = false;
    }
    const bool skipped = isSkippedType(type);

    bool keepGoing = true;
    const DevicePtr parentDevice = device->GetParent();
    const bool topLevel = !skipped && parentDevice && parentDevice.get() == root.get();
    if (reporter != nullptr) {
        // The per-controller counters start over before the first Publish for a top-level device,
        // so the progress shown belongs to the new device.
        if (topLevel) {
            currentTopLevelDevice = getDeviceDescription(device).c_str();
            numControllerDevicesProcessed = 0;
            numControllerDevicesTotal = CountDiagnosableDevices(this, device, Common::string());
        }
        keepGoing = Publish();
        // A diagnosable device counts here whether or not it ends up with a section, so the
        // overall count does not lag behind the walk.
        if (diagnosable) {
            ++numDevicesProcessed;
        }
    }

    NodePtr section;
    // Has to be set before ReportDeviceMessages reads it. When the filter matches this top-level
    // device, the messages of its children are left out, the configuration data is not read and
    // the children are not visited. For nested devices it comes out false.
    reportingAlone = topLevel && !aloneDevices.empty() && matchesDeviceFilter(*device, aloneDevices);
    const bool failedController = type == Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;
    const bool hasDiagnosticRead = device->HasOperation(Common::string(READ_DIAGNOSTIC_INFO));
    if (keepGoing && !skipped && diagnosable && (failedController || hasDiagnosticRead)) {
        reportedDevice = device;
        currentDevice = getDeviceDescription(device).c_str();
        keepGoing = Publish();
        ++numControllerDevicesProcessed;
        // Given the condition above, a device without the diagnostic read must be a failed
        // controller here. Its section is shown under the array controller type and carries its
        // status messages instead of a record.
        if (!hasDiagnosticRead) {
            section = identitySection(device, Common::string(Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
            const NodePtr errors = errorsGroup();
            ReportDeviceMessages(device, errors);
            section->AddProperty(errors);
        } else if (!wearReport || wearDiagnosable) {
            const Core::OperationReturn result = perform(device, READ_DIAGNOSTIC_INFO);
            const RecordPtr data = keepGoing ? firstRecordOf(result) : RecordPtr();
            if (data) {
                section = BuildRecordNode(data, true);
                section->SetMetaData(Vocabulary::KEY_ID,
                                     CYORPresenter::GetDisplayValue(Common::string(),
                                                                    device->GetValueFor(Device::ATTR_NAME_UNIQUE_ID),
                                                                    Common::string()));
                section->SetMetaData(Vocabulary::KEY_MARKETING_NAME, getDeviceDescription(device));
                const NodePtr errors = errorsGroup();
                ReportDeviceMessages(device, errors);
                section->AddProperty(errors);
                for (auto child = data->BeginAttribute(); child != data->EndAttribute(); ++child) {
                    ReportStructure(*child, section);
                }
                if (readConfigurationData && !reportingAlone &&
                    device->HasOperation(Common::string(READ_CONFIGURATION_DATA))) {
                    // The label is published before the read starts, so the progress names this
                    // step while the read runs. A stop at this point also keeps the section from
                    // being attached below.
                    currentDevice = getDeviceDescription(device).c_str() + std::string(GETTING_CONFIGURATION_DATA);
                    keepGoing = Publish();
                    const Core::OperationReturn configuration = perform(device, READ_CONFIGURATION_DATA);
                    const auto found = configuration.FindAttribute(RecordNames::DIAGNOSTIC_DATA);
                    const RecordPtr* records =
                        found != configuration.EndAttribute() ? found->second.GetAs<RecordPtr>() : nullptr;
                    // A missing attribute, a value of another type and an empty pointer all leave
                    // the section as the diagnostic read built it.
                    if (records != nullptr && *records) {
                        for (auto child = (*records)->BeginAttribute(); child != (*records)->EndAttribute(); ++child) {
                            ReportStructure(*child, section);
                        }
                    }
                }
            }
        } else if (wearIncluded) {
            // A type that wear reports include but do not diagnose gets its identity alone, which
            // still gives the sections of its children a place to hang.
            section = identitySection(device, type);
        }
        if (section && keepGoing) {
            parent->AddProperty(section);
        }
    }
    if (!skipped && keepGoing && !reportingAlone) {
        // A device without a section passes its parent's node on, so its children move up a level
        // instead of being lost.
        VisitChildren(device, section && keepGoing ? section : parent, kind);
    }
    reportingAlone = false;
    if (reporter != nullptr && topLevel) {
        Publish();
    }
}

// A storage system gives its arrays after its controllers, enclosures and drives, in the order
// it holds them: a drive whose enclosure could not be read stands where the enclosure would.
void CYORGen::VisitStorageSystemChildren(const DevicePtr& device, const NodePtr& place, int kind)
{
    // Arrays are held back while the other children are reported in passing, so both groups keep
    // the order in which the storage system holds them.
    DeviceList arrays;
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if ((*child)->GetValueFor(Device::ATTR_NAME_TYPE) == Storage::Array::ATTR_VALUE_TYPE_ARRAY) {
            arrays.push_back(*child);
        } else {
            ReportDeviceSection(*child, place, kind);
        }
    }
    for (const DevicePtr& array : arrays) {
        ReportDeviceSection(array, place, kind);
    }
}

// Picks the child order by the device's type. A storage system puts its arrays last, the two
// controller types put them first with the rest sorted, and other types keep the order they hold.
void CYORGen::VisitChildren(const DevicePtr& device, const NodePtr& place, int kind)
{
    const Common::string type = device->GetValueFor(Device::ATTR_NAME_TYPE);
    if (type == Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) {
        VisitStorageSystemChildren(device, place, kind);
        return;
    }
    if (!(type == Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        !(type == Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER)) {
        for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
            ReportDeviceSection(*child, place, kind);
        }
        return;
    }
    DeviceList arrays;
    DeviceList others;
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        ((*child)->GetValueFor(Device::ATTR_NAME_TYPE) == Storage::Array::ATTR_VALUE_TYPE_ARRAY ? arrays : others)
            .push_back(*child);
    }
    // The arrays are not sorted and keep the order in which the controller holds them. With the
    // children drive, array, drive, the array is reported first and the two drives follow in
    // sorted order.
    sortByPortBoxBay(others);
    for (const DevicePtr& child : arrays) {
        ReportDeviceSection(child, place, kind);
    }
    for (const DevicePtr& child : others) {
        ReportDeviceSection(child, place, kind);
    }
}

} // namespace QVYUDCOMMON
