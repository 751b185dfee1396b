#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeComposite.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Reads the configuration-data area from every present drive of an array controller or a
// storage system, compares the copies and publishes, in the result's ATTR_NAME_DIAGNOSTIC_DATA
// record, one "CONFIGURATION_DATA" structure record per distinct copy: the drives that hold
// it, its format signature and its bytes. Only reads; it fails only when the controller does
// not answer Identify Controller.
class ReadConfigurationData : public Schema::VisitorStorageSystem,
                              public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::AttributeCompositePublisher {
public:
    ReadConfigurationData();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;

    // Reads the areas of the drives of the device, which the controller channel serves, and
    // publishes them into the result.
    static void readFromController(Core::OperationReturn& result, Core::Device& device, TOLKDevice& controller);

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
