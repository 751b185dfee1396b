#pragma once

#include <cstdint>

#include "core/OperationReturn.h"
#include "core/PrivateAttributeSource.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"

namespace Operations {

// The drives behind a plain SAS/SATA host adapter, each asked for its identity itself.
class DiscoverNonVantisPhysicalDrive
    : public DiscoverOperation<Interface::StorageMod::NonVantisController::OPERATION_DISCOVER_NON_VANTIS_PHYSICAL_DRIVES,
                               Schema::VisitorNonVantisController>,
      public Core::PrivateAttributePublisher {
public:
    Core::OperationReturn visit(Schema::NonVantisController& controller) override;

    static bool identifyATADrive(Schema::NonVantisPhysicalDrive& drive);
    static bool identifySCSIDrive(Schema::NonVantisPhysicalDrive& drive);
    // The block count in 512-byte blocks of a device of the given last block and block
    // length; a count that does not fit in 64 bits saturates.
    static std::uint64_t blockCount(std::uint64_t lastBlock, std::uint32_t blockLength);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
