#pragma once

#include <cstdint>

#include "core/OperationReturn.h"
#include "core/PrivateAttributeSource.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/Expander.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"

class TOLKDevice;

namespace Operations {

// The SAS phys of an expander, a physical drive or an enclosure processor, read from the phy
// tables of the device's identify reply.
class DiscoverPhy : public DiscoverOperation<Interface::StorageMod::PhysicalDrive::OPERATION_DISCOVER_PHYS,
                                             Schema::VisitorExpander, Schema::VisitorPhysicalDrive, Schema::VisitorSEP>,
                    public Core::PrivateAttributePublisher {
public:
    Core::OperationReturn visit(Schema::Expander& expander) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    static Core::OperationReturn discoverPhys(Core::Device& parent, std::uint16_t deviceNumber, TOLKDevice& tolk);
};

}  // namespace Operations
