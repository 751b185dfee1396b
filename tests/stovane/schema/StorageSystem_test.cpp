/*
 * Tests the storage system device, a box reached over several controller paths: construction,
 * ordering of paths, identity, cloning, rediscovery, path refresh and rescan. Its path list is
 * kept in order and both command channels are bound to the first path, so handle checks recur
 * after changes to the list. Refresh replaces the paths through an installed map builder, and
 * rescan sends requests to the controllers below. Builder and scan are global hooks, which the
 * fixtures install and take out again so that later tests start without them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "common/SharedPtr.h"
#include "core/ReenumerationLock.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "schema/StorageSystem.h"
#include "support/ScriptedCommandRouter.h"
#include "tests/stovane/common/FakeSynchronizationClock.h"
#include "transport/CommandRouter.h"
#include "transport/ControllerScan.h"

using Schema::StorageSystem;
using Info = StorageSystem::ControllerInfo;

namespace {

namespace Names = Interface::StorageMod::StorageSystem;
namespace DeviceNames = Interface::MAVEMod::Device;

constexpr std::uint8_t NO_PORT = StorageSystem::HBA_PORT_NOT_APPLICABLE;
constexpr std::uint8_t FIBRE = 4;

// The defaults describe a path with no port and host handle 1. The serial number is the same for
// all records, so tests differ only in the fields they pass.
Info Record(IMHandle handle, bool active, std::uint8_t slot, std::uint8_t port = NO_PORT, IMHandle host = 1,
            std::uint8_t busType = FIBRE)
{
    Info info;
    info.handle = handle;
    info.hostHandle = host;
    info.active = active;
    info.serialNumber = Common::string("CTRL");
    info.slot = slot;
    info.hbaPort = port;
    info.busType = busType;
    return info;
}

Common::shared_ptr<StorageSystem> MakeSystem(const char* serial, const Info& first = Record(10, true, 0))
{
    return Common::shared_ptr<StorageSystem>(new StorageSystem(first, 32, 128, serial, "PRODUCT", "ATTR_VALUE_BUS_TYPE_FIBRE"));
}

IMHandle TolkHandle(StorageSystem& system)
{
    // Both channel bases have a getHandle of their own; the cast chooses the one to ask.
    return static_cast<ConcreteTOLKDevice&>(system).getHandle();
}

IMHandle ScsiHandle(StorageSystem& system)
{
    return static_cast<ConcreteSCSIDevice&>(system).getHandle();
}

std::vector<IMHandle> Handles(StorageSystem& system)
{
    std::vector<IMHandle> handles;
    for (const Info& record : system.getControllerList()) {
        handles.push_back(record.handle);
    }
    return handles;
}

Common::shared_ptr<Core::Device> NewRoot()
{
    return (new Schema::ModRoot)->GetSharedPtr();
}

}  // namespace

TEST(StorageSystemTest, ConstructionPublishesTypeAndSerialAndBindsTheFirstPath)
{
    // An inactive path is still bound when it is the only one: handle 42 reaches both channels,
    // and slot 1 becomes the controller location.
    auto system = MakeSystem("ABC", Record(42, false, 1));
    EXPECT_EQ(system->GetValueFor(DeviceNames::ATTR_NAME_TYPE), Common::string("ATTR_VALUE_TYPE_STORAGE_SYSTEM"));
    EXPECT_EQ(system->GetValueFor(Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER), Common::string("ABC"));
    EXPECT_EQ(system->GetUniqueID(), Common::string("SS:ABC"));
    EXPECT_EQ(TolkHandle(*system), 42u);
    EXPECT_EQ(ScsiHandle(*system), 42u);
    EXPECT_EQ(static_cast<ConcreteTOLKDevice&>(*system).getControllerLocation(), 1u);
    EXPECT_EQ(static_cast<ConcreteTOLKDevice&>(*system).getMaxLogicalDrives(), 32u);
    EXPECT_EQ(system->getProductId(), Common::string("PRODUCT"));
    EXPECT_EQ(system->getBusType(), Common::string("ATTR_VALUE_BUS_TYPE_FIBRE"));
    EXPECT_FALSE(system->isPreferredPathValid());
    EXPECT_EQ(system->getPreferredPath().getByteCount(), 4u);
    EXPECT_TRUE(system->getInitiatorList().empty());
}

TEST(StorageSystemTest, UniqueIDHasNoParentPartAndTheSystemKeepsItsOwnLock)
{
    OwnerTest::Tree tree({{OwnerTest::ARRAY_CONTROLLER, "AC:X"}});
    auto system = MakeSystem("ABC");
    tree.attach(system);
    EXPECT_EQ(system->GetUniqueID(), Common::string("SS:ABC"));
    EXPECT_NE(system->GetMutex().get(), tree.bottom().GetMutex().get());

    auto child = SchemaTest::Make<SchemaTest::Plain>("C");
    system->PublishDevice(child);
    // Children take the system's lock rather than the one above it, so a separate lock domain
    // begins at the system.
    EXPECT_EQ(child->GetMutex().get(), system->GetMutex().get());
}

TEST(StorageSystemTest, PathOrder)
{
    struct Case {
        const char* name;
        Info a;
        Info b;
        bool aFirst;
        bool bFirst;
    };
    // Records compare by active flag, slot, port and host handle, in that order, and the first
    // difference decides. In the first row a is worse in slot, port and host but active, so it
    // wins. No port sorts behind a real one, even 254. As a signed number 0x80000000 would be
    // negative and sort before 1; unsigned, it comes after.
    const std::vector<Case> cases = {
        {"active first whatever else", Record(1, true, 1, NO_PORT, 9), Record(2, false, 0, 0, 0), true, false},
        {"lower slot", Record(1, true, 1), Record(2, true, 0), false, true},
        {"lower port", Record(1, false, 0, 1), Record(2, false, 0, NO_PORT), true, false},
        {"real port before none", Record(1, false, 0, NO_PORT), Record(2, false, 0, 254), false, true},
        {"lower host handle", Record(1, true, 0, 2, 5), Record(2, true, 0, 2, 4), false, true},
        {"host handles compare unsigned", Record(1, true, 0, 2, 0x80000000u), Record(2, true, 0, 2, 1), false, true},
        {"equal records: neither first", Record(1, true, 0, 2, 5), Record(1, true, 0, 2, 5), false, false},
        {"the handle itself does not count", Record(9, true, 0, 2, 5), Record(1, true, 0, 2, 5), false, false},
    };
    for (const Case& c : cases) {
        // Asked both ways: a strict order must answer false twice for equal records, or sorting
        // with it is undefined.
        EXPECT_EQ(StorageSystem::controllerRecordLess(c.a, c.b), c.aFirst) << c.name;
        EXPECT_EQ(StorageSystem::controllerRecordLess(c.b, c.a), c.bFirst) << c.name;
    }
}

TEST(StorageSystemTest, AddedPathsKeepPathOrderAndTheChannelsFollowTheFirst)
{
    auto system = MakeSystem("ABC", Record(10, false, 0));
    system->addController(Record(20, true, 1));
    EXPECT_EQ(Handles(*system), (std::vector<IMHandle>{20, 10}));
    EXPECT_EQ(TolkHandle(*system), 20u);
    EXPECT_EQ(ScsiHandle(*system), 20u);

    // 30 beats 20 by its lower slot; 40 then beats 30, as port 3 comes before no port. Inactive 10
    // stays last despite its slot 0.
    system->addController(Record(30, true, 0, NO_PORT));
    system->addController(Record(40, true, 0, 3));
    EXPECT_EQ(Handles(*system), (std::vector<IMHandle>{40, 30, 20, 10}));
    EXPECT_EQ(TolkHandle(*system), 40u);
}

TEST(StorageSystemTest, SameDeviceIsTheChassisSerialNumber)
{
    auto system = MakeSystem("ABC");
    Common::shared_ptr<Core::Device> clone = system->Clone();
    auto otherPath = MakeSystem("ABC", Record(99, false, 1));
    auto otherBox = MakeSystem("ABD");
    auto prefix = MakeSystem("AB");
    auto plain = SchemaTest::Make<SchemaTest::Plain>("ABC");
    auto plainWithSerial = SchemaTest::Make<SchemaTest::Plain>("X");
    // Identity goes by the serial number attribute, not by the class, so even a Plain carrying
    // "ABC" matches. The comparison that the plain test devices use refuses another class.
    plainWithSerial->PublishAttribute(Core::Attribute(Names::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "ABC"));

    struct Case {
        const char* name;
        const Core::Device* other;
        bool same;
    };
    const std::vector<Case> cases = {
        {"its clone", clone.get(), true},
        {"another path to the box", otherPath.get(), true},
        {"another box", otherBox.get(), false},
        {"a serial that is a prefix", prefix.get(), false},
        {"a device without the serial", plain.get(), false},
        {"any device with the serial", plainWithSerial.get(), true},
        {"no device", nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(system->IsSameDevice(c.other), c.same) << c.name;
    }
    EXPECT_EQ(clone->GetUniqueID(), system->GetUniqueID());
}

TEST(StorageSystemTest, CloneIsAnIndependentCopy)
{
    auto system = MakeSystem("ABC", Record(10, false, 0));
    system->addController(Record(20, true, 1));
    system->addInitiator(StorageSystem::AccessEntry(3, "INIT"));
    system->setPreferredPath(true, OwnerTest::LogicalMap(4, {2}));
    // The transfer size lives in the channel base, not in the system's own lists, so it shows
    // whether the clone copies that base too.
    static_cast<ConcreteTOLKDevice&>(*system).setTransferSize(0x11, 2048);

    Common::shared_ptr<Core::Device> copy = system->Clone();
    auto& clone = dynamic_cast<StorageSystem&>(*copy);
    EXPECT_EQ(Handles(clone), (std::vector<IMHandle>{20, 10}));
    EXPECT_EQ(TolkHandle(clone), 20u);
    EXPECT_EQ(ScsiHandle(clone), 20u);
    EXPECT_EQ(static_cast<ConcreteTOLKDevice&>(clone).getTransferSize(0x11), 2048u);
    ASSERT_EQ(clone.getInitiatorList().size(), 1u);
    EXPECT_EQ(clone.getInitiatorList().begin()->second, Common::string("INIT"));
    EXPECT_TRUE(clone.isPreferredPathValid());
    EXPECT_TRUE(clone.getPreferredPath().isDriveSet(2));
    EXPECT_EQ(clone.getProductId(), Common::string("PRODUCT"));

    // Changing drives in the clone's map must leave the original's bits alone, which a shared map
    // would not do.
    clone.getPreferredPath().clearDrive(2);
    clone.getPreferredPath().setDrive(5);
    EXPECT_TRUE(system->getPreferredPath().isDriveSet(2));
    EXPECT_FALSE(system->getPreferredPath().isDriveSet(5));
}

TEST(StorageSystemTest, InitiatorListIsReplacedAsAWhole)
{
    auto system = MakeSystem("ABC");
    system->addInitiator(StorageSystem::AccessEntry(1, "A"));
    system->clearInitiatorList();
    // 65535 goes in before 2 and must come out first: entries keep the order of adding, not of
    // their numbers.
    system->addInitiator(StorageSystem::AccessEntry(65535, "B"));
    system->addInitiator(StorageSystem::AccessEntry(2, "C"));
    std::vector<Common::string> ids;
    for (const auto& entry : system->getInitiatorList()) {
        ids.push_back(entry.second);
    }
    EXPECT_EQ(ids, (std::vector<Common::string>{"B", "C"}));
}

TEST(StorageSystemTest, UpdateTakesTheTwinsDataButKeepsItsValidFlag)
{
    Common::shared_ptr<Core::Device> root = NewRoot();
    auto existing = MakeSystem("ABC", Record(10, true, 0));
    // The flag is false here and true on the twin, so the checks below can tell whose value
    // survives.
    existing->setPreferredPath(false, OwnerTest::LogicalMap(4, {1}));
    existing->addInitiator(StorageSystem::AccessEntry(1, "OLD"));
    root->PublishDevice(existing);

    auto twin = Common::shared_ptr<StorageSystem>(
        new StorageSystem(Record(30, false, 1), 16, 64, "ABC", "NEWPRODUCT", "ATTR_VALUE_BUS_TYPE_SCSI"));
    twin->addController(Record(50, false, 0, 7));
    twin->addController(Record(40, true, 1));
    twin->setPreferredPath(true, OwnerTest::LogicalMap(8, {9}));
    twin->addInitiator(StorageSystem::AccessEntry(2, "NEW"));
    EXPECT_FALSE(root->PublishDevice(twin));

    // Active 40 leads; of the two inactive paths, 50 has slot 0 and 30 has slot 1.
    EXPECT_EQ(Handles(*existing), (std::vector<IMHandle>{40, 50, 30}));
    EXPECT_EQ(TolkHandle(*existing), 40u);
    EXPECT_EQ(ScsiHandle(*existing), 40u);
    // The twin was built with 16 logical drives, yet the existing limit of 32 stays: taking over
    // the paths changes the handle, not this limit.
    EXPECT_EQ(static_cast<ConcreteTOLKDevice&>(*existing).getMaxLogicalDrives(), 32u);
    EXPECT_EQ(existing->getProductId(), Common::string("NEWPRODUCT"));
    EXPECT_EQ(existing->getBusType(), Common::string("ATTR_VALUE_BUS_TYPE_SCSI"));
    EXPECT_FALSE(existing->isPreferredPathValid());
    EXPECT_TRUE(existing->getPreferredPath().isDriveSet(9));
    EXPECT_FALSE(existing->getPreferredPath().isDriveSet(1));
    ASSERT_EQ(existing->getInitiatorList().size(), 1u);
    EXPECT_EQ(existing->getInitiatorList().begin()->second, Common::string("NEW"));
}

TEST(StorageSystemTest, MaxTransferLengthFollowsTheFirstPathsBus)
{
    struct Case {
        std::uint8_t busType;
        std::uint32_t expected;
    };
    for (const Case& c : {Case{3, 500000}, Case{4, 0}, Case{2, 0}}) {
        auto system = MakeSystem("ABC", Record(10, true, 0, NO_PORT, 1, c.busType));
        EXPECT_EQ(system->getMaxTransferLength(), c.expected) << int(c.busType);
    }
    // The type 3 path is inactive, so the active fibre path goes ahead of it and decides: the
    // result is 0 although a type 3 path is listed.
    auto inactiveScsi = MakeSystem("ABC", Record(10, false, 0, 1, 1, 3));
    inactiveScsi->addController(Record(20, true, 0, NO_PORT, 1, FIBRE));
    EXPECT_EQ(inactiveScsi->getMaxTransferLength(), 0u);
    // With no path left there is no first record to read, and the answer is 0.
    inactiveScsi->clearControllers();
    EXPECT_EQ(inactiveScsi->getMaxTransferLength(), 0u);
}

// --- refreshing the controller paths -------------------------------------------------------

namespace {

// What the installed map builder reports: the boxes it builds and whether it ran under the
// re-enumeration lock.
struct BuilderScript {
    std::vector<std::pair<const char*, Info>> boxes;
    int runs = 0;
    bool underReenumerationLock = false;
};

// The builder is a plain function that gets only the map, so its script has to be reached through
// this pointer.
BuilderScript* script = nullptr;

void ScriptedBuilder(Schema::StorageSystemMap& systems)
{
    ++script->runs;
    // Recorded during the call, since the lock is released again before the test can look.
    script->underReenumerationLock = Core::ReenumerationLock::IsHeldByCurrentThread();
    for (const auto& [serial, first] : script->boxes) {
        systems.insert(Schema::StorageSystemMap::value_type(
            Common::string(serial), new StorageSystem(first, 32, 128, serial, "FRESH", "ATTR_VALUE_BUS_TYPE_FIBRE")));
    }
}

class RefreshTest : public ::testing::Test {
protected:
    RefreshTest()
    {
        // The script is set before the builder can be called. The destructor goes the other way
        // round, so an installed builder does not meet a null script.
        script = &m_script;
        Schema::setStorageSystemMapBuilder(ScriptedBuilder);
    }
    ~RefreshTest() override
    {
        Schema::setStorageSystemMapBuilder(nullptr);
        script = nullptr;
    }

    BuilderScript m_script;
};

}  // namespace

TEST_F(RefreshTest, AFoundBoxTakesItsFreshPaths)
{
    // OTHER is listed first, so taking the first box instead of looking up the serial number would
    // give handle 5.
    m_script.boxes = {{"OTHER", Record(5, true, 0)}, {"ABC", Record(77, true, 1)}};
    auto system = MakeSystem("ABC", Record(10, true, 0));
    EXPECT_TRUE(system->refreshControllers().IsSuccess());
    EXPECT_EQ(Handles(*system), (std::vector<IMHandle>{77}));
    EXPECT_EQ(TolkHandle(*system), 77u);
    EXPECT_EQ(system->getProductId(), Common::string("FRESH"));
}

TEST_F(RefreshTest, AVanishedBoxIsLeftWithoutPathsAndStillSucceeds)
{
    m_script.boxes = {{"OTHER", Record(5, true, 0)}};
    auto system = MakeSystem("ABC", Record(10, true, 0));
    EXPECT_TRUE(system->refreshControllers().IsSuccess());
    EXPECT_TRUE(system->getControllerList().empty());
    // Both channels fall back to handle 0 when the list is empty; leaving 10 would keep them bound
    // to a path that is gone.
    EXPECT_EQ(TolkHandle(*system), 0u);
    EXPECT_EQ(ScsiHandle(*system), 0u);
}

// There is no fixture here, so no builder is installed; this counts on RefreshTest having taken
// its own out.
TEST(StorageSystemRefreshTest, WithoutABuilderThePathsStay)
{
    auto system = MakeSystem("ABC", Record(10, true, 0));
    EXPECT_TRUE(system->refreshControllers().IsSuccess());
    EXPECT_EQ(Handles(*system), (std::vector<IMHandle>{10}));
}

TEST_F(RefreshTest, ReenumerationRefreshesThePathsFirstUnderTheReenumerationLock)
{
    m_script.boxes = {{"ABC", Record(88, true, 0)}};
    Common::shared_ptr<Core::Device> root = NewRoot();
    auto system = MakeSystem("ABC", Record(10, true, 0));
    root->PublishDevice(system);

    Core::OperationReturnList results = system->Refresh();
    EXPECT_EQ(m_script.runs, 1);
    EXPECT_TRUE(m_script.underReenumerationLock);
    EXPECT_FALSE(Core::ReenumerationLock::IsHeldByCurrentThread());
    EXPECT_EQ(TolkHandle(*system), 88u);
    // An empty list would let the loop below pass without checking a thing.
    ASSERT_FALSE(results.empty());
    for (const Core::OperationReturn& result : results) {
        EXPECT_TRUE(result.IsSuccess());
    }
}

// --- rescanning the controllers below --------------------------------------------------------

namespace {

// The handles that were asked to register, in order.
std::vector<IMHandle> handlesOf(const std::vector<TestSupport::SetInfoCall>& calls)
{
    std::vector<IMHandle> handles;
    for (const TestSupport::SetInfoCall& call : calls)
        handles.push_back(call.handle);
    return handles;
}

// Replaces the real scan with one that succeeds, so a failing rescan can be traced to the router's
// answers.
bool SucceedingScan(SCSIDevice&)
{
    return true;
}

class RescanTest : public ::testing::Test {
protected:
    RescanTest() : m_root(NewRoot()), m_system(MakeSystem("ABC", Record(10, true, 0)))
    {
        setControllerScan(SucceedingScan);
        m_root->PublishDevice(m_system);
    }
    ~RescanTest() override { setControllerScan(nullptr); }

    void addController(IMHandle handle, const char* key)
    {
        m_system->PublishDevice(Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(handle, 1, 32, 128, key)));
    }

    // Members are destroyed in reverse order, so the clock and the router outlive the tree
    // declared after them.
    FakeSynchronizationClock m_clock;
    TestSupport::ScriptedCommandRouter m_router;
    Common::shared_ptr<Core::Device> m_root;
    Common::shared_ptr<StorageSystem> m_system;
};

}  // namespace

TEST_F(RescanTest, WithoutControllersNothingIsSent)
{
    // Having no controllers counts as success, and the system's own handle 10 is not used as a
    // substitute.
    EXPECT_TRUE(m_system->rescan());
    EXPECT_TRUE(m_router.setInfoCalls.empty());
}

TEST_F(RescanTest, EveryControllerBelowIsRescannedButNotTheBoxItself)
{
    addController(1, "P1");
    addController(2, "P2");
    EXPECT_TRUE(m_system->rescan());
    EXPECT_EQ(handlesOf(m_router.setInfoCalls), (std::vector<IMHandle>{1, 2}));
}

TEST_F(RescanTest, TheFirstFailureStopsTheRescan)
{
    addController(1, "P1");
    addController(2, "P2");
    addController(3, "P3");
    // Controller 2 is recorded although it fails, because the request did go out; controller 3
    // must not be asked at all.
    m_router.failingSetInfo.insert(2);
    EXPECT_FALSE(m_system->rescan());
    EXPECT_EQ(handlesOf(m_router.setInfoCalls), (std::vector<IMHandle>{1, 2}));
}

TEST(StorageSystemAcceptTest, OnlyStorageSystemVisitorsReachIt)
{
    auto system = MakeSystem("ABC");
    using Visiting = SchemaTest::VisitingOperation<StorageSystem, "VISIT_STORAGE_SYSTEM">;
    using Other = SchemaTest::VisitingOperation<Schema::ArrayController, "VISIT_ARRAY_CONTROLLER">;
    Visiting visiting;
    // A text of the test's own, which shows that the visitor's result comes back unchanged and is
    // not replaced by a general success.
    visiting.status = "CHOSEN";
    Other other;

    EXPECT_EQ(system->Accept(nullptr).GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS),
              Common::string("ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE"));
    // A visitor for another class is turned away before its visit runs, so its counter stays 0.
    EXPECT_EQ(system->Accept(&other).GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS),
              Common::string("ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE"));
    EXPECT_EQ(system->Accept(&visiting).GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS),
              Common::string("CHOSEN"));
    EXPECT_EQ(visiting.visits, 1);
    EXPECT_EQ(other.visits, 0);
}
