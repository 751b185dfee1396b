#pragma once

#include <cstdint>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// Creates a solid-state caching logical drive on the caching array of a controller and makes
// it the cache of one data logical drive of the same controller. Applied to the caching array
// it caches the data logical drive whose unique id the argument ATTR_NAME_PRIMARY_LUN_TO_CACHE
// names; applied to a data logical drive it caches that drive. The data logical drive is
// checked before anything is sent; the creation itself is the plain logical-drive creation in
// its caching form.
class WriteCreateCachingLogicalDrive : public WriteCreateLogicalDrive, public Schema::VisitorLogicalDrive {
public:
    // The least useable blocks of a data logical drive that can be cached.
    static constexpr std::uint64_t MIN_CACHEABLE_BLOCKS = 0x200000;
    // The least cache lines an algorithm needs to be counted.
    static constexpr std::uint16_t MIN_CACHE_LINES = 64;

    WriteCreateCachingLogicalDrive();
    ~WriteCreateCachingLogicalDrive() override = default;

    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    // The caching algorithms offered, for the whole process: hashing, and with the caching
    // debug switch also simple, one-line and regional. Rebuilt by initSupportedAlgorithms.
    static Common::list<std::uint32_t> m_supportedAlgorithms;
    static void initSupportedAlgorithms();

    // The largest data logical drive (in blocks) that one of the listed algorithms can cache,
    // by the caching-memory figures as they were last read.
    static std::uint64_t getMaxCacheableSize();
    // The same for the device's controller: its figures are read first.
    static std::uint64_t getMaxCacheableSize(const Common::shared_ptr<Core::Device>& device);

    // The logical drives below the device that the algorithm can cache on the device's
    // controller (whose figures are read first), in walk order.
    Common::list<Common::shared_ptr<Core::Device>> findCacheableLogicalDrives(std::uint32_t algorithm,
                                                                            const Common::shared_ptr<Core::Device>& device) const;

    // Whether a logical drive can be the data logical drive of a new cache: a data logical
    // drive with no caching association yet.
    static bool isUncachedDataLogicalDrive(const Core::Device& device);
    // The first caching array below the controller; empty when there is none.
    static Common::shared_ptr<Core::Device> findCachingArray(const Common::shared_ptr<Core::Device>& controller);

protected:
    Common::string pNameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // Checks the caching arguments, then runs the creation on the caching array.
    Core::OperationReturn createOn(Schema::Array& cachingArray);
    // The caching-volume subtree of one data logical drive below the parent.
    void publishCachingVolumeCapabilities(const Common::shared_ptr<Core::Capability>& raidClass,
                                          const Common::shared_ptr<Core::Device>& controller,
                                          const Common::shared_ptr<Core::Device>& cachingArray,
                                          const Common::shared_ptr<Core::Device>& dataDrive,
                                          const Common::shared_ptr<Core::Capability>& parent) const;
};

}  // namespace Operations
