/*
 * Asks the re-enumeration predicates directly, without running a re-enumeration, and compares
 * their answers with tables. Device builds a typed device for each row, and the row tells whether
 * discovery, reading, recursion, pruning or publishing is allowed for it.
 * ApplicationReenumeratePredicate and LogicalReenumeratePredicate2 are judged by the device asked
 * about, while TopLevelReenumeratePredicate also depends on the device it was constructed with.
 * Further tests pass empty pointers, which the predicates must answer and not dereference.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelTrees.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "interface/StorageModNames.h"

namespace {

using namespace CoreTest;
namespace Storage = Interface::StorageMod;
namespace LD = Interface::StorageMod::LogicalDrive;

constexpr char CONTROLLER[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
constexpr char STORAGE_SYSTEM[] = "ATTR_VALUE_TYPE_STORAGE_SYSTEM";
constexpr char ENCLOSURE[] = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
constexpr char ARRAY[] = "ATTR_VALUE_TYPE_ARRAY";
constexpr char LOGICAL_DRIVE[] = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr char PHYSICAL_DRIVE[] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr char ROOT[] = "ATTR_VALUE_TYPE_MOD_ROOT";
constexpr char NO_TYPE[] = "";

// A device of the type, and a logical drive of the RAID level when one is given.
Node Device(const char* type, const char* raid = nullptr)
{
    // Without a level the attribute is left out altogether, which is how the rows with a null
    // level test a logical drive of unknown RAID level.
    Node device = MakeTyped("device", type);
    if (raid) {
        Publish(*device, LD::ATTR_NAME_RAID, raid);
    }
    return device;
}

// One question put to three predicates. The device is described by type and optional RAID level; a
// null level means that the attribute is absent.
struct DiscoveryCase {
    const char* type;
    const char* raid;
    const char* operation;
    bool application;         // ApplicationReenumeratePredicate, SEP discovery allowed
    bool applicationNoSEP;    // ApplicationReenumeratePredicate, SEP discovery disabled
    bool logical;             // LogicalReenumeratePredicate2
};

// For logical drives the RAID level decides: mirror groups are looked for on levels 1, 1ADM, 10
// and 10ADM, parity groups on 50 and 60, and the other combinations listed are refused. The
// lower-case level shows that letter case counts. A missing level refuses both group discoveries
// but not the one for disk extents. The logical predicate depends on type and operation together:
// it refuses SEP discovery on a storage system, yet allows it on an array.
const DiscoveryCase DISCOVERY_CASES[] = {
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_1", "OPERATION_DISCOVER_MIRROR_GROUPS", true, true, true},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_1ADM", "OPERATION_DISCOVER_MIRROR_GROUPS", true, true, true},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_10", "OPERATION_DISCOVER_MIRROR_GROUPS", true, true, true},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_10ADM", "OPERATION_DISCOVER_MIRROR_GROUPS", true, true, true},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_1", "OPERATION_DISCOVER_PARITY_GROUPS", false, false, false},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_50", "OPERATION_DISCOVER_MIRROR_GROUPS", false, false, false},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_50", "OPERATION_DISCOVER_PARITY_GROUPS", true, true, true},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_60", "OPERATION_DISCOVER_PARITY_GROUPS", true, true, true},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_5", "OPERATION_DISCOVER_MIRROR_GROUPS", false, false, false},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_5", "OPERATION_DISCOVER_PARITY_GROUPS", false, false, false},
    {LOGICAL_DRIVE, "ATTR_VALUE_RAID_0", "OPERATION_DISCOVER_MIRROR_GROUPS", false, false, false},
    {LOGICAL_DRIVE, "attr_value_raid_1", "OPERATION_DISCOVER_MIRROR_GROUPS", false, false, false},
    {LOGICAL_DRIVE, nullptr, "OPERATION_DISCOVER_MIRROR_GROUPS", false, false, false},
    {LOGICAL_DRIVE, nullptr, "OPERATION_DISCOVER_PARITY_GROUPS", false, false, false},
    {LOGICAL_DRIVE, nullptr, "OPERATION_DISCOVER_DISK_EXTENTS", true, true, true},
    {CONTROLLER, nullptr, "OPERATION_DISCOVER_SEPS", false, false, false},
    {CONTROLLER, nullptr, "OPERATION_DISCOVER_EXPANDERS", false, false, false},
    {CONTROLLER, nullptr, "OPERATION_DISCOVER_ARRAYS", true, true, true},
    {CONTROLLER, nullptr, "OPERATION_DISCOVER_PHYSICAL_DRIVES", true, true, false},
    {CONTROLLER, nullptr, "OPERATION_DISCOVER_INITIATORS", true, true, true},
    {STORAGE_SYSTEM, nullptr, "OPERATION_DISCOVER_ARRAYS", true, true, true},
    {STORAGE_SYSTEM, nullptr, "OPERATION_DISCOVER_INITIATORS", true, true, true},
    {STORAGE_SYSTEM, nullptr, "OPERATION_DISCOVER_SEPS", true, true, false},
    {STORAGE_SYSTEM, nullptr, "OPERATION_DISCOVER_ARRAY_CONTROLLERS", true, true, false},
    {ENCLOSURE, nullptr, "OPERATION_DISCOVER_SEPS", true, false, false},
    {ENCLOSURE, nullptr, "OPERATION_DISCOVER_EXPANDERS", false, false, false},
    {ENCLOSURE, nullptr, "OPERATION_DISCOVER_PHYSICAL_DRIVES", true, true, false},
    {ARRAY, nullptr, "OPERATION_DISCOVER_LOGICAL_DRIVES", true, true, true},
    {ARRAY, nullptr, "OPERATION_DISCOVER_SEPS", true, true, true},
    {PHYSICAL_DRIVE, nullptr, "OPERATION_DISCOVER_SEPS", true, true, false},
    {NO_TYPE, nullptr, "OPERATION_DISCOVER_EXPANDERS", true, true, false},
    {ROOT, nullptr, "OPERATION_DISCOVER_ARRAY_CONTROLLERS", true, true, false},
};

TEST(ReenumeratePredicatesTest, DiscoveryAnswers)
{
    // The constructor argument disables SEP discovery when true. In the table this changes one
    // answer only, that for SEPs on an enclosure; a controller is refused them either way, and a
    // storage system, an array and a physical drive are allowed them either way.
    ApplicationReenumeratePredicate application(false);
    ApplicationReenumeratePredicate applicationNoSEP(true);
    LogicalReenumeratePredicate2 logical;
    for (const DiscoveryCase& c : DISCOVERY_CASES) {
        Node device = Device(c.type, c.raid);
        // The level may be null, and a std::string must not be built from a null pointer, hence
        // the dash.
        const std::string what = std::string(c.type) + " " + (c.raid ? c.raid : "-") + " " + c.operation;
        EXPECT_EQ(application.ShouldPerformDiscovery(device, c.operation), c.application) << what;
        EXPECT_EQ(applicationNoSEP.ShouldPerformDiscovery(device, c.operation), c.applicationNoSEP) << what;
        EXPECT_EQ(logical.ShouldPerformDiscovery(device, c.operation), c.logical) << what;
    }
}

// Reading, recursing and publishing write operations share one column because the logical
// predicate answers them alike. Pruning is narrower: controllers and storage systems are walked
// but keep their children, while arrays and logical drives are walked and pruned.
TEST(ReenumeratePredicatesTest, WalkAnswersOfTheLogicalConfiguration)
{
    struct Case {
        const char* type;
        bool logicalDevice;  // read, recurse, publish write operations
        bool prune;
    } cases[] = {
        {CONTROLLER, true, false}, {STORAGE_SYSTEM, true, false}, {ARRAY, true, true},
        {LOGICAL_DRIVE, true, true}, {PHYSICAL_DRIVE, false, false}, {ENCLOSURE, false, false},
        {ROOT, false, false},      {NO_TYPE, false, false},
    };
    ApplicationReenumeratePredicate application(true);
    LogicalReenumeratePredicate2 logical;
    // The write question goes through the base class, so that the declaration found there is the
    // one used. The function is virtual, so an override in the derived class still gives the
    // answer.
    Core::Device::ReenumeratePredicate& logicalBase = logical;
    for (const Case& c : cases) {
        Node device = Device(c.type);
        EXPECT_EQ(logical.ShouldPerformRead(device, "OPERATION_READ_ANY"), c.logicalDevice) << c.type;
        EXPECT_EQ(logical.ShouldRecurse(device), c.logicalDevice) << c.type;
        EXPECT_EQ(logicalBase.ShouldPublishWriteOperation(device, "OPERATION_WRITE_ANY"), c.logicalDevice) << c.type;
        EXPECT_EQ(logical.ShouldPruneChildren(device), c.prune) << c.type;
        // Associations are allowed even for the types that this predicate neither reads nor
        // recurses into.
        EXPECT_TRUE(logical.ShouldPerformAssociation(device, "OPERATION_ASSOCIATION_ANY")) << c.type;

        EXPECT_TRUE(application.ShouldPerformRead(device, "OPERATION_READ_ANY")) << c.type;
        EXPECT_TRUE(application.ShouldRecurse(device)) << c.type;
        EXPECT_TRUE(application.ShouldPublishWriteOperation(device, "OPERATION_WRITE_ANY")) << c.type;
        EXPECT_TRUE(application.ShouldPruneChildren(device)) << c.type;
        EXPECT_TRUE(application.ShouldPerformAssociation(device, "OPERATION_ASSOCIATION_ANY")) << c.type;
    }
    // Deferring is asked without a device, so one check per predicate is enough. The top-level
    // predicate below answers the opposite.
    EXPECT_TRUE(application.DeferOperations());
    EXPECT_TRUE(logical.DeferOperations());
}

TEST(ReenumeratePredicatesTest, AMissingDeviceHasNoType)
{
    ApplicationReenumeratePredicate application(true);
    LogicalReenumeratePredicate2 logical;
    const Common::shared_ptr<Core::Device> none;
    // SEP discovery is disabled here and still allowed, since the restriction needs a device known
    // to be an enclosure. The logical predicate works the other way round and refuses what it
    // cannot recognise.
    EXPECT_TRUE(application.ShouldPerformDiscovery(none, "OPERATION_DISCOVER_SEPS"));
    EXPECT_FALSE(logical.ShouldPerformDiscovery(none, "OPERATION_DISCOVER_ARRAYS"));
    EXPECT_FALSE(logical.ShouldRecurse(none));
}

// Starting from the root, a controller is refused both discoveries asked here and a storage system
// may look for array controllers only, while the other types listed are not restricted. Both
// predicates must give the same discovery answers.
TEST(ReenumeratePredicatesTest, TopLevelDiscoveryFromTheRoot)
{
    struct Case {
        const char* type;
        const char* operation;
        bool answer;
    } cases[] = {
        {CONTROLLER, "OPERATION_DISCOVER_ARRAYS", false},
        {CONTROLLER, "OPERATION_DISCOVER_ARRAY_CONTROLLERS", false},
        {STORAGE_SYSTEM, "OPERATION_DISCOVER_ARRAY_CONTROLLERS", true},
        {STORAGE_SYSTEM, "OPERATION_DISCOVER_ARRAYS", false},
        {ROOT, "OPERATION_DISCOVER_ARRAY_CONTROLLERS", true},
        {"ATTR_VALUE_TYPE_HBA", "OPERATION_DISCOVER_PORTS", true},
        {NO_TYPE, "OPERATION_DISCOVER_ANY", true},
    };
    // The device given to the constructors is the starting point; the ones asked about are
    // separate objects, including the one in the root row.
    Node root = Device(ROOT);
    TopLevelReenumeratePredicate topLevel(root);
    Interface::StorageMod::DefaultReenumeratePredicate reference(root);
    for (const Case& c : cases) {
        Node device = Device(c.type);
        EXPECT_EQ(topLevel.ShouldPerformDiscovery(device, c.operation), c.answer) << c.type << " " << c.operation;
        EXPECT_EQ(reference.ShouldPerformDiscovery(device, c.operation), c.answer) << c.type << " " << c.operation;
        // Associations are where the two predicates part: the top-level one refuses them for each
        // type, the default one allows them.
        EXPECT_FALSE(topLevel.ShouldPerformAssociation(device, "OPERATION_ASSOCIATION_ANY")) << c.type;
        EXPECT_TRUE(reference.ShouldPerformAssociation(device, "OPERATION_ASSOCIATION_ANY")) << c.type;
        EXPECT_TRUE(topLevel.ShouldPerformRead(device, "OPERATION_READ_ANY")) << c.type;
        EXPECT_FALSE(topLevel.DeferOperations());
    }
}

TEST(ReenumeratePredicatesTest, TopLevelFromAnotherDeviceAllowsEveryDiscovery)
{
    Node controller = Device(CONTROLLER);
    TopLevelReenumeratePredicate fromController(controller);
    // The same question is answered with false when the start is the root, so the limits on
    // controllers belong to a start from the root.
    EXPECT_TRUE(fromController.ShouldPerformDiscovery(Device(CONTROLLER), "OPERATION_DISCOVER_ARRAYS"));

    // The braces matter: with parentheses this line would declare a function instead of an object.
    TopLevelReenumeratePredicate withoutReference{Common::shared_ptr<Core::Device>()};
    // With the root as starting device this discovery is allowed; with no starting device it is
    // refused.
    EXPECT_FALSE(withoutReference.ShouldPerformDiscovery(Device(ROOT), "OPERATION_DISCOVER_ARRAY_CONTROLLERS"));
    TopLevelReenumeratePredicate fromRoot(Device(ROOT));
    // The reverse case has a valid start but no device to ask about, and is refused as well.
    EXPECT_FALSE(fromRoot.ShouldPerformDiscovery(Common::shared_ptr<Core::Device>(), "OPERATION_DISCOVER_ANY"));
}

}  // namespace
