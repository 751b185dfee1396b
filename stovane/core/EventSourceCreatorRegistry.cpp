#include "core/EventSourceCreatorRegistry.h"

#include <deque>

namespace {

// Records keep their addresses as the table grows, so found records stay valid. The table
// lives until the process ends and is never destroyed, so that managers released during the
// exit still find their records.
std::deque<EventSourceRecord>& Records()
{
    static auto* const records = new std::deque<EventSourceRecord>;
    return *records;
}

}  // namespace

void EventSourceCreatorRegistry::Register(const Common::string& name, EventSourceCreatorBase* creator)
{
    std::unique_ptr<EventSourceCreatorBase> owned(creator);
    Common::shared_ptr<Mutex> mutex = GetMutex();
    Common::Synchronization::ScopedMutexLock<Mutex> lock(*mutex);
    EventSourceRecord* existing = nullptr;
    if (Find(name, existing)) {
        return;
    }
    EventSourceRecord& record = Records().emplace_back();
    record.name = name;
    record.creator = std::move(owned);
}

bool EventSourceCreatorRegistry::Find(const Common::string& name, EventSourceRecord*& record)
{
    for (EventSourceRecord& candidate : Records()) {
        if (candidate.name == name) {
            record = &candidate;
            return true;
        }
    }
    return false;
}

// Never destroyed, so that a manager released while the process exits can still take it.
Common::shared_ptr<EventSourceCreatorRegistry::Mutex> EventSourceCreatorRegistry::GetMutex()
{
    static const auto* const mutex = new Common::shared_ptr<Mutex>(new Mutex);
    return *mutex;
}
