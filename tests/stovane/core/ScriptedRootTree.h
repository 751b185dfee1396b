#pragma once

#include <string>
#include <vector>

#include "ModelTrees.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "interface/CacheModNames.h"
#include "interface/StorageModNames.h"
#include "support/RecordingOutputStream.h"

// The process-wide root that the root-holder tests have the factory create: a scripted root
// that offers stand-ins of the root operations and whose re-enumeration discovers
//   root -> ss (storage system, own lock) -> ssctrl -> ssld
//   root -> ctrl (local array controller) -> ld
// The controllers and the storage system offer a cache-settings stand-in.
namespace CoreTest {

namespace StorageModRoot = Interface::StorageMod::ModRoot;
namespace CacheRoot = Interface::CacheMod::ModRoot;

inline CallJournal& RootJournal()
{
    static CallJournal journal;
    return journal;
}

inline Common::shared_ptr<Core::Device>& CreatedRoot()
{
    static Common::shared_ptr<Core::Device> root;
    return root;
}

inline ScriptedRoot& TheScriptedRoot()
{
    return static_cast<ScriptedRoot&>(*CreatedRoot());
}

inline void DiscoverTopLevelDevices(ScriptedRoot& root)
{
    namespace Storage = Interface::StorageMod;
    CallJournal& journal = RootJournal();
    Node ss = Attach(root, MakeTyped("ss", Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, false));
    Node ssctrl = Attach(*ss, MakeTyped("ssctrl", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    Attach(*ssctrl, MakeTyped("ssld", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    Node ctrl = Attach(root, MakeTyped("ctrl", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    Publish(*ctrl, Storage::ArrayController::ATTR_NAME_LOCATION, Storage::ArrayController::ATTR_VALUE_LOCATION_LOCAL);
    Attach(*ctrl, MakeTyped("ld", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    for (const Node& controller : {ss, ctrl}) {
        if (!controller->HasOperation(CacheRoot::OPERATION_WRITE_CACHE_SETTINGS)) {
            controller->AddOperation(Journaling(CacheRoot::OPERATION_WRITE_CACHE_SETTINGS, journal));
        }
    }
}

// The registered root creator.
inline Common::shared_ptr<Core::Device> CreateScriptedRoot()
{
    auto* root = new ScriptedRoot(RootJournal());
    CreatedRoot() = Common::shared_ptr<Core::Device>(root);
    root->m_owner = &CreatedRoot();
    for (const char* name :
         {StorageModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY, StorageModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK,
          CacheRoot::OPERATION_WRITE_CACHE_SETTINGS, StorageModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE}) {
        root->AddOperation(Journaling(name, RootJournal()));
    }
    root->discovery = DiscoverTopLevelDevices;
    return CreatedRoot();
}

// The lines of the root holder in the recorded debug log, in order (the perform lines of
// the operations left out).
inline std::vector<std::string> HolderLines(TestSupport::RecordingOutputStream& sink)
{
    std::vector<std::string> lines;
    for (const std::string& line : sink.logMessages()) {
        if (line.rfind("ZAM: ", 0) == 0 || line.rfind("Begin Reenumerate", 0) == 0 ||
            line.rfind("End Reenumerate", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace CoreTest
