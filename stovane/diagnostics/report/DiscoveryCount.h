#pragma once

#include <vector>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

namespace QVYUDCOMMON {

class CYORGen;

// The number of devices the report covers, as the progress of the report's rediscovery shows
// it: the count of the whole diagnostic tree under the filter, the same number that
// CYORGen::CountDiagnosableDevices of the diagnostic root gives, without walking the whole
// tree at every step. The rediscovery goes through the tree one top-level device (a child of
// the root) at a time and changes only the subtree it is in, so the count of every top-level
// subtree is kept, and only the subtree of the device reported, and the one reported before
// it, are counted again. A step on the root itself counts the whole tree.
class DiscoveryCount {
public:
    int CountAround(CYORGen* generator, const Common::shared_ptr<Core::Device>& device, const Common::string& filter);
    // Forgets the kept counts and the devices they hold.
    void Clear();

private:
    struct Part {
        Common::shared_ptr<Core::Device> topLevel;
        int count;
    };

    // The kept count of the top-level device at the place in the child list, if any.
    const Part* keptPart(const Core::Device* topLevel, std::size_t place) const;

    std::vector<Part> m_parts;
    Common::shared_ptr<Core::Device> m_lastTopLevel;
    Common::string m_filter;
};

} // namespace QVYUDCOMMON
