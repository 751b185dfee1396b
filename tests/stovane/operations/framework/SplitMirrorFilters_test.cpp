#include "operations/framework/SplitMirrorFilters.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
using Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr const char* NOT_YET_DISCOVERED = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED;
constexpr std::size_t MIRROR_PAIRS_BYTE = 145;
constexpr std::uint8_t MIRROR_PAIRS_BIT = 0x10;

// What an array controller reports of split mirrors and rollback.
struct Reports {
    bool supported = false;
    bool enabled = false;
    bool online = false;
    bool rollback = false;
    bool mirrorPairs = false;
};

struct OfflineSupport {
    explicit OfflineSupport(bool on) { GlobalCapabilityMaskClass::m_EnableOfflineSupport = on; }
    ~OfflineSupport() { GlobalCapabilityMaskClass::m_EnableOfflineSupport = false; }
};

void flag(Core::Device& device, const Interface::FlagNames& names, bool set)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(names.name), Common::Any(Common::string(set ? names.whenSet : names.whenClear))));
}

// A root holding either one array controller or a storage system of several, below which an
// array hangs; the filters are applied to the array.
struct Tree {
    explicit Tree(const std::vector<Reports>& controllers, bool storageSystem = false)
    {
        Core::Device* parent = root.get();
        if (storageSystem) {
            box = SchemaTest::Attach(*root, SchemaTest::Make<SchemaTest::Plain>("box"));
            box->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                  Core::AttributeValue(Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)));
            parent = box.get();
        }
        for (std::size_t i = 0; i < controllers.size(); ++i)
            added.push_back(addController(*parent, controllers[i], static_cast<IMHandle>(0x4100 + i)));
        Core::Device& holder = storageSystem ? static_cast<Core::Device&>(*box) : static_cast<Core::Device&>(*added.at(0));
        array = SchemaTest::Attach(holder, SchemaTest::Make<SchemaTest::Plain>("array"));
    }

    static Common::shared_ptr<Schema::ArrayController> addController(Core::Device& parent, const Reports& reports, IMHandle handle)
    {
        auto controller = SchemaTest::Attach(parent, Common::shared_ptr<Schema::ArrayController>(
                                                          new Schema::ArrayController(handle, 0, 32, 128, Common::string("slot") + std::to_string(handle).c_str())));
        IDENTIFY_CONTROLLER identify{};
        reinterpret_cast<std::uint8_t*>(&identify)[MIRROR_PAIRS_BYTE] = reports.mirrorPairs ? MIRROR_PAIRS_BIT : 0;
        controller->setIdentifyFlags(identify);
        if (reports.supported) {
            flag(*controller, Controller::FLAG_SPLIT_MIRROR_SUPPORTED, true);
            flag(*controller, Controller::FLAG_SPLIT_MIRROR_ENABLED, reports.enabled);
            flag(*controller, Controller::FLAG_ONLINE_SPLIT_MIRROR_ENABLED, reports.online);
        }
        flag(*controller, Controller::FLAG_IS_ROLLBACK_SUPPORTED, reports.rollback);
        return controller;
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<SchemaTest::Plain> box;
    std::vector<Common::shared_ptr<Schema::ArrayController>> added;
    Common::shared_ptr<SchemaTest::Plain> array;
};

// The reason of an unavailable verdict; nothing for an available one, which must carry none.
std::optional<std::string> verdict(const Core::FilterReturn& result)
{
    if (result.m_available) {
        EXPECT_FALSE(result.HasAttribute(ATTR_NAME_UNAVAILABLE_REASON));
        return std::nullopt;
    }
    return std::string(result.GetValueFor(ATTR_NAME_UNAVAILABLE_REASON).c_str());
}

struct SplitCase {
    const char* what;
    std::vector<Reports> controllers;
    bool storageSystem;
    bool offline;
    std::optional<std::string> expected;
};

TEST(SplitMirrorFiltersTest, SplitMirrorSupportIsTheFirstControllersUnlessOnlyMirrorPairsAreKnown)
{
    const Reports enabledOnline{true, true, true};
    const Reports enabledOffline{true, true, false};
    const Reports notEnabled{true, false, true};
    const Reports pairsOnly{false, false, false, false, true};
    const SplitCase cases[] = {
        {"supported, enabled, online", {enabledOnline}, false, false, std::nullopt},
        {"supported but not enabled", {notEnabled}, false, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED},
        {"no online split", {enabledOffline}, false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED},
        {"no online split under offline support", {enabledOffline}, false, true, std::nullopt},
        {"mirror pairs only", {pairsOnly}, false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED},
        {"mirror pairs only under offline support", {pairsOnly}, false, true, std::nullopt},
        {"neither split mirrors nor mirror pairs", {Reports{}}, false, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED},
        {"no controller at all", {}, true, true, NOT_YET_DISCOVERED},
        {"the second controller's pairs count", {Reports{}, pairsOnly}, true, true, std::nullopt},
        {"the first controller's split support decides", {notEnabled, enabledOnline}, true, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED},
    };
    for (const SplitCase& c : cases) {
        const OfflineSupport offline(c.offline);
        Tree tree(c.controllers, c.storageSystem);
        Operations::FilterSplitMirrorSupported filter;
        EXPECT_EQ(verdict(filter.Apply(tree.array)), c.expected) << c.what;
    }
}

TEST(SplitMirrorFiltersTest, BackupsNeedAControllerWithRollbackThatPassesTheSplitMirrorTest)
{
    const Reports rollbackOnline{true, true, true, true};
    const Reports rollbackNotEnabled{true, false, true, true};
    const Reports noRollback{true, true, true, false};
    const SplitCase cases[] = {
        {"rollback and split mirrors", {rollbackOnline}, false, false, std::nullopt},
        {"split mirrors without rollback", {noRollback}, false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED},
        {"rollback without enabled split mirrors", {rollbackNotEnabled}, false, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED},
        {"neither of two controllers has rollback", {noRollback, noRollback}, true, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED},
        // The second controller is asked, and its split-mirror test looks at the storage
        // system's first array controller, which has not enabled split mirrors.
        {"only the second of two has rollback", {Reports{true, false, true, false}, rollbackOnline}, true, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED},
        {"the first with rollback that passes ends the search", {rollbackOnline, noRollback}, true, false, std::nullopt},
        {"no controller at all", {}, true, false, NOT_YET_DISCOVERED},
    };
    for (const SplitCase& c : cases) {
        const OfflineSupport offline(c.offline);
        Tree tree(c.controllers, c.storageSystem);
        Operations::FilterMirrorBackupAndRollbackSupported filter;
        EXPECT_EQ(verdict(filter.Apply(tree.array)), c.expected) << c.what;
    }
}

TEST(SplitMirrorFiltersTest, ADeviceWithoutAControllerAboveItIsNotYetDiscovered)
{
    const Common::shared_ptr<SchemaTest::Plain> alone = SchemaTest::Make<SchemaTest::Plain>("alone");
    Operations::FilterSplitMirrorSupported split;
    Operations::FilterMirrorBackupAndRollbackSupported backup;
    EXPECT_EQ(verdict(split.Apply(alone)), std::optional<std::string>(NOT_YET_DISCOVERED));
    EXPECT_EQ(verdict(backup.Apply(alone)), std::optional<std::string>(NOT_YET_DISCOVERED));
}

} // namespace
