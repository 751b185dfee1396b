#include "catalogue/StorageModRegistration.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/ProcessMutex.h"
#include "core/EventSourceCreatorRegistry.h"
#include "operations/control/EventSourceRadiVuraziz.h"

namespace {

using Lock = Common::Synchronization::ScopedMutexLock<EventSourceCreatorRegistry::Mutex>;

// The storage module's registration makes the information-manager event source known by its
// name, so that a subscription can create it.
TEST(StorageModEventSourceTest, TheInformationManagerSourceIsRegisteredByName)
{
    registerStorageModOperations();
    const Common::shared_ptr<EventSourceCreatorRegistry::Mutex> mutex = EventSourceCreatorRegistry::GetMutex();
    const Lock lock(*mutex);
    EventSourceRecord* record = nullptr;
    ASSERT_TRUE(EventSourceCreatorRegistry::Find(Common::string("EVENT_SOURCE_INFO_MANAGER"), record));
    const std::unique_ptr<Core::EventSource> source(record->creator->Create());
    EXPECT_NE(dynamic_cast<EventSourceRadiVuraziz*>(source.get()), nullptr);
}

} // namespace
