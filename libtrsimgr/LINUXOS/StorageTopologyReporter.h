#pragma once

#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/ChangeReporter.h"
#include "libtrsimgr/DATA/MemoryManaged.h"

namespace OperatingSystem {

// Reports a topology change when the storage the operating system shows has changed since the
// last check: the array-controller driver's entries (the logical and physical drives of each
// controller), the partition table and the block devices. One change per check that found a
// difference; it names no object, so it stands for the whole tree.
class StorageTopologyReporter : public CcChangeReporter<ChangeReporter::TopologyChange> {
public:
    // What a check saw.
    struct Snapshot : MemoryManaged {
        std::string text;
    };

    void reportChanges(boost::shared_ptr<MemoryManaged> previous, boost::shared_ptr<MemoryManaged>& next,
                       std::list<ChangeReporter::TopologyChange>& changes) override;

    // The storage topology as the operating system's files give it now.
    static std::string currentTopology();
};

} // namespace OperatingSystem
