#pragma once

#include "catalogue/RegistrationRow.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/FailedArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"

// The registration of the presentation (display-name) reads: ten rows, each the registry of
// a device class and a creator of its presentation read. The read operation classes belong to
// the controller information reads; Reads names them:
//   Reads::Array, Reads::ArrayController, Reads::FailedArrayController, Reads::HostBusAdapter
//   (host bus adapters and controllers outside the family), Reads::PhysicalDrive (physical
//   drives and the drives behind such controllers), Reads::SEP, Reads::StorageSystem and
//   Reads::StorageEnclosure.
// The module's registerPresentationModOperations() runs registerPresentationRows with them.
template <class Reads>
void registerPresentationRows()
{
    namespace Names = Interface::StorageMod;
    const RegistrationTable rows = {
        {Names::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, typename Reads::Array>},
        {Names::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
         RegisterDeviceOperation<Schema::ArrayController, typename Reads::ArrayController>},
        {Names::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
         RegisterDeviceOperation<Schema::FailedArrayController, typename Reads::FailedArrayController>},
        {Names::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
         RegisterDeviceOperation<Schema::HostBusAdapter, typename Reads::HostBusAdapter>},
        {Names::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE,
         RegisterDeviceOperation<Schema::NonVantisPhysicalDrive, typename Reads::PhysicalDrive>},
        {Names::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
         RegisterDeviceOperation<Schema::PhysicalDrive, typename Reads::PhysicalDrive>},
        {Names::SEP::ATTR_VALUE_TYPE_SEP, RegisterDeviceOperation<Schema::SEP, typename Reads::SEP>},
        {Names::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
         RegisterDeviceOperation<Schema::StorageSystem, typename Reads::StorageSystem>},
        {Names::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
         RegisterDeviceOperation<Schema::StorageEnclosure, typename Reads::StorageEnclosure>},
        {Names::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER,
         RegisterDeviceOperation<Schema::NonVantisController, typename Reads::HostBusAdapter>},
    };
    registerRows(rows);
}

// Registers the presentation reads of the controller information reads for their ten device
// types. Nothing is enabled. Called once, by the one-time start-up of the device library,
// after the storage module.
void registerPresentationModOperations();
