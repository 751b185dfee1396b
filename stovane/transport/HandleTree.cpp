#include "transport/HandleTree.h"

namespace CacheMod {

bool HandleTree::isKey(IMHandle handle) const
{
    return m_children.count(handle) != 0;
}

void HandleTree::addKey(IMHandle handle)
{
    m_children.try_emplace(handle);
}

void HandleTree::recordChild(IMHandle parent, std::uint32_t objectType, std::int32_t index, IMHandle child)
{
    const auto found = m_children.find(parent);
    if (found == m_children.end())
        return;
    std::vector<IMHandle>& list = found->second[objectType];
    if (index == 0) {
        for (const IMHandle old : list) {
            forgetListing(parent, old);
        }
        list.clear();
    }
    list.push_back(child);
    ++m_parents[child][parent];
}

const HandleTree::ChildLists* HandleTree::childrenOf(IMHandle handle) const
{
    const auto found = m_children.find(handle);
    return found != m_children.end() ? &found->second : nullptr;
}

std::optional<IMHandle> HandleTree::parentOf(IMHandle handle) const
{
    const auto found = m_parents.find(handle);
    if (found == m_parents.end() || found->second.empty())
        return std::nullopt;
    return found->second.begin()->first;
}

void HandleTree::clear()
{
    m_children.clear();
    m_parents.clear();
}

void HandleTree::forgetListing(IMHandle parent, IMHandle child)
{
    const auto parents = m_parents.find(child);
    if (parents == m_parents.end())
        return;
    const auto count = parents->second.find(parent);
    if (count != parents->second.end() && --count->second == 0)
        parents->second.erase(count);
    if (parents->second.empty())
        m_parents.erase(parents);
}

} // namespace CacheMod
