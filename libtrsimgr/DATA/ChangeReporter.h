#pragma once

#include <cstdint>
#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/MemoryManaged.h"

// The change-reporter service an operating-system node may also implement, one per kind of
// event; the event source finds it by a cross-cast of the node. The Linux node reports
// topology changes; no node reports firmware events yet.
class ChangeReporter {
public:
    // Where a topology change happened, in the form the tree's findClosest looks up.
    struct TopologyChange {
        std::string identifier;
    };
    // A firmware event: the device, a data block allocated as an array (it passes to the
    // report), and the event's value.
    struct FwEventChange {
        std::string identifier;
        std::uint8_t* data = nullptr;
        std::uint32_t value = 0;
    };

    virtual ~ChangeReporter() = default;
};

template <class Change>
class CcChangeReporter : public ChangeReporter {
public:
    // Stores a new snapshot in `next` and appends the changes since `previous` (empty on a
    // first check) to `changes`.
    virtual void reportChanges(boost::shared_ptr<MemoryManaged> previous, boost::shared_ptr<MemoryManaged>& next,
                               std::list<Change>& changes) = 0;
};
