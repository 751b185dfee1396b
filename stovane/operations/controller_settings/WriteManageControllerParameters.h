#pragma once

#include <optional>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The read and the write share of the controller cache, in percent.
struct CacheSplit {
    double read = 0;
    double write = 0;
};

// Changes the general parameters of an array controller, or of the controller inside a
// storage system: the read/write split of its cache, the expand and rebuild priorities, the
// power-on prompt time-out and the surface analysis (priority with its weekly schedule, or
// the plain and extended idle delays). Every setting is a read-modify-write of the
// controller's own record, only its own fields changed. Every value is checked before the
// first command is sent, so a value the controller cannot take changes nothing.
class WriteManageControllerParameters : public Schema::VisitorStorageSystem,
                                        public Schema::VisitorArrayController,
                                        public WriteOperation,
                                        public Core::CapabilityPublisher {
public:
    // The limits of the surface-analysis delays: seconds, and tenths of a second.
    static constexpr unsigned SURFACE_DELAY_MAX = 30;
    static constexpr unsigned SURFACE_DELAY_MIN = 0;
    static constexpr unsigned SURFACE_DELAY_DEFAULT = 3;
    static constexpr unsigned SURFACE_DELAY_DEFAULT_FW_UPDATE = 15;
    static constexpr unsigned SURFACE_DELAY_EXTENDED_MAX = 300;
    static constexpr unsigned SURFACE_DELAY_EXTENDED_MIN = 0;
    static constexpr unsigned SURFACE_DELAY_EXTENDED_DEFAULT = 30;
    static constexpr unsigned SURFACE_DELAY_EXTENDED_DEFAULT_FW_UPDATE = 150;

    WriteManageControllerParameters();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The settings the device takes, with their values, limits, defaults and current values.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    // The share of the controller's cache that batteries back, in percent: 100 with the
    // no-battery write cache on; none when the total is 0, missing or below the unbacked part.
    static std::optional<double> getBackedCachePercent(const Core::Device& controller);
    // The read and write percentages of a ratio text ("ATTR_VALUE_CACHE_RATIO_25_75"); none
    // for a text without the ratio form.
    static std::optional<CacheSplit> parseCacheRatio(const Common::string& ratio);
    // A logical drive of the controller's arrays takes part in logical-drive caching.
    static bool hasCachingLogicalDrive(const Common::shared_ptr<Core::Device>& controller);

private:
    Core::OperationReturn applyParameters(TOLKDevice& device);
    void publishDaySchedule(Core::Capability& parent, const Core::Device& device, const char* startName,
                            const char* durationName) const;
    void publishSurfaceAnalysis(Core::Capability& root, const Core::Device& device) const;
};

}  // namespace Operations
