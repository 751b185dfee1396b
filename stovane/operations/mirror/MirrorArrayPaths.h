#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

// The two ways an array's RAID 0 logical drives can be mirrored onto new drives. Each test
// takes the array and a fresh result, leaves its verdict in the result and answers whether
// the way is open.
namespace Operations {

// Expanding the array and migrating its logical drives: the controller must be able to
// transform arrays and have a usable cache.
bool applyExpandExistingFilters(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result);

// Joining each logical drive with a temporary one on the new drives: an array controller of
// the owner must report mirror drive pairs (join and split), and a logical-drive number must
// be free for the temporary logical drive.
bool applyTempRemirrorFilters(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result);

// Available when an array controller at or below the device's owning controller supports
// joining and splitting logical drives.
class FilterReMirrorFromOfflineLDSupported : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
