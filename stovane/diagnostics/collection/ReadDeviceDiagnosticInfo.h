#pragma once

#include "common/String.h"
#include "core/AttributeComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/Initiator.h"
#include "schema/LogicalDrive.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"
#include "schema/TapeDrive.h"

namespace Operations {

// The diagnostic read that the diagnostic report runs on every device: each visit returns a
// success whose ATTR_NAME_DIAGNOSTIC_DATA refers to a new record of the device (its type, its
// association and the structure records of the commands that describe it, or their error
// records). A failed command never fails the visit. It keeps nothing between visits.
class ReadDeviceDiagnosticInfo : public Schema::VisitorArray,
                                 public Schema::VisitorArrayController,
                                 public Schema::VisitorExternalArrayController,
                                 public Schema::VisitorDriveCage,
                                 public Schema::VisitorExpander,
                                 public Schema::VisitorHostBusAdapter,
                                 public Schema::VisitorInitiator,
                                 public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorPhysicalDrive,
                                 public Schema::VisitorNonVantisController,
                                 public Schema::VisitorNonVantisPhysicalDrive,
                                 public Schema::VisitorSEP,
                                 public Schema::VisitorStorageEnclosure,
                                 public Schema::VisitorStorageSystem,
                                 public Schema::VisitorTapeDrive,
                                 public Core::DeviceOperation,
                                 public Core::AttributeCompositePublisher {
public:
    // Registers the type proxies of the structure dumps on the first construction.
    ReadDeviceDiagnosticInfo();

    // No commands.
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::Initiator& initiator) override;
    // The identify reply with its decoded members, the structure dumps of the controller's
    // path, its drive erase state, inquiry pages and local NVRAM image.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The identify-physical-drive dump of the controller's port, then "DEVICE_INFO" built from
    // the identity attributes the controller carries.
    Core::OperationReturn visit(Schema::ExternalArrayController& controller) override;
    // The bus parameters of the cage's box and bus.
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    // The identify-physical-drive dump of the expander's device number.
    Core::OperationReturn visit(Schema::Expander& expander) override;
    // The inquiry pages 0x80 and 0x83 of the adapter.
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    // Identify, configuration, status, mirror pairs and volume profile of the logical drive,
    // decoded, then its inquiry pages 0x80 and 0x83.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // Drive status, wear gauge, monitoring statistics and parameters, error log, mode and
    // inquiry pages of the physical drive.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // The description, device name and PCI location of the plain host adapter; no commands.
    Core::OperationReturn visit(Schema::NonVantisController& controller) override;
    // The identity of a drive behind a plain host adapter and, for a solid-state drive, its
    // wear gauge; no commands.
    Core::OperationReturn visit(Schema::NonVantisPhysicalDrive& drive) override;
    // The drive status of the processor's device number and its ASIC revision.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    // The bus parameters of each drive-cage address and, for known models, the subcomponent
    // versions that the enclosure's processor reports.
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    // Controller structures, enclosure status, connection names, host modes and access list of
    // the storage system; a failed Identify Controller is the one failure the result carries.
    Core::OperationReturn visit(Schema::StorageSystem& system) override;
    // Drive status, pass-through special inquiry and inquiry pages of the tape drive.
    Core::OperationReturn visit(Schema::TapeDrive& drive) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
};

} // namespace Operations
