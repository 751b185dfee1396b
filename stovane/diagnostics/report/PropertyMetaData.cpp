#include "diagnostics/report/PropertyMetaData.h"

#include <algorithm>
#include <unordered_set>

namespace QVYUDCOMMON {

namespace {

struct SameBytes {
    bool operator()(const Common::string& left, const Common::string& right) const
    {
        return left.view() == right.view();
    }
};

// Texts are only added, so every pointer into the set stays valid. Report trees are built one
// at a time (the report's builds never run side by side).
std::unordered_set<Common::string, std::hash<Common::string>, SameBytes>& sharedTexts()
{
    static auto* const texts = new std::unordered_set<Common::string, std::hash<Common::string>, SameBytes>;
    return *texts;
}

} // namespace

const Common::string& sharedText(const Common::string& text)
{
    return *sharedTexts().insert(text).first;
}

PropertyMetaData::const_iterator PropertyMetaData::find(const Common::string& key) const
{
    const auto found = lowerBound(m_slots, key);
    return found != m_slots.end() && !(key < *found->key) ? const_iterator(found) : end();
}

void PropertyMetaData::set(const Common::string& key, const Common::string& value)
{
    const auto found = lowerBound(m_slots, key);
    if (found != m_slots.end() && !(key < *found->key)) {
        found->value = &sharedText(value);
        return;
    }
    // The list grows by one slot at a time: a node keeps no room it does not use.
    const auto place = found - m_slots.begin();
    m_slots.reserve(m_slots.size() + 1);
    m_slots.insert(m_slots.begin() + place, Slot{&sharedText(key), &sharedText(value)});
}

} // namespace QVYUDCOMMON
