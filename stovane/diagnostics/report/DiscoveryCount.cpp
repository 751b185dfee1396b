/*
 * Totals the diagnosable devices of the tree as the root's own count plus one count per child of
 * the root. Each call builds a new list of parts from the root's present children, so children
 * that came or went since the last call are followed. Counts are taken over from the previous list
 * where they still hold.
 */
#include "diagnostics/report/DiscoveryCount.h"

#include "core/CYUDModRoot.h"
#include "diagnostics/report/ReportGenerator.h"

namespace QVYUDCOMMON {

namespace {

// The child of the root on the device's way up; empty for the root itself or a device that is
// not below it.
DevicePtr topLevelOf(const DevicePtr& device, const Core::Device& root)
{
    DevicePtr current = device;
    while (current) {
        DevicePtr parent = current->GetParent();
        if (parent.get() == &root) {
            return current;
        }
        current = parent;
    }
    return DevicePtr();
}

} // namespace

// The same place is tried first, which succeeds while the child list keeps its order; the search
// covers children that have moved.
const DiscoveryCount::Part* DiscoveryCount::keptPart(const Core::Device* topLevel, std::size_t place) const
{
    if (place < m_parts.size() && m_parts[place].topLevel.get() == topLevel) {
        return &m_parts[place];
    }
    for (const Part& part : m_parts) {
        if (part.topLevel.get() == topLevel) {
            return &part;
        }
    }
    return nullptr;
}

int DiscoveryCount::CountAround(CYORGen* generator, const DevicePtr& device, const Common::string& filter)
{
    const DevicePtr root = CYUDModRoot::GetModRootForDiags();
    if (!root) {
        Clear();
        return 0;
    }
    // Kept counts hold for one filter only.
    if (!(filter == m_filter)) {
        m_parts.clear();
        m_filter = filter;
    }
    const DevicePtr topLevel = topLevelOf(device, *root);
    if (!topLevel) {
        m_parts.clear();
    }
    const int own = ownDiagnosableCount(*root, filter);
    if (own < 0) {
        Clear();
        return 0;
    }
    std::vector<Part> parts;
    int total = own;
    std::size_t place = 0;
    for (auto child = root->BeginChild(); child != root->EndChild(); ++child, ++place) {
        const Core::Device* current = child->get();
        // With children A, B and C, a step in B after one in A counts A and B again and takes C
        // from the list.
        const Part* kept = current == topLevel.get() || current == m_lastTopLevel.get() ? nullptr
                                                                                          : keptPart(current, place);
        const int count = kept != nullptr ? kept->count : CYORGen::CountDiagnosableDevices(generator, *child, filter);
        parts.push_back(Part{*child, count});
        total += count;
    }
    // Replaced only after the loop, because keptPart reads the old list until then.
    m_parts = std::move(parts);
    m_lastTopLevel = topLevel;
    return total;
}

void DiscoveryCount::Clear()
{
    m_parts.clear();
    m_lastTopLevel = DevicePtr();
}

} // namespace QVYUDCOMMON
