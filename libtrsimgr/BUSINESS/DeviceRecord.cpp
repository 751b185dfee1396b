/*
 * Keeps the marks and locks for discovering an object's children type by type. The marks change at
 * run time under one mutex, while the map of locks is filled in the constructor and only searched
 * later, so Lock and Unlock do without that mutex.
 */
#include "libtrsimgr/BUSINESS/DeviceRecord.h"

#include "libtrsimgr/DATA/OsInterface.h"

DeviceRecord::DeviceRecord(const std::list<TopologyConfiguration::ChildSpec>& rules)
{
    OperatingSystem::OsInterface* os = OperatingSystem::OsInterface::instance();
    for (const TopologyConfiguration::ChildSpec& rule : rules) {
        m_marks[rule.childType] = false;
        // Without an operating-system object no locks are made, and Lock and Unlock then do
        // nothing.
        if (os != nullptr)
            m_locks[rule.childType] = os->createMutex();
    }
}

void DeviceRecord::Mark(std::uint32_t type, bool value)
{
    std::lock_guard<std::mutex> lock(m_marksMutex);
    m_marks[type] = value;
}

void DeviceRecord::MarkAll(bool value)
{
    std::lock_guard<std::mutex> lock(m_marksMutex);
    for (auto& entry : m_marks)
        entry.second = value;
}

bool DeviceRecord::getMarkFor(std::uint32_t type) const
{
    std::lock_guard<std::mutex> lock(m_marksMutex);
    // Unlike operator[], find adds no entry, so asking about a type does not make hasMarkFor true.
    const auto found = m_marks.find(type);
    return found != m_marks.end() && found->second;
}

bool DeviceRecord::hasMarkFor(std::uint32_t type) const
{
    std::lock_guard<std::mutex> lock(m_marksMutex);
    return m_marks.count(type) != 0;
}

void DeviceRecord::Lock(std::uint32_t type)
{
    const auto found = m_locks.find(type);
    if (found != m_locks.end())
        found->second->Take();
}

void DeviceRecord::Unlock(std::uint32_t type)
{
    const auto found = m_locks.find(type);
    if (found != m_locks.end())
        found->second->Release();
}
