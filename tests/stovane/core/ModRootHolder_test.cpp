#include "core/CYUDModRoot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedRootTree.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"

namespace {

using Common::YUDCommon;
using namespace CoreTest;
namespace Storage = Interface::StorageMod;
namespace CacheController = Interface::CacheMod::ArrayController;

using Arguments = std::vector<std::pair<std::string, std::string>>;

constexpr std::uint32_t ACTION_SET = Core::DeviceOperation::ACTION_SET;

// A tree of its own, not the process-wide root:
//   root -> ss (storage system) -> ssctrl -> ssld
//   root -> ctrl (local) -> array -> ld
//   root -> remote (array controller elsewhere)
//   root -> hba -> port
// The root, ctrl and ss offer cache-settings stand-ins.
class ModRootHolderTest : public ::testing::Test {
protected:
    // The member order matters: the journal exists before the root that records into it, and root
    // refers to the object that rootPointer already owns.
    ModRootHolderTest() : rootPointer(new ScriptedRoot(journal)), root(static_cast<ScriptedRoot&>(*rootPointer))
    {
        root.m_owner = &rootPointer;
        ss = Attach(root, MakeTyped("ss", Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, false));
        ssctrl = Attach(*ss, MakeTyped("ssctrl", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        ssld = Attach(*ssctrl, MakeTyped("ssld", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        ctrl = Attach(root, MakeTyped("ctrl", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        // The location is what sets ctrl apart from remote: both are array controllers directly
        // below the root, and only the local one counts as top level.
        Publish(*ctrl, Storage::ArrayController::ATTR_NAME_LOCATION, Storage::ArrayController::ATTR_VALUE_LOCATION_LOCAL);
        array = Attach(*ctrl, MakeTyped("array", Storage::Array::ATTR_VALUE_TYPE_ARRAY));
        ld = Attach(*array, MakeTyped("ld", Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        remote = Attach(root, MakeTyped("remote", Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        Publish(*remote, Storage::ArrayController::ATTR_NAME_LOCATION, "ATTR_VALUE_LOCATION_EXTERNAL");
        hba = Attach(root, MakeTyped("hba", "ATTR_VALUE_TYPE_HBA"));
        port = Attach(*hba, MakeTyped("port", "ATTR_VALUE_TYPE_PORT"));
        // The cast is unchecked, so a device added to this list has to be a TestComposite.
        for (Core::Device* device : std::initializer_list<Core::Device*>{&root, ctrl.get(), ss.get()}) {
            static_cast<TestComposite*>(device)->AddOperation(Journaling(CacheRoot::OPERATION_WRITE_CACHE_SETTINGS, journal));
        }
    }
    // The body runs before the members are destroyed, so the root no longer points at rootPointer
    // when that goes away.
    ~ModRootHolderTest() override { root.m_owner = nullptr; }

    // Offers a journaling stand-in of the named operation on the root.
    void Offer(const char* name) { root.AddOperation(Journaling(name, journal)); }

    CallJournal journal;
    Common::shared_ptr<Core::Device> rootPointer;
    ScriptedRoot& root;
    Node ss, ssctrl, ssld, ctrl, array, ld, remote, hba, port;
};

// Asks both questions about devices at different places in the tree. A device below a top-level
// controller leads up to it, as ssld leads past ssctrl to ss, and ld past array to ctrl. A device
// with none at or above it, such as port, remote or the root, is answered with itself, so a result
// alone does not prove that a controller was found.
TEST_F(ModRootHolderTest, TopLevelControllers)
{
    struct Case {
        const char* what;
        Common::shared_ptr<Core::Device> device;
        bool topLevel;
        Core::Device* found;
    } cases[] = {
        {"storage system", ss, true, ss.get()},
        {"controller inside a storage system", ssctrl, false, ss.get()},
        {"logical drive inside a storage system", ssld, false, ss.get()},
        {"local controller", ctrl, true, ctrl.get()},
        {"logical drive of a local controller", ld, false, ctrl.get()},
        {"controller elsewhere", remote, false, remote.get()},
        {"device with no controller above it", port, false, port.get()},
        {"root", rootPointer, false, &root},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTopLevelController(c.device), c.topLevel) << c.what;
        EXPECT_EQ(FindTopLevelControllers(c.device).get(), c.found) << c.what;
    }
    EXPECT_TRUE(IsTopLevelController(MakeTyped("nvc", Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER)));
    EXPECT_FALSE(IsTopLevelController(Common::shared_ptr<Core::Device>()));
    EXPECT_FALSE(FindTopLevelControllers(Common::shared_ptr<Core::Device>()));
}

TEST_F(ModRootHolderTest, PreparingTheCacheOfAControllerKeepsCachingAndDropsItsReplies)
{
    for (const Node& controller : {ctrl, ss}) {
        journal.clear();
        PrepareCacheForReenumerate(controller);
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].device, KeyOf(controller.get()).c_str());
        EXPECT_EQ(journal[0].arguments,
                  (Arguments{{CacheController::ATTR_NAME_DEVICE_CACHE, CacheController::ATTR_VALUE_DEVICE_CACHE_ENABLED},
                             {CacheController::ATTR_NAME_CLEAR_DEVICE_CACHE,
                              CacheController::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE}}));
        EXPECT_EQ(journal[0].actions, (std::vector<std::uint32_t>{ACTION_SET, ACTION_SET}));
    }
}

// For the root the order is the point: the first write carries the disabling argument alone, and
// the second enables the cache again along with its defaults. The cache is therefore on when the
// preparation ends.
TEST_F(ModRootHolderTest, PreparingTheCacheOfTheRootSwitchesTheCacheOffAndOn)
{
    PrepareCacheForReenumerate(rootPointer);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].arguments, (Arguments{{CacheRoot::ATTR_NAME_CACHEMOD, CacheRoot::ATTR_VALUE_CACHEMOD_DISABLED}}));
    EXPECT_EQ(journal[1].arguments,
              (Arguments{{CacheRoot::ATTR_NAME_CACHEMOD, CacheRoot::ATTR_VALUE_CACHEMOD_ENABLED},
                         {CacheRoot::ATTR_NAME_DEVICE_CACHE_DEFAULT, CacheRoot::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED},
                         {CacheRoot::ATTR_NAME_VIRTUAL_STATE, CacheRoot::ATTR_VALUE_VIRTUAL_STATE_DISABLED}}));
}

TEST_F(ModRootHolderTest, PreparingTheCacheOfADeviceWithoutTheOperationDoesNothing)
{
    PrepareCacheForReenumerate(port);
    PrepareCacheForReenumerate(Common::shared_ptr<Core::Device>());
    EXPECT_TRUE(journal.empty());
}

// Ties the search and the cache preparation together: ld leads to ctrl and ssld to ss, with one
// write each. port leads to itself and has no such operation, so its list is empty, while the root
// is written twice, off and on, and appears twice.
TEST_F(ModRootHolderTest, ReenumerateDevicePreparesTheCacheOfTheTopLevelController)
{
    struct Case {
        Common::shared_ptr<Core::Device> device;
        std::vector<std::string> prepared;
    } cases[] = {
        {ld, {"ctrl"}},
        {ssld, {"ss"}},
        {port, {}},
        {rootPointer, {"root", "root"}},
    };
    ApplicationReenumeratePredicate predicate(true);
    for (Case& c : cases) {
        journal.clear();
        ReenumerateDevice(c.device, false, predicate);
        std::vector<std::string> prepared;
        for (const Call& call : journal) {
            // The root also records its Reenumerate call, which would otherwise show up in the
            // list.
            if (call.operation == CacheRoot::OPERATION_WRITE_CACHE_SETTINGS) {
                prepared.push_back(call.device);
            }
        }
        EXPECT_EQ(prepared, c.prepared) << KeyOf(c.device.get());
    }
}

TEST_F(ModRootHolderTest, ReenumerateDeviceReenumeratesAfterPreparingAndLogsAroundIt)
{
    TestSupport::RecordedDebugLog log;
    ApplicationReenumeratePredicate predicate(true);
    ReenumerateDevice(rootPointer, false, predicate);
    EXPECT_EQ(Operations(journal), (std::vector<std::string>{CacheRoot::OPERATION_WRITE_CACHE_SETTINGS,
                                                             CacheRoot::OPERATION_WRITE_CACHE_SETTINGS, "Reenumerate"}));
    EXPECT_EQ(HolderLines(log.sink()), (std::vector<std::string>{"Begin Reenumerate for: root-id", "End Reenumerate"}));
    EXPECT_EQ(root.predicates, std::vector<std::string>{typeid(ApplicationReenumeratePredicate).name()});
}

TEST_F(ModRootHolderTest, ReenumerateDeviceAnswersTheResultsOfTheReenumeration)
{
    TestSupport::RecordedDebugLog log;
    ApplicationReenumeratePredicate predicate(true);
    Common::shared_ptr<Core::Device> device = ld;
    // ld itself records no call, so the returned list and the log lines carrying its unique id are
    // what can be checked.
    Core::OperationReturnList results = ReenumerateDevice(device, false, predicate);
    EXPECT_FALSE(results.empty());
    EXPECT_EQ(HolderLines(log.sink()),
              (std::vector<std::string>{"Begin Reenumerate for: " + std::string(ld->GetValueFor(
                                            Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str()),
                                        "End Reenumerate"}));
}

TEST_F(ModRootHolderTest, ReenumerateDeviceOfNoDeviceDoesNothing)
{
    TestSupport::RecordedDebugLog log;
    ApplicationReenumeratePredicate predicate(true);
    Common::shared_ptr<Core::Device> none;
    // The empty pointer is caught before the first log line, and the answer is an empty result
    // list.
    EXPECT_TRUE(ReenumerateDevice(none, true, predicate).empty());
    EXPECT_TRUE(log.sink().logMessages().empty());
    EXPECT_TRUE(journal.empty());
}

// No root creator is registered in this process, so the device library has no root.
TEST_F(ModRootHolderTest, WithoutARootNothingRunsAndNothingIsLogged)
{
    TestSupport::RecordedDebugLog log;
    ApplicationReenumeratePredicate predicate(true);
    // This and the calls below need the process-wide root; they have to return quietly when there
    // is none to be had.
    CYUDModRoot::Rescan(true, predicate);
    EXPECT_FALSE(CYUDModRoot::GetModRoot(false));
    EXPECT_FALSE(CYUDModRoot::GetModRootForDiags());
    DisableBusRescan();
    EnableBusRescan();
    EXPECT_TRUE(log.sink().logMessages().empty());
}

// The name has to match QVZAM exactly: other case, as in qvzam, or a longer name, as in QVZAMX,
// adds nothing. Offline mode adds its own argument whatever the name, after the one for the
// application when both apply, so QVZAM offline gives two and STOVANE online gives none.
TEST_F(ModRootHolderTest, TheCapabilityMaskFollowsTheApplicationNameAndOfflineMode)
{
    struct Case {
        const char* application;
        bool offline;
        Arguments arguments;
    } cases[] = {
        {"QVZAM", false, {{"ATTR_NAME_CAPABILITY_MASK_ZAM", "ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE"}}},
        {"qvzam", false, {}},
        {"QVZAMX", false, {}},
        {"STOVANE", false, {}},
        {"", false, {}},
        {"STOVANE", true, {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}}},
        {"QVZAM", true,
         {{"ATTR_NAME_CAPABILITY_MASK_ZAM", "ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}}},
    };
    Offer(StorageModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK);
    for (const Case& c : cases) {
        journal.clear();
        // A process-wide switch, so it is set for each case and turned off again after the loop.
        YUDCommon::sm_offlineModeEnabled = c.offline;
        CYUDModRoot::WriteCapabilityMask(rootPointer, c.application);
        ASSERT_EQ(journal.size(), 1u) << c.application << " is performed also without arguments";
        EXPECT_EQ(journal[0].arguments, c.arguments) << c.application << " " << c.offline;
        EXPECT_EQ(journal[0].actions, std::vector<std::uint32_t>(c.arguments.size(), ACTION_SET));
    }
    YUDCommon::sm_offlineModeEnabled = false;
}

// The list is 1 + 40 + 7 = 48 arguments and its order is fixed: the mask type at 0, controller
// names from 1 to 40, storage system names from 41 to 47. Adding or removing a family shifts these
// bounds and both totals.
TEST_F(ModRootHolderTest, TheAllowedFamiliesAreOneMaskAndFortySevenNames)
{
    Offer(StorageModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY);
    CYUDModRoot::WriteAllowedControllerDiscovery(rootPointer, "QVZAM");
    ASSERT_EQ(journal.size(), 1u);
    const Arguments& arguments = journal[0].arguments;
    ASSERT_EQ(arguments.size(), 48u);
    EXPECT_EQ(arguments[0], (std::pair<std::string, std::string>{StorageModRoot::ATTR_NAME_MASK_TYPE,
                                                                 StorageModRoot::ATTR_VALUE_MASK_TYPE_ENABLED}));
    std::set<std::string> values;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const char* name = i <= 40 ? Storage::ArrayController::ATTR_NAME_CONTROLLER_NAME
                                   : Storage::StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME;
        EXPECT_EQ(arguments[i].first, name) << i;
        values.insert(arguments[i].second);
    }
    // A set drops duplicates, so 47 distinct values from 47 entries means that none is repeated.
    EXPECT_EQ(values.size(), 47u) << "every family once";
    EXPECT_EQ(arguments[1].second, "ATTR_VALUE_CONTROLLER_NAME_QUINDEL");
    EXPECT_EQ(arguments[40].second, "ATTR_VALUE_CONTROLLER_NAME_MUNDAL");
    EXPECT_EQ(arguments[41].second, "ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN");
    EXPECT_EQ(arguments[47].second, "ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL");
    EXPECT_EQ(journal[0].actions, std::vector<std::uint32_t>(48, ACTION_SET));
}

TEST_F(ModRootHolderTest, TheCacheSettingsSwitchTheCacheOnAsTheDefault)
{
    // The same three arguments as the second write in the preparation of the root's cache, without
    // the disabling write before it.
    CYUDModRoot::WriteCacheSettings(rootPointer);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].arguments,
              (Arguments{{CacheRoot::ATTR_NAME_CACHEMOD, CacheRoot::ATTR_VALUE_CACHEMOD_ENABLED},
                         {CacheRoot::ATTR_NAME_DEVICE_CACHE_DEFAULT, CacheRoot::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED},
                         {CacheRoot::ATTR_NAME_VIRTUAL_STATE, CacheRoot::ATTR_VALUE_VIRTUAL_STATE_DISABLED}}));
}

TEST_F(ModRootHolderTest, ARootWithoutTheOperationsIsLeftAlone)
{
    Common::shared_ptr<Core::Device> bare = MakeTyped("bare", Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    // bare has the type of a root but is given no operation here; it and the empty pointer have to
    // pass through all three writers without a call.
    for (const Common::shared_ptr<Core::Device>& target : {bare, Common::shared_ptr<Core::Device>()}) {
        CYUDModRoot::WriteAllowedControllerDiscovery(target, "STOVANE");
        CYUDModRoot::WriteCapabilityMask(target, "QVZAM");
        CYUDModRoot::WriteCacheSettings(target);
    }
    EXPECT_TRUE(journal.empty());
}

}  // namespace
