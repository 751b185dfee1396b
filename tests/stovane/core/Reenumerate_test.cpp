/*
 * Runs re-enumeration, refresh and reset on a small tree of scripted devices and compares what was
 * performed with what was expected. SetUp registers scripted operations per device class; the work
 * of the discover operations publishes the children that the hardware map names, and performances
 * are written to the journal together with the before-re-enumerate event. Most tests let
 * Discovered build the tree, change the map, a script or the predicate, run once more and check
 * the journal, the returned results and the devices. Registries, switches and the event
 * subscription belong to the process, so TearDown has to undo what a test set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "TestOperations.h"
#include "core/DeviceAssociation.h"
#include "core/MAVEModSwitches.h"
#include "interface/MAVEModNames.h"
#include "support/TempDirectory.h"

namespace {

using namespace CoreTest;
using Core::DeviceOperation;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace Reason = Interface::MAVEMod::UnavailableOperationReason;

// The journal stores the mode of each performance: MODE_1 in the first pass, MODE_2 in the second.
// Events and association operations appear with MODE_NONE.
constexpr std::int32_t MODE_NONE = 0;
constexpr std::int32_t MODE_1 = Core::OperationContext::MODE_NORMAL;
constexpr std::int32_t MODE_2 = Core::OperationContext::MODE_REENUMERATION;

// Receives the before-re-enumerate event; subscriptions last for the process, so one
// subscriber serves every test and reports to the journal of the running one.
class BeforeReenumerateRecorder : public Core::DeviceEventSubscriber {
public:
    void OnDeviceEvent(Common::shared_ptr<Core::Device> device) override
    {
        // Between tests the pointer is null and an event is dropped, because the journal of the
        // previous fixture no longer exists.
        if (journal) {
            journal->push_back(Performance{"BEFORE_REENUMERATE", KeyOf(device.get()).c_str(), MODE_NONE, ""});
        }
    }
    // Static, so that SetUp can redirect the one subscriber without keeping a pointer to it.
    static Journal* journal;
};
Journal* BeforeReenumerateRecorder::journal = nullptr;

// A root whose discover operation finds the controllers of the scripted hardware; the
// controllers discover their drives, read their information (in both passes), associate
// their first drive and offer one write operation; drives have one read.
class ReenumerateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A static local is initialised once per process, although SetUp runs for each test.
        // Subscribing again each time would record the same event more than once.
        static bool subscribed = Core::Device::SubscribeDeviceEvent(
            Interface::MAVEMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE,
            Common::shared_ptr<Core::DeviceEventSubscriber>(new BeforeReenumerateRecorder));
        ASSERT_TRUE(subscribed);
        ClearRegistries();
        holder.Root().AttributeSource::PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, "TEST_ROOT"));
        // The last argument holds the pass flags. The controller read has 15 and is performed in
        // both passes; the drive read has 7 and is performed in the first one only, as the journal
        // of the default re-enumeration shows.
        discoverControllers = Add<RootTag>("OPERATION_DISCOVER_CONTROLLERS", DeviceOperation::TYPE_DISCOVER, 7);
        // The work captures the fixture and the operation holds a pointer to its journal, so
        // neither may stay in a registry after the test.
        discoverControllers->work = [this](Core::Device& device) { Discover<Controller>(device, "TEST_CONTROLLER"); };
        discoverDrives = Add<ControllerTag>("OPERATION_DISCOVER_DRIVES", DeviceOperation::TYPE_DISCOVER, 7);
        discoverDrives->work = [this](Core::Device& device) { Discover<Drive>(device, "TEST_DRIVE"); };
        readInfo = Add<ControllerTag>("OPERATION_READ_INFO", DeviceOperation::TYPE_READ, 15);
        associate = Add<ControllerTag>("OPERATION_ASSOCIATE", DeviceOperation::TYPE_ASSOCIATION, 7);
        associate->work = [](Core::Device& device) { AssociateFirstChild(device); };
        write = Add<ControllerTag>("OPERATION_WRITE", DeviceOperation::TYPE_WRITE, 7);
        readDrive = Add<DriveTag>("OPERATION_READ_DRIVE", DeviceOperation::TYPE_READ, 7);
        // Each key maps to the children that a discovery will find: the root has c1, and c1 has d1
        // and d2. Tests edit this map to make devices appear or vanish.
        hardware = {{"root", {"c1"}}, {"c1", {"d1", "d2"}}};
        BeforeReenumerateRecorder::journal = &journal;
    }

    void TearDown() override
    {
        // Detached first, so that nothing done below can still write to the journal of this test.
        BeforeReenumerateRecorder::journal = nullptr;
        // The switches are reset here because a test may leave them on, as the profiling test
        // does, and because a failed ASSERT leaves a test early.
        Interface::MAVEMod::m_enableProfiling = false;
        Interface::MAVEMod::m_enableDebugXMLFile = false;
        holder.pointer->Reset();
        ClearRegistries();
    }

    // A registry belongs to a device class, not to a device, so an operation left in it would turn
    // up in the trees of later tests.
    static void ClearRegistries()
    {
        TestRegistry<RootTag>::Operations().clear();
        TestRegistry<ControllerTag>::Operations().clear();
        TestRegistry<DriveTag>::Operations().clear();
    }

    // The registry and the caller share one object. A test can therefore change status, work or
    // unavailableReason later, and the next run picks it up.
    template <class Tag>
    Common::shared_ptr<ScriptOperation> Add(const char* name, int type, std::uint32_t flags)
    {
        Common::shared_ptr<ScriptOperation> operation(new ScriptOperation(name, type, flags, &journal));
        TestRegistry<Tag>::Operations().push_back(operation);
        return operation;
    }

    template <class Child>
    void Discover(Core::Device& parent, const char* type)
    {
        // A key that is not in the map gets an empty entry through operator[], so such a device
        // simply finds no children.
        for (const std::string& key : hardware[KeyOf(&parent).c_str()]) {
            // A new object is made for each key, even when the parent already has that child.
            // Telling known children from new ones is left to PublishDevice and the
            // re-enumeration, which is what the rediscovery test checks.
            Common::shared_ptr<Child> child = Make<Child>(key.c_str());
            child->AttributeSource::PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type));
            parent.PublishDevice(child);
        }
    }

    static void AssociateFirstChild(Core::Device& device)
    {
        // An empty child list has no first element to dereference. This happens when the discovery
        // before it found nothing.
        if (device.BeginChild() == device.EndChild()) {
            return;
        }
        Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation("ASSOCIATION_FIRST"));
        association->PublishDevice(*device.BeginChild());
        device.PublishAssociation(association);
    }

    // The first full discovery from the root; the journal starts empty afterwards.
    Common::shared_ptr<Core::Device> Discovered(const char* key)
    {
        // The base predicate is used unchanged, so the tree is built with the default answers.
        Core::Device::ReenumeratePredicate every;
        holder.pointer->Reenumerate(every);
        journal.clear();
        return Find(key);
    }

    // Searches the two levels below the root, which is as deep as this tree gets. The root itself
    // is not found, and an unknown key gives an empty pointer.
    Common::shared_ptr<Core::Device> Find(const char* key)
    {
        for (Core::ChildIterator c = holder.pointer->BeginChild(); c != holder.pointer->EndChild(); ++c) {
            if (KeyOf(c->get()) == key) {
                return *c;
            }
            for (Core::ChildIterator d = (*c)->BeginChild(); d != (*c)->EndChild(); ++d) {
                if (KeyOf(d->get()) == key) {
                    return *d;
                }
            }
        }
        return Common::shared_ptr<Core::Device>();
    }

    // Turns each result into the operation name and the unique id of the device, joined by "@".
    // The id is the path from the root with commas, so the read of d1 becomes
    // "OPERATION_READ_DRIVE@root,c1,d1".
    static std::vector<std::string> ResultNames(const Core::OperationReturnList& results)
    {
        std::vector<std::string> names;
        for (const Core::OperationReturn& result : results) {
            names.push_back(std::string(result.GetValueFor(Result::ATTR_NAME_OPERATION_NAME).c_str()) + "@" +
                            result.GetValueFor(Result::ATTR_NAME_UNIQUE_ID).c_str());
        }
        return names;
    }

    RootHolder holder;
    Journal journal;
    std::map<std::string, std::vector<std::string>> hardware;
    Common::shared_ptr<ScriptOperation> discoverControllers, discoverDrives, readInfo, associate, write, readDrive;
};

// In the first pass a device is discovered and read before its children are. Associations follow
// once the whole tree has been walked, when the devices they point to exist, and the second pass
// comes last. The seven operations performed give one result each and the summary adds the eighth;
// the event is in the journal but gives no result.
TEST_F(ReenumerateTest, DefaultReenumerationRunsThePassesInOrderAndEndsWithTheSummary)
{
    Core::Device::ReenumeratePredicate every;
    Core::OperationReturnList results = holder.pointer->Reenumerate(every);

    EXPECT_EQ(journal, (Journal{
                           {"BEFORE_REENUMERATE", "root", MODE_NONE, ""},
                           {"OPERATION_DISCOVER_CONTROLLERS", "root", MODE_1, ""},
                           {"OPERATION_DISCOVER_DRIVES", "c1", MODE_1, ""},
                           {"OPERATION_READ_INFO", "c1", MODE_1, ""},
                           {"OPERATION_READ_DRIVE", "d1", MODE_1, ""},
                           {"OPERATION_READ_DRIVE", "d2", MODE_1, ""},
                           {"OPERATION_ASSOCIATE", "c1", MODE_NONE, ""},
                           {"OPERATION_READ_INFO", "c1", MODE_2, ""},
                       }));
    EXPECT_EQ(ResultNames(results), (std::vector<std::string>{
                                        "OPERATION_DISCOVER_CONTROLLERS@root",
                                        "OPERATION_DISCOVER_DRIVES@root,c1",
                                        "OPERATION_READ_INFO@root,c1",
                                        "OPERATION_READ_DRIVE@root,c1,d1",
                                        "OPERATION_READ_DRIVE@root,c1,d2",
                                        "OPERATION_ASSOCIATE@root,c1",
                                        "OPERATION_READ_INFO@root,c1",
                                        "OPERATION_DEVICE_INTERFACE@root",
                                    }));
    // The summary is the last result, so it is reached by stepping back from the end. It carries a
    // time only when profiling is on.
    const Core::OperationReturn& summary = *--results.end();
    EXPECT_TRUE(summary.IsSuccess());
    EXPECT_FALSE(summary.HasAttribute(Result::ATTR_NAME_PERFORM_TIME));

    Common::shared_ptr<Core::Device> c1 = Find("c1");
    ASSERT_TRUE(c1);
    // The controller read is listed twice, once for each pass it takes part in. The association
    // operation was performed but is not listed.
    EXPECT_EQ(OperationNames(*c1), (std::vector<std::string>{"OPERATION_DISCOVER_DRIVES", "OPERATION_READ_INFO",
                                                             "OPERATION_READ_INFO", "OPERATION_WRITE"}));
    EXPECT_TRUE(c1->HasAssociation("ASSOCIATION_FIRST"));
    EXPECT_FALSE(c1->HasOperation("OPERATION_ASSOCIATE"));
    // The passes run operations in a context of their own, as the modes in the journal show.
    // Afterwards each listed operation must be back on the default context.
    for (Core::OperationIterator o = c1->BeginOperation(); o != c1->EndOperation(); ++o) {
        EXPECT_EQ((*o)->GetOperationContext().get(), Core::defaultOperationContext.get()) << (*o)->GetName().c_str();
    }
}

TEST_F(ReenumerateTest, OperationsBelowTheStartSeeTheStartingDevicesUniqueId)
{
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    Core::Device::ReenumeratePredicate every;
    c1->Reenumerate(every);

    // Guards the index below. The entries before it are the event, the discovery of the drives and
    // the first read of c1.
    ASSERT_GE(journal.size(), 4u);
    // The last field is empty in the first run from the root and holds the id of c1 when c1 is the
    // start, even for an operation on its child.
    EXPECT_EQ(journal[3], (Performance{"OPERATION_READ_DRIVE", "d1", MODE_1, "root,c1"}));
}

TEST_F(ReenumerateTest, RefreshRereadsTheDeviceAloneAndLeavesItsChildren)
{
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    // A discovery would now drop d2. That both drives are still there at the end shows that a
    // refresh does not discover.
    hardware["c1"] = {"d1"};
    Core::OperationReturnList results = c1->Refresh();

    EXPECT_EQ(journal, (Journal{
                           {"BEFORE_REENUMERATE", "c1", MODE_NONE, ""},
                           {"OPERATION_READ_INFO", "c1", MODE_1, "root,c1"},
                           {"OPERATION_ASSOCIATE", "c1", MODE_NONE, ""},
                           {"OPERATION_READ_INFO", "c1", MODE_2, "root,c1"},
                       }));
    // Two reads, one association and the summary; the event gives no result.
    EXPECT_EQ(results.size(), 4u);
    EXPECT_EQ(ChildKeys(*c1), (std::vector<std::string>{"d1", "d2"}));
    EXPECT_TRUE(c1->HasOperation("OPERATION_WRITE"));
    EXPECT_TRUE(c1->HasAssociation("ASSOCIATION_FIRST"));
}

TEST_F(ReenumerateTest, ResetStripsTheSubtreeAndListsOnlyReadAndDiscoverOperations)
{
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    // Fetched before the reset, because Find cannot reach the drive afterwards. The pointer held
    // here keeps the object alive, so it can be asked whether it still exists.
    Common::shared_ptr<Core::Device> d1 = Find("d1");
    Core::OperationReturnList results = c1->Reset();

    EXPECT_EQ(ResultNames(results), (std::vector<std::string>{"OPERATION_DEVICE_INTERFACE@root,c1"}));
    EXPECT_TRUE(ChildKeys(*c1).empty());
    EXPECT_FALSE(c1->HasAssociation("ASSOCIATION_FIRST"));
    // The write operation is gone, while the discover and read operations are listed without being
    // performed: the summary is the only result.
    EXPECT_EQ(OperationNames(*c1),
              (std::vector<std::string>{"OPERATION_DISCOVER_DRIVES", "OPERATION_READ_INFO", "OPERATION_READ_INFO"}));
    EXPECT_FALSE(d1->Exists());
    EXPECT_FALSE(d1->HasParent());
}

// Discovery makes a new object for d1 as well, but the tree keeps the old one and updates it once,
// so pointers held elsewhere stay good. The drive d2 is taken out of the tree and d3 is added
// behind d1.
TEST_F(ReenumerateTest, RediscoveryKeepsFoundChildrenAddsNewOnesAndRemovesVanishedOnes)
{
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    Common::shared_ptr<Core::Device> d1 = Find("d1");
    Common::shared_ptr<Core::Device> d2 = Find("d2");
    hardware["c1"] = {"d1", "d3"};
    Core::Device::ReenumeratePredicate every;
    c1->Reenumerate(every);

    EXPECT_EQ(ChildKeys(*c1), (std::vector<std::string>{"d1", "d3"}));
    EXPECT_EQ(Find("d1").get(), d1.get()) << "the found child keeps its object";
    EXPECT_TRUE(d1->Exists());
    // The cast is valid because Discover creates the children of a controller as Drive.
    EXPECT_EQ(static_cast<Drive&>(*d1).updates, 1);
    EXPECT_FALSE(d2->Exists());
    EXPECT_FALSE(d2->HasParent());
    // A removed device that is still held answers an operation with the deleted status.
    EXPECT_EQ(d2->PerformOperation(readDrive).GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_DEVICE_DELETED);
}

TEST_F(ReenumerateTest, AFailingDiscoveryRemovesTheChildrenItUsedToFindAndTheSummaryStillSucceeds)
{
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    discoverDrives->status = Result::ATTR_VALUE_STATUS_COMMUNICATION_ERROR;
    // Without work no child is published, so this discovery fails and finds nothing at the same
    // time.
    discoverDrives->work = nullptr;
    Core::Device::ReenumeratePredicate every;
    Core::OperationReturnList results = c1->Reenumerate(every);

    EXPECT_TRUE(ChildKeys(*c1).empty());
    // The failed discovery, two reads of c1, the association and the summary. No drive is left to
    // be read.
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results.begin()->GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_COMMUNICATION_ERROR);
    // The summary does not take over the failure, so a caller has to look at the single results to
    // notice it.
    EXPECT_TRUE((--results.end())->IsSuccess());
}

TEST_F(ReenumerateTest, APredicateThatDoesNotPruneKeepsEveryChild)
{
    class KeepChildren : public Core::Device::ReenumeratePredicate {
    public:
        bool ShouldPruneChildren(Common::shared_ptr<Core::Device>) override { return false; }
    } keep;
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    // The hardware reports d3 alone. The old drives stay because pruning is refused, and the new
    // one is appended.
    hardware["c1"] = {"d3"};
    c1->Reenumerate(keep);
    EXPECT_EQ(ChildKeys(*c1), (std::vector<std::string>{"d1", "d2", "d3"}));
}

TEST_F(ReenumerateTest, AssociationOperationsArePerformedOrRecordedButNeverListed)
{
    // A null reason means that the operation is available. Flags 4 let the association take part:
    // it is performed when available and recorded as unavailable otherwise. With flags 3 it is
    // passed over, so not even its reason is recorded.
    struct Case {
        const char* name;
        std::uint32_t flags;
        const char* reason;
        bool performed;
        bool recorded;
    } cases[] = {
        {"OPERATION_ASSOCIATE_AVAILABLE", 4, nullptr, true, false},
        {"OPERATION_ASSOCIATE_UNAVAILABLE", 4, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, false, true},
        {"OPERATION_ASSOCIATE_NO_FLAG", 3, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, false, false},
    };
    for (const Case& c : cases) {
        Add<ControllerTag>(c.name, DeviceOperation::TYPE_ASSOCIATION, c.flags)->unavailableReason = c.reason;
    }
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    // A refresh is enough here, since it performs associations too. The journal was emptied by
    // Discovered, so it shows this run alone.
    c1->Refresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool performed = std::any_of(journal.begin(), journal.end(), [&](const Performance& p) { return p.operation == c.name; });
        EXPECT_EQ(performed, c.performed);
        EXPECT_EQ(c1->HasUnavailableOperation(c.name), c.recorded);
        EXPECT_FALSE(c1->HasOperation(c.name));
    }
}

TEST_F(ReenumerateTest, APredicateRefusingAnAssociationLeavesNoTrace)
{
    class NoAssociations : public Core::Device::ReenumeratePredicate {
    public:
        bool ShouldPerformAssociation(Common::shared_ptr<Core::Device>, Common::string) override { return false; }
    } none;
    // An unavailable association with these flags is normally recorded as such. The refusal must
    // come before that check, so that the second run leaves no record either.
    associate->unavailableReason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN;
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    c1->Reenumerate(none);
    EXPECT_FALSE(c1->HasUnavailableOperation("OPERATION_ASSOCIATE"));
    EXPECT_FALSE(c1->HasAssociation("ASSOCIATION_FIRST")) << "the clear pass ran all the same";
}

TEST_F(ReenumerateTest, OperationsWithoutPassFlagsAreListedButNeverPerformed)
{
    struct Case {
        const char* name;
        int type;
    } cases[] = {
        {"OPERATION_READ_NO_FLAGS", DeviceOperation::TYPE_READ},
        {"OPERATION_DISCOVER_NO_FLAGS", DeviceOperation::TYPE_DISCOVER},
        {"OPERATION_WRITE_NO_FLAGS", DeviceOperation::TYPE_WRITE},
    };
    // With flags 0 none of the passes picks an operation up, yet it is still listed on the device,
    // whatever its type.
    for (const Case& c : cases) {
        Add<ControllerTag>(c.name, c.type, 0);
    }
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    Core::Device::ReenumeratePredicate every;
    c1->Reenumerate(every);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c1->HasOperation(c.name));
        EXPECT_FALSE(std::any_of(journal.begin(), journal.end(), [&](const Performance& p) { return p.operation == c.name; }));
    }
}

TEST_F(ReenumerateTest, UnavailableReadAndDiscoverOperationsAreRecordedNotPerformed)
{
    readInfo->unavailableReason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    EXPECT_TRUE(c1->HasUnavailableOperation("OPERATION_READ_INFO"));
    EXPECT_FALSE(c1->HasOperation("OPERATION_READ_INFO"));
    // A refresh of c1 normally gives four results; both reads fall away, since the operation takes
    // part in two passes.
    EXPECT_TRUE(c1->Refresh().size() == 2u) << "only the association and the summary";
}

TEST_F(ReenumerateTest, ADeferringPredicateLeavesWriteOperationsForTheirFirstUse)
{
    class Defer : public Core::Device::ReenumeratePredicate {
    public:
        bool DeferOperations() override { return true; }
        // Refuses write operations when asked during the re-enumeration. The later loading goes
        // past this answer, which is why the write operation appears all the same.
        bool ShouldPublishWriteOperation(Common::shared_ptr<Core::Device>, Common::string) override { return false; }
    } defer;
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    c1->Reenumerate(defer);

    auto& controller = static_cast<Controller&>(*c1);
    EXPECT_TRUE(controller.Deferred());
    // Asking for the end of the list does not load the deferred operations; looking one up by name
    // does.
    c1->EndOperation();
    EXPECT_TRUE(controller.Deferred());
    EXPECT_TRUE(c1->HasOperation("OPERATION_WRITE")) << "loaded on first use with every write operation";
    EXPECT_FALSE(controller.Deferred());
}

TEST_F(ReenumerateTest, WithProfilingTheSummaryIsTimed)
{
    Interface::MAVEMod::m_enableProfiling = true;
    Core::OperationReturnList results = holder.pointer->Refresh();
    // Only the last result is looked at. TearDown turns the switch off again.
    EXPECT_TRUE((--results.end())->HasAttribute(Result::ATTR_NAME_PERFORM_TIME));
}

// An operation performed by a pass may refresh its device: the re-enumeration mutex is
// counted per thread instead of blocking the thread for good.
TEST_F(ReenumerateTest, AnOperationOfAPassMayRefreshItsDevice)
{
    std::size_t nested = 0;
    readInfo->work = [&](Core::Device& device) {
        readInfo->work = nullptr;
        nested = device.Refresh().size();
    };
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    // Two reads, the association and the summary, as for a refresh that is not nested.
    EXPECT_EQ(nested, 4u);
    // The outer re-enumeration goes on after the nested one and still ends with the full set of
    // drives.
    EXPECT_EQ(ChildKeys(*c1), (std::vector<std::string>{"d1", "d2"}));
}

// The registry of the class does hold operations, but without a tree around the device none is
// performed. Its unique id is then its own key with no path before it.
TEST_F(ReenumerateTest, ADeviceOutsideAnyTreeAnswersOnlyTheSummary)
{
    Common::shared_ptr<Controller> loose = Make<Controller>("loose");
    Core::OperationReturnList results = loose->Refresh();
    EXPECT_EQ(ResultNames(results), (std::vector<std::string>{"OPERATION_DEVICE_INTERFACE@loose"}));
}

// The debug XML file is rewritten with the whole tree, not only the re-enumerated subtree.
TEST_F(ReenumerateTest, WithTheDebugXMLSwitchEveryReenumerationRewritesTheFileWithTheWholeTree)
{
    TestSupport::TempDirectory directory;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The file is written under a fixed name into the current directory, so the test moves into a
    // temporary one and moves back before that is removed.
    std::filesystem::current_path(directory.path());
    // Discovers with the switch still off, so the file can only come from the refresh below.
    Common::shared_ptr<Core::Device> c1 = Discovered("c1");
    Interface::MAVEMod::m_enableDebugXMLFile = true;
    c1->Refresh();
    Interface::MAVEMod::m_enableDebugXMLFile = false;
    std::filesystem::current_path(previous);

    std::ifstream file(directory.file("application.exe.xml"));
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the root element although c1 was the device refreshed.
    EXPECT_EQ(text.rfind("<TEST_ROOT>", 0), 0u) << text;
    EXPECT_NE(text.find("<TEST_DRIVE>"), std::string::npos);
    EXPECT_NE(text.find("<Association name=\"ASSOCIATION_FIRST\">"), std::string::npos);
    // The distance from the last closing root tag to the end equals the length of the tag, so
    // nothing follows it.
    EXPECT_EQ(text.size() - text.rfind("</TEST_ROOT>"), std::string("</TEST_ROOT>").size());
    EXPECT_EQ(text.find("\n"), std::string::npos);
}

}  // namespace
