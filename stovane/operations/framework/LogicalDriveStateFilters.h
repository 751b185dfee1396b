#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

// Filters that the write operations on arrays and logical drives share. Each reads
// device-tree attributes only and answers with at most one reason.
namespace Operations {

// Available for a data array (with the cache switch set: for an SSD cache array) and for a
// data logical drive; the switch does not change the test of a logical drive. Every other
// kind of device passes.
class FilterIsDataLogicalDevice : public Core::Filter {
public:
    explicit FilterIsDataLogicalDevice(bool cacheDevice = false) : m_cacheDevice(cacheDevice) {}

    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;

private:
    bool m_cacheDevice;
};

// Not available while the device's array controller holds an SSD cache array or a cache
// logical drive. A device without an array controller has nothing caching and passes.
class FilterIsNotCaching : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Every present array controller at or below the device's owning controller must have a
// usable cache (OK or not configured); controllers marked not present are skipped. No array
// controller there (or no owning controller): not yet discovered.
class FilterCacheStatus : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Not available while the device's array is transforming, for a logical drive that is not
// configured, or while an array controller at or below the owning controller has no
// transformation cache. A device outside any array skips the array test.
class FilterTransformationCapable : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
