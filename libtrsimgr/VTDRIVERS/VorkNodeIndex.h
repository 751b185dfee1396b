#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What the sysfs entries of one controller's logical-drive nodes said when they were last
// listed: the names in the order they are tried, each with the first lines of its unique_id
// and lunid files. A search for a logical drive picks its node from the listing and tests
// only that node live, so the search reads each entry once per listing instead of once for
// every logical drive after it; a listing that no longer holds the drive is read again.
class VorkNodeIndex {
public:
    struct Unit {
        std::string name;       // c0d1
        bool hasUniqueId = false;
        std::string uniqueIdLine;
        bool hasLunId = false;
        std::string lunIdLine;
    };
    using Listing = std::vector<Unit>;

    // The controller's listing as last read; read now with `read` when there is none yet or
    // when `again`. `fresh` tells whether it was read by this call.
    std::shared_ptr<const Listing> listing(std::uint32_t ctrlIndex, bool again, const std::function<Listing()>& read,
                                           bool& fresh);

private:
    std::mutex m_mutex;
    std::map<std::uint32_t, std::shared_ptr<const Listing>> m_listings;
};
