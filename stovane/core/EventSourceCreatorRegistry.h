#pragma once

#include <cstdint>
#include <memory>

#include "common/ProcessMutex.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/EventSource.h"

// One registered event source: its name, its creator and the instance that the managers
// naming it share. A record is never removed.
struct EventSourceRecord {
    Common::string name;
    std::unique_ptr<EventSourceCreatorBase> creator;
    // Null while no manager uses the source.
    std::unique_ptr<Core::EventSource> instance;
    // The managers that use the instance.
    std::uint32_t useCount = 0;
};

// The process-wide table of event source creators, filled by name at start-up. The table
// grows as needed and names may have any length.
class EventSourceCreatorRegistry {
public:
    using Mutex = Common::Synchronization::RecursiveProcessMutex;

    // Adds a record and takes the creator unless the name is registered already; then the
    // first creator stays and the given one is deleted.
    static void Register(const Common::string& name, EventSourceCreatorBase* creator);
    // The record of exactly that name; false, with the output untouched, when there is
    // none. The caller holds the registry mutex.
    static bool Find(const Common::string& name, EventSourceRecord*& record);
    // The registry mutex, created on the first call.
    static Common::shared_ptr<Mutex> GetMutex();
};
