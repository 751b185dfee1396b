#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <mutex>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/BUSINESS/TopologyConfiguration.h"
#include "libtrsimgr/DATA/LiveMarker.h"
#include "libtrsimgr/DATA/OsServices.h"

// The bookkeeping of lazy discovery for one object of the tree: per child type, a mark that
// says whether the children of that type were discovered since the last rescan, and a lock
// (a plain operating-system lock) that keeps two discoveries of that type from running at
// once. The marks may be read and set from several threads.
class DeviceRecord {
public:
    // One mark (false) and one new lock per type of the list; a type listed twice keeps one.
    explicit DeviceRecord(const std::list<TopologyConfiguration::ChildSpec>& rules);

    // Sets the type's mark, adding one for a type that had none.
    void Mark(std::uint32_t type, bool value);
    // Sets every existing mark; adds none.
    void MarkAll(bool value);
    // The type's mark; false for a type without one.
    bool getMarkFor(std::uint32_t type) const;
    bool hasMarkFor(std::uint32_t type) const;
    // Take and release the type's lock; a type without a lock is neither locked nor unlocked.
    void Lock(std::uint32_t type);
    void Unlock(std::uint32_t type);

private:
    LiveMarker m_live;
    mutable std::mutex m_marksMutex;
    std::map<std::uint32_t, bool> m_marks;
    std::map<std::uint32_t, boost::shared_ptr<OperatingSystem::Mutex>> m_locks;
};
