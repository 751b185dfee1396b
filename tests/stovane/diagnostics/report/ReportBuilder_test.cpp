// The report builder over small diagnostic device trees: which devices the walk counts, the
// sections it makes and their nesting, the messages of each section, and the conversion of
// published records into report nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportPresenter.h"
#include "stovane/diagnostics/report/ReportBuilderFixture.h"

namespace {

using namespace ReportBuilderTest;
using QVYUDCOMMON::CYORGen;
using Strings = std::vector<std::string>;

constexpr char CONTROLLER[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
constexpr char STORAGE_SYSTEM[] = "ATTR_VALUE_TYPE_STORAGE_SYSTEM";
constexpr char DRIVE[] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";

// The uniqueId is just the text published at creation. Sections and filters know the device by its
// key path instead, so key "c" below the root is "root,c" even when uniqueId is "C".
DevicePtr typed(const char* key, const char* type, const DevicePtr& parent, const char* uniqueId = "")
{
    return ReportTest::device(key, {{"ATTR_NAME_TYPE", type}, {"ATTR_NAME_UNIQUE_ID", uniqueId}}, parent);
}

// The bay is what the section order of drives is checked against, and the interface decides
// whether the wear report keeps the drive. The key doubles as the published unique identifier.
DevicePtr drive(const char* key, const char* bay, const DevicePtr& parent, const char* interface = "ATTR_VALUE_INTERFACE_SAS")
{
    return ReportTest::device(key,
                              {{"ATTR_NAME_TYPE", DRIVE},
                               {"ATTR_NAME_UNIQUE_ID", key},
                               {"ATTR_NAME_PORT", "1I"},
                               {"ATTR_NAME_BOX", "1"},
                               {"ATTR_NAME_BAY", bay},
                               {"ATTR_NAME_INTERFACE", interface}},
                              parent);
}

// Two controllers, a storage system with its own controller, a non-array controller and a
// host bus adapter below the root.
struct CountingTree {
    // Members are initialised in declaration order, so the diagnostic root has to come first: the
    // devices below are attached to it or to one another. It is also destroyed last, which keeps
    // the saved root replaced until the devices are released.
    DiagnosticRoot diagnostic;
    DevicePtr first = typed("c", CONTROLLER, diagnostic.root, "AC1");
    DevicePtr firstArray = typed("a1", "ATTR_VALUE_TYPE_ARRAY", first);
    DevicePtr firstDrive = drive("d1", "1", first);
    DevicePtr second = typed("cc", CONTROLLER, diagnostic.root, "AC20");
    DevicePtr secondDrive = drive("d2", "1", second);
    DevicePtr system = typed("s", STORAGE_SYSTEM, diagnostic.root, "SS1");
    DevicePtr systemController = typed("sc", CONTROLLER, system, "SSC");
    DevicePtr plain = typed("n", "ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER", diagnostic.root, "NV");
    DevicePtr adapter = typed("h", "ATTR_VALUE_TYPE_HBA", diagnostic.root, "H");
    DevicePtr untyped = ReportTest::device("u", {}, diagnostic.root);
};

TEST(ReportWalk, CountsTheDiagnosableDevicesThatTheFilterCovers)
{
    struct Case {
        const char* filter;
        int expected;
    };
    // The 8 are the first controller with its array and drive (3), the second with its drive (2),
    // the storage system with its controller (2) and the non-array controller (1). A filter
    // matches when it contains a top-level device's identifier as text: "root,cc" does not occur
    // in "root,c,", so that filter leaves the second controller out and gives 3 + 1.
    const Case cases[] = {
        {"", 8},            // every diagnosable device; the root, the adapter and the untyped device add nothing
        {"root,cc,", 6},    // "root,c" is part of "root,cc": both controllers, and the non-array controller
        {"root,c,", 4},     // the first controller's subtree and the non-array controller below the root
        {"root,s,", 3},     // the storage system with its controller, and the non-array controller
        {"nothing,", 1},    // only the non-array controller, which no filter hides
    };
    CountingTree tree;
    CYORGen generator("", "");
    for (const Case& item : cases) {
        EXPECT_EQ(CYORGen::CountDiagnosableDevices(&generator, tree.diagnostic.root, Common::string(item.filter)),
                  item.expected)
            << "filter \"" << item.filter << "\"";
    }
}

TEST(ReportWalk, AnArrayControllerBelowAStorageSystemIsNoTopLevelController)
{
    CountingTree tree;
    EXPECT_TRUE(QVYUDCOMMON::isTopLevelController(*tree.first));
    EXPECT_FALSE(QVYUDCOMMON::isTopLevelController(*tree.systemController));
    // A failed array controller counts as top-level even in the place where a working one does
    // not, below the storage system.
    const DevicePtr failed = typed("f", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", tree.system);
    EXPECT_TRUE(QVYUDCOMMON::isTopLevelController(*failed));
}

TEST(ReportWalk, ConstructingASecondGeneratorKeepsTheTypeSets)
{
    CYORGen first("", "");
    CYORGen second("", "");
    // The sets are static members shared by both generators, so the sizes are read after two
    // constructions. Adding a type to one of the sets means changing its number here.
    EXPECT_EQ(CYORGen::sm_DiagnosableDeviceTypes.size(), 13u);
    EXPECT_EQ(CYORGen::sm_SSDDiagnosableDeviceTypes.size(), 5u);
    EXPECT_EQ(CYORGen::sm_SSDReportIncludedDeviceTypes.size(), 7u);
}

TEST(ReportWalk, ThePredicateSkipsTheDiscoveriesTheReportDoesNotNeed)
{
    CountingTree tree;
    int announced = 0;
    // The callbacks capture nothing, so that they convert to plain function pointers, and reach
    // the local count through this static pointer. It is assigned in a separate statement because
    // a static initialiser runs once; on a repeated run it would still point to the earlier run's
    // local.
    static int* counter = nullptr;
    counter = &announced;
    auto count = [](DevicePtr, void*, const Common::string&) { ++*counter; };
    auto none = [](DevicePtr, void*, const Common::string&) {};
    QVYUDCOMMON::ReportTopLevelControllerPredicate predicate(count, none, none, nullptr, Common::string());
    const char* skipped[] = {"OPERATION_DISCOVER_DISK_EXTENTS", "OPERATION_DISCOVER_MIRROR_GROUPS",
                             "OPERATION_DISCOVER_PARITY_GROUPS", "OPERATION_DISCOVER_PHYS"};
    for (const char* operation : skipped) {
        EXPECT_FALSE(predicate.ShouldPerformDiscovery(tree.firstDrive, Common::string(operation))) << operation;
    }
    // Other discoveries on the same drive go ahead, and the count of 0 below shows that they
    // announce no controller.
    EXPECT_TRUE(predicate.ShouldPerformDiscovery(tree.firstDrive, Common::string("OPERATION_DISCOVER_CAGES")));
    EXPECT_EQ(announced, 0);
    // Discovering the storage enclosures of a top-level controller is the moment at which it is
    // announced. The controller in the storage system may run the same discovery but leaves the
    // count at 1.
    EXPECT_TRUE(predicate.ShouldPerformDiscovery(tree.first, Common::string("OPERATION_DISCOVER_STORAGE_ENCLOSURES")));
    EXPECT_TRUE(predicate.ShouldPerformDiscovery(tree.systemController, Common::string("OPERATION_DISCOVER_STORAGE_ENCLOSURES")));
    EXPECT_EQ(announced, 1) << "a controller in a storage system does not announce itself";
    EXPECT_TRUE(predicate.DeferOperations());
}

TEST(ReportWalk, TheRediscoveryCountsTopLevelDevicesWithoutAReporter)
{
    CountingTree tree;
    CYORGen generator("", "");
    // Wires in the generator's own callbacks and passes the generator as their context, so what
    // they find ends up in its counters.
    QVYUDCOMMON::ReportTopLevelControllerPredicate predicate(&CYORGen::DiscoverTopLevelController,
                                                             &CYORGen::ReportTopLevelController, &CYORGen::ReportDevice,
                                                             &generator, Common::string());
    for (const DevicePtr& device : {tree.first, tree.second, tree.system, tree.systemController, tree.firstDrive}) {
        EXPECT_TRUE(predicate.ShouldRecurse(device));
    }
    // The three are first, second and system. The controller inside the storage system and the
    // drive are recursed into as well but do not raise the count, and the device total stays
    // untouched.
    EXPECT_EQ(generator.numTopLevelDevices, 3);
    EXPECT_EQ(generator.numDevicesTotal, 0);
}

// The example of a controller with drives out of order, an array with a logical drive, and an
// adapter whose drive the report does not enter.
struct SectionTree {
    DiagnosticRoot diagnostic;
    DevicePtr controller = typed("c", CONTROLLER, diagnostic.root, "C");
    // Bay 2 is added before bay 1, and the array between them, so that a report in plain tree
    // order would differ from the expected one.
    DevicePtr bay2 = drive("bay2", "2", controller);
    // The failed status is what produces the message that the error tests look for; the other
    // devices of this tree publish no status.
    DevicePtr array = ReportTest::device("a", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}, {"ATTR_NAME_UNIQUE_ID", "A"},
                                               {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
                                         controller);
    DevicePtr logical = typed("l", "ATTR_VALUE_TYPE_LOGICAL_DRIVE", array, "L");
    DevicePtr bay1 = drive("bay1", "1", controller);
    DevicePtr adapter = typed("h", "ATTR_VALUE_TYPE_HBA", diagnostic.root, "H");
    DevicePtr adapterDrive = drive("hd", "1", adapter);

    SectionTree()
    {
        giveDiagnosticRead(controller, {structure("CONTROLLER_STATUS")});
        giveConfigurationRead(controller, {structure("CONFIGURATION_AREA")});
        // The adapter's drive gets a read too. Its absence from the report therefore shows that
        // the walk did not enter the adapter, not that the drive had nothing to report.
        for (const DevicePtr& device : {bay2, array, logical, bay1, adapterDrive}) {
            giveDiagnosticRead(device);
        }
    }
};

TEST(ReportSections, NestTheSectionsWithArraysFirstAndDrivesInBayOrder)
{
    SectionTree tree;
    CYORGen generator("", "");
    generator.readConfigurationData = true;
    const PropertyPtr root = newNode("YORReport");
    generator.ReportDeviceSection(tree.diagnostic.root, root, 4);
    ASSERT_EQ(childrenOf(root), Strings{"Device:root,c"});
    const PropertyPtr controller = childAt(root, 0);
    // The error group comes first, then the structures of the two reads, then the child devices.
    // The array is placed ahead of the drives although bay 2 was added before it, and bay 1 ahead
    // of bay 2.
    EXPECT_EQ(childrenOf(controller), (Strings{"Errors", "MetaStructure:Controller Status", "MetaStructure:Configuration Area",
                                               "Device:root,c,a", "Device:root,c,bay1", "Device:root,c,bay2"}));
    EXPECT_EQ(controller->GetMetaData(Common::string("deviceType")), "ArrayController");
    EXPECT_EQ(childrenOf(childAt(controller, 3)), (Strings{"Errors", "Device:root,c,a,l"}));
}

TEST(ReportSections, EveryAncestorSectionListsADescendantsMessage)
{
    SectionTree tree;
    CYORGen generator("", "");
    const PropertyPtr root = newNode("YORReport");
    generator.ReportDeviceSection(tree.diagnostic.root, root, 4);
    const PropertyPtr controller = childAt(root, 0);
    const PropertyPtr controllerErrors = childAt(controller, 0);
    // The array is at position 2 here because the configuration switch is off: the error group is
    // 0 and the controller status is 1. With the configuration structure in between it would be at
    // 3.
    const PropertyPtr array = childAt(controller, 2);
    // childAt answers a null pointer past the end, so the test has to stop here before the array
    // is used.
    ASSERT_TRUE(array);
    const PropertyPtr arrayErrors = childAt(array, 0);
    // Both groups hold the message under the array's identifier, so a reader of the controller's
    // section can still tell which device it came from.
    for (const PropertyPtr& errors : {controllerErrors, arrayErrors}) {
        ASSERT_EQ(childrenOf(errors), Strings{"Message:root,c,a"});
        EXPECT_EQ(childAt(errors, 0)->GetMetaData(Common::string("message")), "Array Status: The array has failed");
    }
    EXPECT_EQ(childrenOf(childAt(array, 1)), Strings{"Errors"}) << "an empty group is still present";
}

TEST(ReportSections, WithoutTheConfigurationSwitchTheConfigurationIsNotRead)
{
    SectionTree tree;
    CYORGen generator("", "");
    const PropertyPtr root = newNode("YORReport");
    // Starts at the controller instead of the root; the section still hangs directly below the
    // given node. The controller does have a configuration read, so only the switch keeps its
    // structure out.
    generator.ReportDeviceSection(tree.controller, root, 4);
    EXPECT_EQ(childrenOf(childAt(root, 0)),
              (Strings{"Errors", "MetaStructure:Controller Status", "Device:root,c,a", "Device:root,c,bay1", "Device:root,c,bay2"}));
}

TEST(ReportSections, TheWearReportKeepsControllersSolidStateDrivesAndCages)
{
    DiagnosticRoot diagnostic;
    const DevicePtr controller = typed("c", CONTROLLER, diagnostic.root, "C");
    const DevicePtr array = typed("a", "ATTR_VALUE_TYPE_ARRAY", controller, "A");
    const DevicePtr cage = typed("cage", "ATTR_VALUE_TYPE_DRIVE_CAGE", controller, "CAGE");
    const DevicePtr spinning = drive("spinning", "1", cage);
    const DevicePtr solid = drive("solid", "2", cage, "ATTR_VALUE_INTERFACE_SAS_SSD");
    const DevicePtr solidInArray = drive("solidInArray", "3", array, "ATTR_VALUE_INTERFACE_SATA_SSD");
    // All six devices get a read, so whatever is missing from the result was left out by the
    // choice of report and not for lack of data.
    for (const DevicePtr& device : {controller, array, cage, spinning, solid, solidInArray}) {
        giveDiagnosticRead(device);
    }
    CYORGen generator("", "");
    const PropertyPtr root = newNode("VantisSSDWearGaugeReport");
    generator.ReportDeviceSection(diagnostic.root, root, 5);
    const PropertyPtr section = childAt(root, 0);
    // The array gets no section of its own, and its solid state drive moves up into the
    // controller's section. It keeps its full identifier, root,c,a,solidInArray, so the array can
    // still be seen in it.
    ASSERT_EQ(childrenOf(section), (Strings{"Errors", "Device:root,c,a,solidInArray", "Device:root,c,cage"}));
    // The list holds neither an error group nor the SAS drive of bay 1, just the solid state drive
    // of bay 2.
    EXPECT_EQ(childrenOf(childAt(section, 2)), Strings{"Device:root,c,cage,solid"}) << "a cage is an identity-only section";
    EXPECT_EQ(childAt(section, 2)->GetMetaData(Common::string("deviceType")), "DriveCage");
}

TEST(ReportSections, AFailedControllerWithoutItsReadGetsAnIdentityAndErrors)
{
    DiagnosticRoot diagnostic;
    const DevicePtr failed = typed("f", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", diagnostic.root, "F");
    CYORGen generator("", "");
    const PropertyPtr root = newNode("YORReport");
    generator.ReportDeviceSection(diagnostic.root, root, 4);
    ASSERT_EQ(childrenOf(root), Strings{"Device:root,f"});
    // The failed controller appears under the same device type as a working one, although it has
    // no diagnostic read to take data from.
    EXPECT_EQ(childAt(root, 0)->GetMetaData(Common::string("deviceType")), "ArrayController");
    EXPECT_EQ(childrenOf(childAt(root, 0)), Strings{"Errors"});
}

TEST(ReportSections, ADiagnosableDeviceWithoutItsReadGivesItsChildrenToItsParent)
{
    DiagnosticRoot diagnostic;
    const DevicePtr controller = typed("c", CONTROLLER, diagnostic.root, "C");
    // Only the drive gets a read. The controller then makes no section, unlike the failed
    // controller of the test before, and the drive's section is attached to the node that the
    // controller's would have gone to.
    giveDiagnosticRead(drive("d", "1", controller));
    CYORGen generator("", "");
    const PropertyPtr root = newNode("YORReport");
    generator.ReportDeviceSection(diagnostic.root, root, 4);
    EXPECT_EQ(childrenOf(root), Strings{"Device:root,c,d"});
}

// A reporter that answers stop from a given publication on.
class StoppingReporter : public QVYUDCOMMON::YORStateReporter {
public:
    explicit StoppingReporter(int goOnFor) : m_goOnFor(goOnFor) {}
    bool UpdateProgress(int, int, int, const std::string&, int, int, const std::string&) override
    {
        // The call is counted before the comparison: with a limit of 1 the first answers true (1
        // <= 1) and the second false (2 <= 1). Calls after the stop are still counted, and a limit
        // of 0 stops at the first.
        return ++publications <= m_goOnFor;
    }
    int publications = 0;

private:
    int m_goOnFor;
};

TEST(ReportSections, ACancelledJobAddsNoFurtherSections)
{
    SectionTree tree;
    CYORGen generator("", "");
    // One go-ahead covers the publication before the controller; the next one, before its read,
    // gets the stop.
    StoppingReporter reporter(1);
    generator.reporter = &reporter;
    const PropertyPtr root = newNode("YORReport");
    generator.ReportDeviceSection(tree.diagnostic.root, root, 4);
    EXPECT_TRUE(childrenOf(root).empty()) << "the stop came before the controller's section was attached";
    // A stop ends the building of sections but not the publishing: three of the four calls come at
    // or after the first refusal. A change in where progress is published changes this number.
    EXPECT_EQ(reporter.publications, 4) << "before the controller, before its read, its final report, and the adapter's";
}

TEST(ReportRecords, TheDispatchKeepsTheSurfaceStatusOnlyBelowAnArrayController)
{
    CYORGen generator("", "");
    const PropertyPtr controller = newNode();
    // The dispatch learns what it is below from this metadata of the parent node, so it has to be
    // set before a structure is reported.
    controller->SetMetaData(Common::string("deviceType"), Common::string("ArrayController"));
    const PropertyPtr other = newNode();
    other->SetMetaData(Common::string("deviceType"), Common::string("StorageSystem"));
    // Four calls, three kept: the controller takes the plain structure and the other node refuses
    // it. The other node does take the one with an error record inside, and the one whose name is
    // not an exact match.
    generator.ReportStructure(structure("SURFACE_STATUS"), controller);
    generator.ReportStructure(structure("SURFACE_STATUS"), other);
    generator.ReportStructure(structure("SURFACE_STATUS", {record("ATTR_NAME_ERROR")}), other);
    generator.ReportStructure(structure("Surface_Status"), other);
    EXPECT_EQ(childrenOf(controller).size(), 1u);
    EXPECT_EQ(childrenOf(other).size(), 2u) << "a failed read, and a name that differs in case";
}

TEST(ReportRecords, AnErrorRecordIsCritical)
{
    CYORGen generator("", "");
    struct Case {
        const char* what;
        RecordPtr error;
    };
    // The second record carries an OK status to show that an error stays critical whatever status
    // it publishes itself.
    const Case cases[] = {
        {"without fields", record("ATTR_NAME_ERROR")},
        {"with a status of its own", record("ATTR_NAME_ERROR", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}})},
    };
    for (const Case& item : cases) {
        const PropertyPtr node = generator.BuildRecordNode(item.error, false);
        EXPECT_EQ(node->GetName(), "MetaProperty") << item.what;
        EXPECT_EQ(node->GetMetaData(Common::string("statusLevel")), "Critical") << item.what;
    }
}

TEST(ReportRecords, TheTypeFieldIsTheDeviceTypeOnlyInDeviceMode)
{
    CYORGen generator("", "");
    const RecordPtr data = record("ATTR_NAME_MEMBER", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"},
                                                       {"ATTR_NAME_OFFSET", "4"},
                                                       {"ATTR_NAME_ASSOCIATION", "x"}});
    // The same record is converted in both modes, so the flag alone decides whether its type lands
    // under "deviceType" or "type". The two keys exclude each other.
    const PropertyPtr device = generator.BuildRecordNode(data, true);
    const PropertyPtr plain = generator.BuildRecordNode(data, false);
    EXPECT_FALSE(device->GetMetaData(Common::string("deviceType")).empty());
    EXPECT_TRUE(device->GetMetaData(Common::string("type")).empty());
    EXPECT_TRUE(plain->GetMetaData(Common::string("deviceType")).empty());
    EXPECT_FALSE(plain->GetMetaData(Common::string("type")).empty());
    // Counts the key itself, because GetMetaData would return an empty text both for an absent
    // entry and for an empty one.
    EXPECT_EQ(plain->MetaData().count(Common::string("ATTR_NAME_OFFSET")), 0u);
    EXPECT_EQ(plain->MetaData().count(Common::string("ATTR_NAME_ASSOCIATION")), 0u);
}

TEST(ReportRecords, ARawBufferDumpIsCompacted)
{
    struct Case {
        const char* value;
        const char* expected;
    };
    // Compaction drops the "0x" of each group but depends on the length of the text: nine
    // characters or fewer stay as they are, while the 13 of "0x12 0x34 0x5" become "12 34 5".
    const Case cases[] = {
        {"0x12 0x34 0x56", "12 34 56"},
        {"0x12 0x34", "0x12 0x34"},   // nine bytes keep their prefixes
        {"0x12 0x3", "0x12 0x3"},
        {"0x12 0x34 0x5", "12 34 5"}, // a short last group is read only inside the text
    };
    CYORGen generator("", "");
    for (const Case& item : cases) {
        const PropertyPtr parent = newNode();
        generator.ReportStructure(member("bBuffer", item.value), parent);
        ASSERT_EQ(childrenOf(parent).size(), 1u);
        EXPECT_EQ(childAt(parent, 0)->GetMetaData(Common::string("value")), item.expected) << item.value;
    }
}

TEST(ReportRecords, ADriveErrorLogShowsItsEntriesOldestFirst)
{
    struct Case {
        const char* errorsLogged;
        const char* entryCount;
        Strings expected;
    };
    // The log is a ring whose oldest entry sits at errors logged modulo entry count once it has
    // wrapped. 0x17 is 23 and 0x0a is 10, so 23 % 10 = 3 and the list starts at e3; 0x14 is 20,
    // which gives 0 and starts at e0. With 3 errors the ring is not full and just the first three
    // slots are shown. An entry count of 0 must give an empty list without dividing by it.
    const Case cases[] = {
        {"0x00000003", "0x000a", {"e0", "e1", "e2"}},
        {"0x00000017", "0x000a", {"e3", "e4", "e5", "e6", "e7", "e8", "e9", "e0", "e1", "e2"}},
        {"0x00000014", "0x000a", {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"}},
        {"0x00000000", "0x0000", {}},
    };
    CYORGen generator("", "");
    for (const Case& item : cases) {
        const RecordPtr entries = record("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "PhysicalDriveErrorLogEntries"}});
        // All ten slots are published in every case, so the unused ones have to be dropped by the
        // conversion.
        for (int slot = 0; slot < 10; ++slot) {
            const std::string name = "e" + std::to_string(slot);
            entries->PublishAttributeComposite(record("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {{"ATTR_NAME_VALUE", name.c_str()}}));
        }
        const RecordPtr log = structure("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG",
                                        {member("dwErrorsLogged", item.errorsLogged), member("wEntryCount", item.entryCount), entries});
        const PropertyPtr parent = newNode();
        generator.ReportStructure(log, parent);
        // The entries are the third child of the log's node, after the two counters, as they were
        // published.
        const PropertyPtr entriesNode = childAt(childAt(parent, 0), 2);
        Strings shown;
        for (auto entry = entriesNode->BeginChild(); entry != entriesNode->EndChild(); ++entry) {
            shown.push_back((*entry)->GetMetaData(Common::string("value")).c_str());
        }
        EXPECT_EQ(shown, item.expected) << item.errorsLogged << " of " << item.entryCount;
    }
}

TEST(ReportRecords, ASenseQualifierFollowsItsSenseCode)
{
    struct Case {
        Strings input;
        Strings expected;
    };
    // The qualifier moves only when the sense code comes directly after it. With another member
    // next, or as the last member, it stays in place, and a pair already in order is not swapped
    // back.
    const Case cases[] = {
        {{"bQualifier", "bSenseCode", "bOther"}, {"bSenseCode", "bQualifier", "bOther"}},
        {{"bQualifier", "bOther"}, {"bQualifier", "bOther"}},
        {{"bOther", "bQualifier"}, {"bOther", "bQualifier"}},
        {{"bSenseCode", "bQualifier"}, {"bSenseCode", "bQualifier"}},
    };
    CYORGen generator("", "");
    for (const Case& item : cases) {
        const RecordPtr entry = structure("ENTRY");
        for (const std::string& name : item.input) {
            entry->PublishAttributeComposite(record("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", name.c_str()}}));
        }
        // An index record among the members must not become a child; it is missing from the
        // expected names for that reason.
        entry->PublishAttributeComposite(record("ATTR_NAME_INDEX", {{"ATTR_NAME_NAME", "skipped"}}));
        const PropertyPtr parent = newNode();
        generator.ReportStructure(entry, parent);
        Strings shown;
        for (const std::string& child : childrenOf(childAt(parent, 0))) {
            // Keeps the part after the colon, which is the id. For a child without an id find
            // gives npos, and npos + 1 wraps to 0, so the whole name is kept.
            shown.push_back(child.substr(child.find(':') + 1));
        }
        Strings expected;
        for (const std::string& name : item.expected) {
            // The expected names go through the presenter as well, which leaves the test to check
            // the order and not the wording of the display texts.
            expected.push_back(QVYUDCOMMON::CYORPresenter::GetDisplayValue(Common::string("ATTR_NAME_NAME"),
                                                                           Common::string(std::string_view(name)),
                                                                           Common::string("ATTR_NAME_MEMBER"))
                                   .c_str());
        }
        EXPECT_EQ(shown, expected) << item.input.front() << ", " << item.input.back();
    }
}

TEST(ReportRecords, APortElementShowsItsIndex)
{
    struct Case {
        const char* offset;
        const char* size;
        const char* index;
    };
    // The index is offset divided by size: 48 / 16 = 3, and 5 / 2 is cut to 2. A size of 0 cannot
    // divide, and 2147483648 is one more than a signed 32-bit integer holds; in both cases the
    // offset itself is shown. An empty offset counts as 0.
    const Case cases[] = {{"48", "16", "3"}, {"5", "2", "2"}, {"7", "0", "7"}, {"9", "2147483648", "9"}, {"", "4", "0"}};
    CYORGen generator("", "");
    for (const Case& item : cases) {
        // The index record inside the instance has no value, so the number shown can come only
        // from offset and size. The nested structure is there to show that it adds no child to the
        // element.
        const RecordPtr ports = record("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "internalPortInfo"}},
                                       {record("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE",
                                               {{"ATTR_NAME_OFFSET", item.offset}, {"ATTR_NAME_SIZE", item.size}},
                                               {record("ATTR_NAME_INDEX"), structure("SURFACE_STATUS")})});
        const PropertyPtr parent = newNode();
        generator.ReportStructure(ports, parent);
        const PropertyPtr element = childAt(childAt(parent, 0), 0);
        ASSERT_EQ(childrenOf(element).size(), 1u) << "the index node only";
        EXPECT_EQ(childAt(element, 0)->GetMetaData(Common::string("value")), item.index) << item.offset << "/" << item.size;
    }
}

TEST(ReportRecords, InstancesOfAnIndexedFlagMemberRepeatTheIndexAndDevice)
{
    DiagnosticRoot diagnostic;
    CYORGen generator("", "");
    // The three bit positions below the one index become three instances. Two of them have no
    // status, which brings in the default, and the last has its own.
    const RecordPtr index = record("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", "4"}},
                                   {record("ATTR_NAME_BIT_POSITION"), record("ATTR_NAME_BIT_POSITION"),
                                    record("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}})});
    const PropertyPtr parent = newNode();
    generator.ReportStructure(member("wDriveFlags", "0x0001", {index}), parent);
    const PropertyPtr structureNode = childAt(parent, 0);
    EXPECT_EQ(structureNode->GetName(), "MetaPropertyStructure");
    ASSERT_EQ(childrenOf(structureNode).size(), 3u);
    for (std::size_t position = 0; position < 3; ++position) {
        const PropertyPtr instance = childAt(structureNode, position);
        EXPECT_EQ(childrenOf(instance), (Strings{"MetaProperty:Index", "MetaProperty:Device", "MetaProperty:Status"}));
        // The index record names no associated device, so the text is "None"; the size of 4 equals
        // its length.
        EXPECT_EQ(childAt(instance, 1)->GetMetaData(Common::string("value")), "None");
        EXPECT_EQ(childAt(instance, 1)->GetMetaData(Common::string("size")), "4");
    }
    EXPECT_EQ(childAt(childAt(structureNode, 0), 2)->GetMetaData(Common::string("size")), "13") << "the default status";
}

TEST(ReportRecords, TheAssociatedDeviceIsNeverTheRoot)
{
    DiagnosticRoot diagnostic;
    typed("c", CONTROLLER, diagnostic.root, "C");
    QVYUDCOMMON::FieldMap criteria;
    // The search has to use the key path: the identifier "C" passed at creation is not what the
    // device answers, as the check on the found device shows.
    criteria[Common::string("ATTR_NAME_UNIQUE_ID")] = Core::AttributeValue(Common::string("root,c"));
    QVYUDCOMMON::FieldMap fields;
    fields[Common::string("ATTR_NAME_ASSOCIATION")] = Core::AttributeValue(criteria);
    const RecordPtr named(new Core::AttributeComposite(Common::string("ATTR_NAME_INDEX"), Core::AttributeValue(fields)));
    ASSERT_TRUE(CYORGen::FindAssociatedDevice(named));
    EXPECT_EQ(CYORGen::FindAssociatedDevice(named)->GetValueFor("ATTR_NAME_UNIQUE_ID"), "root,c");
    // Criteria without entries rule nothing out, so the search already matches at the root, and
    // that match is reported as no device. A record with no association field gives the same
    // result.
    fields[Common::string("ATTR_NAME_ASSOCIATION")] = Core::AttributeValue(QVYUDCOMMON::FieldMap());
    const RecordPtr empty(new Core::AttributeComposite(Common::string("ATTR_NAME_INDEX"), Core::AttributeValue(fields)));
    EXPECT_FALSE(CYORGen::FindAssociatedDevice(empty)) << "empty criteria stop at the root";
    EXPECT_FALSE(CYORGen::FindAssociatedDevice(record("ATTR_NAME_INDEX")));
}

// The document tests run the device model's re-enumeration over test devices, which it
// rediscovers as empty: they check the document around the sections.
TEST(ReportDocument, TheHeaderComesFirstAndTheXmlHasItsDeclaration)
{
    SectionTree tree;
    CYORGen generator("ZAM-CLI Version", "9.1.0.0");
    const std::string xml = generator.BuildReport(2, nullptr, false, true, "");
    // rfind with position 0 can match only at the start of the text, which makes this a test for
    // the prefix.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<YORReport", 0), 0u) << xml.substr(0, 80);
    // An unnamed call hands back the tree that BuildReport has just made, so the nodes can be
    // examined next to the rendered text.
    const PropertyPtr root = QVYUDCOMMON::PropertyFactory::GetRoot(Common::string());
    const Strings header = childrenOf(root);
    // The range of three below would run past the end of a shorter list, so the test has to stop
    // here first.
    ASSERT_GE(header.size(), 3u);
    EXPECT_EQ(Strings(header.begin(), header.begin() + 3),
              (Strings{"MetaProperty:ZAM-CLI Version", "MetaProperty:Diagnostic Module Version", "MetaProperty:Time Generated"}));
    EXPECT_EQ(childAt(root, 0)->GetMetaData(Common::string("value")), "9.1.0.0");
    // The third argument true renders the existing tree again. That is why the whole text can be
    // compared: a new build would write a new generation time.
    EXPECT_EQ(generator.BuildReport(7, nullptr, true, true, ""), xml) << "an unknown kind renders as XML";
    EXPECT_EQ(generator.BuildReport(4, nullptr, true, true, "").rfind("<?xml", 0), std::string::npos);
}

TEST(ReportDocument, EmptyVersionTextsStillGiveTheFirstMember)
{
    DiagnosticRoot diagnostic;
    CYORGen generator("", "");
    generator.BuildReport(4, nullptr, false, true, "");
    const PropertyPtr first = childAt(QVYUDCOMMON::PropertyFactory::GetRoot(Common::string()), 0);
    EXPECT_EQ(first->GetName(), "MetaProperty");
    // The entry keeps both of its metadata keys although the two texts given to the generator are
    // empty.
    EXPECT_EQ(first->MetaData().size(), 2u);
}

TEST(ReportDocument, ALaterRenderingReusesTheTree)
{
    SectionTree tree;
    CYORGen generator("", "");
    generator.BuildReport(5, nullptr, false, true, "");
    // Holding this pointer keeps the old root alive, so a later tree cannot be allocated at its
    // address and the last comparison is meaningful.
    const PropertyPtr built = QVYUDCOMMON::PropertyFactory::GetRoot(Common::string());
    EXPECT_EQ(built->GetName(), "VantisSSDWearGaugeReport");
    // The limit of 100 is far above the two publications expected, so this reporter does not stop
    // the job.
    StoppingReporter reporter(100);
    generator.BuildReport(6, &reporter, true, true, "");
    EXPECT_EQ(QVYUDCOMMON::PropertyFactory::GetRoot(Common::string()).get(), built.get());
    EXPECT_EQ(reporter.publications, 2);
    // Reusing the tree walks no devices, yet the progress has to end as complete, with processed
    // equal to total.
    EXPECT_EQ(generator.numDevicesProcessed, generator.numDevicesTotal);
    generator.BuildReport(2, nullptr, false, true, "");
    EXPECT_NE(QVYUDCOMMON::PropertyFactory::GetRoot(Common::string()).get(), built.get()) << "a build starts a new tree";
}

TEST(ReportDocument, AFilterReenumeratesOnlyItsTopLevelDevices)
{
    DiagnosticRoot diagnostic;
    const DevicePtr chosen = typed("a", CONTROLLER, diagnostic.root);
    const DevicePtr chosenDrive = drive("ad", "1", chosen);
    const DevicePtr other = typed("b", CONTROLLER, diagnostic.root);
    const DevicePtr otherDrive = drive("bd", "1", other);
    CYORGen generator("", "");
    // The filter names the first controller by its key path. The drives' own pointers keep the
    // devices alive, so their state can be read after the rediscovery has dropped them from the
    // tree.
    generator.BuildReport(4, nullptr, false, true, "root,a,");
    EXPECT_TRUE(testDevice(chosenDrive).Deleted()) << "rediscovered, and not found again by the test device";
    EXPECT_FALSE(testDevice(otherDrive).Deleted());
}

TEST(ReportDocument, AStoppedJobStillGetsItsHeaderAndTheFinalPublication)
{
    SectionTree tree;
    CYORGen generator("", "");
    // A limit of 0 refuses from the very first publication, before any section can be made.
    StoppingReporter reporter(0);
    generator.BuildReport(4, &reporter, false, true, "");
    // Exactly three children means the header entries alone, without a device section.
    EXPECT_EQ(childrenOf(QVYUDCOMMON::PropertyFactory::GetRoot(Common::string())).size(), 3u);
    // A lower bound is enough: the point is that publishing goes on to the end after the refusal,
    // not how many steps it takes.
    EXPECT_GE(reporter.publications, 3);
}

} // namespace
