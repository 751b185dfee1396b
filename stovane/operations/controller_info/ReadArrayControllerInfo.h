#pragma once

#include <cstdint>

#include "commands/TolkTransfer.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/PrivateAttributeSource.h"
#include "schema/ArrayController.h"

namespace Operations {

// The information read of an array controller: its status and controller state, its identify,
// subsystem, redundancy, cache, parameter, surface-analysis and monitoring replies turned into
// attributes, and the description of the RAID levels and stripe sizes it accepts. Inside a
// re-enumeration it only recounts the logical drives and cache arrays below the controller.
//
// The mappers are members that use nothing of the operation; each takes the replies it reads.
class ReadArrayControllerInfo : public Schema::VisitorArrayController,
                                public Core::CapabilityPublisher,
                                public Core::DeviceOperation,
                                public Core::PrivateAttributePublisher {
public:
    static constexpr std::uint32_t FLAGS = 15;
    // The monitoring-and-performance delay of a controller without logical drives.
    static constexpr std::uint16_t MNP_DEFAULT = 60;

    ReadArrayControllerInfo();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The RAID levels and stripe sizes of the device's array controller; an empty root for a
    // device whose controller-level device is not an array controller.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    static void publishLogicalDriveCounts(Schema::ArrayController& controller);
    static void publishDisabledConfigStatus(Schema::ArrayController& controller, const CommandBuffer& identify);
    static void publishRedundancyAttributes(Schema::ArrayController& controller, const CommandBuffer& redundant);
    // False when a host path into the storage system answered without an access identifier.
    static bool checkHostAccessIDs(Schema::ArrayController& controller);
    static void publishIdentifyControllerAttributes(Schema::ArrayController& controller, const CommandBuffer& identify);
    static void publishSubsystemInformationAttributes(Schema::ArrayController& controller,
                                                      const CommandBuffer& subsystem);
    static void publishCacheStatusAttributes(Schema::ArrayController& controller, const CommandBuffer& cache,
                                             const CommandBuffer& identify);
    static void publishCacheSizeAttributes(Schema::ArrayController& controller, const CommandBuffer& cache,
                                           const CommandBuffer& identify);
    // Whether the controller's firmware needs an update before surface analysis and I/O
    // writes run together on mirrored volumes.
    static void publishSurfaceAnalysisFirmware(Schema::ArrayController& controller);

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    void readController(Schema::ArrayController& controller, Core::OperationReturn& result);
    // Reads the commands after identify; false when a configuration written by a newer
    // configuration layer stopped the read.
    void readIdentified(Schema::ArrayController& controller, const CommandBuffer& identify,
                        Core::OperationReturn& result);
    // The reads after identify, in their order; with a result that already failed each only
    // marks itself not sent.
    void readSettings(Schema::ArrayController& controller, const CommandBuffer& identify, Core::OperationReturn& result);
    void readLocalSettings(Schema::ArrayController& controller, const CommandBuffer& identify,
                           Core::OperationReturn& result);
};

} // namespace Operations
