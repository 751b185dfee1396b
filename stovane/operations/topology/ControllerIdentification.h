#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "common/String.h"
#include "operations/topology/ReplyView.h"

namespace Operations {

// The identification tables the discoveries name controllers and storage systems by.
// Lookups never fail: an unknown key gives the empty text (or the generic controller name
// while generic controller support is on).

// A board id in unsigned decimal, or a 16-character inquiry product id, to a controller name.
Common::string lookupControllerNameByBoardId(const Common::string& key);
// A controller name to its firmware family; the empty text for a name outside the table.
Common::string lookupFirmwareFamilyByControllerName(const Common::string& name);
// A 16-character inquiry product id (padding included) to a storage-system name.
Common::string lookupStorageSystemNameByProductId(const Common::string& productId);
// The bus-type value of a host-device record's bus code; the empty text above 4.
Common::string busTypeName(std::uint32_t code);

// How many logical and physical drives a controller addresses: what its Identify Controller
// reply gives, with the defaults where it gives 0. The defaults also serve a controller that
// is probed before it is identified.
struct DriveLimits {
    std::uint16_t logical = 32;
    std::uint16_t physical = 128;
};
inline constexpr DriveLimits DEFAULT_DRIVE_LIMITS{};
DriveLimits driveLimitsOf(const ReplyView& identify);

// The inquiry product ids of the supported external storage systems and their controllers,
// 16 characters each, in the order of the product-id table (index 0 is product id 1).
inline constexpr std::size_t STORAGE_PRODUCT_ID_COUNT = 16;
const char* storageProductId(std::size_t index);

// The process-wide list of controller and storage-system names that discovery accepts. With
// the mask type disabled (the start-up state, with empty sets) every name passes; with it
// enabled only listed names; any other mask type lets nothing pass.
class AllowedControllerList {
public:
    static bool isControllerNameAllowed(const Common::string& name);
    static bool isStorageSystemNameAllowed(const Common::string& name);
    // Replaces the mask type and both sets.
    static void set(const Common::string& maskType, const std::set<std::string>& controllerNames,
                    const std::set<std::string>& storageSystemNames);
};

}  // namespace Operations
