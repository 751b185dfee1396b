#pragma once

#include <cstdint>

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"

class TOLKDevice;
class SCSIDevice;

namespace Operations {

// The enclosure processors of an array controller and of each storage enclosure: listed by
// the owning controller, identified one by one, and kept under the box their identify reply
// names.
class DiscoverSEP : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_SEPS,
                                             Schema::VisitorArrayController, Schema::VisitorStorageEnclosure> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    static Core::OperationReturn enumerateSEPs(Core::Device& parent, TOLKDevice& tolk, SCSIDevice& scsi,
                                               std::uint32_t handle, std::uint8_t boxSelector);
};

}  // namespace Operations
