/*
 * Declares one read operation per kind of device, each built from two parts. The Schema visitor
 * bases fix which device types an operation accepts, and PresentationRead supplies its name, its
 * type and its flags. A visit override takes the device and publishes the texts that the static
 * rule functions of the class return. The rules need no operation object, so one class can call
 * the rule of another.
 */
#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "interface/PresentationModNames.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"

// The presentation reads: the texts under which a user sees devices (display names, array
// letters, marketing capacities, location hints), derived from what discovery and the
// information reads published. They send no command and always succeed.
namespace Operations {

// The operation part the presentation reads share: its name and the read flags.
template <const char* Name>
class PresentationRead : public Core::DeviceOperation {
public:
    // Handed to the DeviceOperation constructor below, so the classes built on this template share
    // one value; a change here reaches all of them.
    static constexpr std::uint32_t FLAGS = 7;

    PresentationRead() : Core::DeviceOperation(FLAGS) {}

protected:
    // Name is a template argument, so it has to be a constant with static storage; a string
    // literal cannot be passed directly. Each distinct name also makes a distinct base class.
    Common::string pNameImpl() const override { return Name; }
    int pTypeImpl() const override { return TYPE_READ; }
};

class ReadArrayControllerPresentation
    : public Schema::VisitorArrayController,
      public PresentationRead<Interface::PresentationMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The rules are static so that they convert to the plain function pointer that the publishing
    // helper takes. ReadFailedArrayControllerPresentation calls this one too, so a change to it
    // also changes the name shown for failed controllers.
    static Common::string getMarketingName(const Common::shared_ptr<Core::Device>& device);
};

class ReadArrayPresentation
    : public Schema::VisitorArray,
      public PresentationRead<Interface::PresentationMod::Array::OPERATION_READ_ARRAY_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::Array& array) override;
    // "A" for array 0, ... "Z", "AA", ...; the empty text without an array number.
    static Common::string getArrayLabel(const Common::shared_ptr<Core::Device>& device);
};

class ReadFailedArrayControllerPresentation
    : public Schema::VisitorFailedArrayController,
      public PresentationRead<Interface::PresentationMod::FailedArrayController::OPERATION_READ_FAILED_ARRAY_CONTROLLER_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::FailedArrayController& controller) override;
    // Forwards to the rule of ReadArrayControllerPresentation, which keeps the two names the same
    // for the same device data.
    static Common::string getMarketingName(const Common::shared_ptr<Core::Device>& device);
};

// Serves two device types with one operation. Both visits publish under the HostBusAdapter
// marketing name and use the same rule, so a reader of that attribute need not tell the types
// apart.
class ReadHostBusAdapterPresentation
    : public Schema::VisitorHostBusAdapter,
      public Schema::VisitorNonVantisController,
      public PresentationRead<Interface::PresentationMod::HostBusAdapter::OPERATION_READ_HOST_BUS_ADAPTER_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    // Both overloads are declared in this class because declaring one alone would hide the other
    // inherited visit from calls made through this type.
    Core::OperationReturn visit(Schema::NonVantisController& controller) override;
    static Common::string getMarketingName(const Common::shared_ptr<Core::Device>& device);
};

// Covers two drive types that share the marketing blocks rule; the location hint is published for
// Schema::PhysicalDrive alone.
class ReadPhysicalDrivePresentation
    : public Schema::VisitorPhysicalDrive,
      public Schema::VisitorNonVantisPhysicalDrive,
      public PresentationRead<Interface::PresentationMod::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonVantisPhysicalDrive& drive) override;
    static Common::string getMarketingBlocks(const Common::shared_ptr<Core::Device>& device);
    static Common::string getLocationHint(const Common::shared_ptr<Core::Device>& device);
};

class ReadSEPPresentation
    : public Schema::VisitorSEP,
      public PresentationRead<Interface::PresentationMod::SEP::OPERATION_READ_SEP_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::SEP& sep) override;
    static Common::string getMarketingName(const Common::shared_ptr<Core::Device>& device);
};

class ReadStorageEnclosurePresentation
    : public Schema::VisitorStorageEnclosure,
      public PresentationRead<Interface::PresentationMod::StorageEnclosure::OPERATION_READ_STORAGE_ENCLOSURE_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    static Common::string getMarketingName(const Common::shared_ptr<Core::Device>& device);
};

class ReadStorageSystemPresentation
    : public Schema::VisitorStorageSystem,
      public PresentationRead<Interface::PresentationMod::StorageSystem::OPERATION_READ_STORAGE_SYSTEM_PRESENTATION> {
public:
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    static Common::string getMarketingName(const Common::shared_ptr<Core::Device>& device);
};

} // namespace Operations
