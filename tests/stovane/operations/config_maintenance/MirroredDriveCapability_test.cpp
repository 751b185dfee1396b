/*
 * Feeds made-up mirror pair replies to the two capability publishers and compares the classes they
 * publish. PairTree supplies two logical drives over six physical drives, and its stub answers the
 * pair information command separately for each logical drive. publishWith runs a publisher on an
 * empty parent capability and flattens the children into unique ids and cardinalities, which the
 * tests compare with the ids of the tree's own drives. The replies must be set before publishing,
 * and the two logical drives have to agree for anything to be offered.
 */
#include "operations/config_maintenance/MirroredDriveCapability.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// The mirrored-drive classes the split operations offer, from each logical drive's mirror
// drive pair information: two-way pairs, three-way groups, and what stops either.
namespace {

using namespace ReadsTest;
namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;

constexpr std::uint8_t MIRROR_DRIVE_PAIR_INFO = 0x5D;
// Byte position in the reply of the 4-byte length that says how much of the fixed part the
// controller filled.
constexpr std::size_t FIXED_LENGTH_OFFSET = 520;

// Entry i of the paired-drive list per drive index; a missing index stays 0.
using Entries = std::map<std::uint16_t, std::uint16_t>;

// A controller with an array of data drives 0 to 5 (logical drives 0 and 1) and physical
// drives 0 to 5 known by unique id.
struct PairTree : DriveTree {
    // Logical drives 0 and 1 both lie on the one array, so their replies describe the same
    // physical drives and can be set to agree or to conflict.
    PairTree() : DriveTree(true, 32, 128, {})
    {
        mirror = addArray(1, {{0, 1, 2, 3, 4, 5}, {0, 1}});
        for (std::uint16_t number : {0, 1})
            logicalDrives.push_back(addLogicalDrive(number, static_cast<IMHandle>(0x5000 + number), mirror.get()));
        for (std::uint16_t n = 0; n < 6; ++n)
            drives.push_back(addPhysicalDrive(n, static_cast<IMHandle>(0x6000 + n)));
    }

    // Sets the reply for one logical drive. A drive index must stay below 260, because entry 260
    // would start at byte 520 and overwrite the length field.
    void answer(std::uint32_t unit, const Entries& entries, std::uint32_t fixedLength = 1024)
    {
        Bytes reply(1024, 0);
        for (const auto& [drive, value] : entries) {
            // Entries are two bytes each, low byte first: the value 300 (0x012C) for drive 0 puts
            // 0x2C in byte 0 and 0x01 in byte 1.
            reply[2 * drive] = static_cast<std::uint8_t>(value & 0xFF);
            reply[2 * drive + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        // The length is also stored low byte first, so the default 1024 (0x400) becomes 00 04 00
        // 00. It is written after the entries.
        for (std::size_t b = 0; b < 4; ++b)
            reply[FIXED_LENGTH_OFFSET + b] = static_cast<std::uint8_t>(fixedLength >> (8 * b));
        stub.answer(CONTROLLER_HANDLE, MIRROR_DRIVE_PAIR_INFO, reply, unit);
    }

    void answerBoth(const Entries& entries)
    {
        answer(0, entries);
        answer(1, entries);
    }

    std::string idOf(std::size_t drive) const { return drives.at(drive)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str(); }

    // At one bit per drive, 16 bytes cover drives 0 to 127.
    PhysicalDriveMap dataDrives(const std::vector<std::uint32_t>& numbers) const { return PhysicalDriveMap(DriveBits(16, numbers)); }

    // Logical drive 0 comes first, so its reply is the reference that the reply of drive 1 is
    // compared with.
    Operations::DeviceList list() const
    {
        Operations::DeviceList all;
        for (const auto& drive : logicalDrives)
            all.push_back(drive);
        return all;
    }

    ControllerStub stub;
    Common::shared_ptr<Schema::Array> mirror;
    std::vector<Common::shared_ptr<Core::Device>> logicalDrives;
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
};

// Each class as its instances: unique id, with "*" after a default.
using Classes = std::vector<std::vector<std::string>>;

// What a publisher returned and what it left behind, kept apart because a true result can come
// with no classes.
struct Published {
    bool result;
    Classes classes;
    std::vector<std::string> cardinalities;
};

template <class Publisher>
Published publishWith(Publisher publisher, PairTree& tree, const PhysicalDriveMap& data)
{
    Core::Capability parent;
    // The publisher runs inside this initialiser and fills the parent, so the loop below has to
    // come after it.
    Published out{publisher(data, tree.list(), tree.controller, parent), {}, {}};
    for (auto child = parent.BeginCapability(); child != parent.EndCapability(); ++child) {
        out.cardinalities.push_back((*child)->GetValueFor(Cap::ATTR_NAME_CARDINALITY).c_str());
        std::vector<std::string> ids;
        for (auto instance = (*child)->BeginCapability(); instance != (*child)->EndCapability(); ++instance) {
            // The star records the default flag inside the id string, so one comparison covers
            // members, order and defaults.
            const bool isDefault = (*instance)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE);
            ids.push_back(std::string((*instance)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str()) + (isDefault ? "*" : ""));
        }
        out.classes.push_back(ids);
    }
    return out;
}

// Entries are read as partner numbers: drive 0 with entry 1 is paired with drive 1.
Published twoWay(PairTree& tree, const PhysicalDriveMap& data)
{
    return publishWith(Operations::publishMirroredDriveCapability, tree, data);
}

// Entries are read as group numbers here: drives that share a value belong to the same group.
Published threeWay(PairTree& tree, const PhysicalDriveMap& data)
{
    return publishWith(Operations::publishMirroredDrivesCapability, tree, data);
}

TEST(MirroredDriveCapability, EachPairIsOneSingleChoiceClassFromItsLowerDrive)
{
    PairTree tree;
    // Both halves of a pair name each other, yet the pair must come out once, under its lower
    // drive: 0 with 1 and 2 with 3.
    tree.answerBoth({{0, 1}, {1, 0}, {2, 3}, {3, 2}});
    const Published out = twoWay(tree, tree.dataDrives({0, 1, 2, 3}));
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.classes, (Classes{{tree.idOf(0) + "*", tree.idOf(1)}, {tree.idOf(2) + "*", tree.idOf(3)}}));
    EXPECT_EQ(out.cardinalities, (std::vector<std::string>(2, Cap::ATTR_VALUE_CARDINALITY_SINGLE)));
    // The two replies serve all pairs, so the number of reads does not grow with the number of
    // drives.
    EXPECT_EQ(tree.stub.sentWith(MIRROR_DRIVE_PAIR_INFO).size(), 2u) << "one read per logical drive";
}

TEST(MirroredDriveCapability, PairsThatCannotBeOfferedWholeAreLeftOut)
{
    struct Case {
        const char* what;
        Entries entries;
        bool result;
        std::vector<std::vector<std::size_t>> classes;
    };
    // The tree has physical drives 0 to 5, so partners 300 to 302 exist nowhere. Losing one pair
    // leaves the others on offer, but when none remains the result turns false.
    const Case cases[] = {
        {"a drive that is its own partner has one instance, not the default", {{0, 0}, {1, 2}, {2, 1}}, true, {{0}, {1, 2}}},
        {"a partner without a drive leaves its pair out", {{0, 300}, {1, 2}, {2, 1}}, true, {{1, 2}}},
        {"no pair left", {{0, 300}, {1, 301}, {2, 302}}, false, {}},
    };
    for (const Case& c : cases) {
        PairTree tree;
        tree.answerBoth(c.entries);
        const Published out = twoWay(tree, tree.dataDrives({0, 1, 2}));
        Classes expected;
        for (const auto& members : c.classes) {
            std::vector<std::string> ids;
            // A default is expected on the first member and only where there is a second one to
            // choose instead.
            for (std::size_t m = 0; m < members.size(); ++m)
                ids.push_back(tree.idOf(members[m]) + (m == 0 && members.size() > 1 ? "*" : ""));
            expected.push_back(ids);
        }
        EXPECT_EQ(out.result, c.result) << c.what;
        EXPECT_EQ(out.classes, expected) << c.what;
    }
}

TEST(MirroredDriveCapability, NothingIsPublishedWhenTheLogicalDrivesDisagreeOrAReadFails)
{
    {
        PairTree tree;
        tree.answer(0, {{0, 1}, {1, 0}, {2, 3}, {3, 2}});
        // Both replies are consistent in themselves, but drive 0 is paired with 1 in the first and
        // with 2 in this one, so neither pairing can be offered.
        tree.answer(1, {{0, 2}, {2, 0}, {1, 3}, {3, 1}});
        const Published out = twoWay(tree, tree.dataDrives({0, 1, 2, 3}));
        EXPECT_FALSE(out.result);
        EXPECT_TRUE(out.classes.empty());
    }
    {
        PairTree tree;
        tree.answer(0, {{0, 1}, {1, 0}});
        // The first logical drive still answers well, so this checks that a failure on the second
        // read discards what the first one gave.
        tree.stub.fail(CONTROLLER_HANDLE, MIRROR_DRIVE_PAIR_INFO, 1);
        for (auto publish : {twoWay, threeWay}) {
            const Published out = publish(tree, tree.dataDrives({0, 1}));
            EXPECT_FALSE(out.result);
            EXPECT_TRUE(out.classes.empty());
        }
    }
    {
        PairTree tree;
        tree.answerBoth({{0, 1}, {1, 0}});
        EXPECT_FALSE(twoWay(tree, tree.dataDrives({})).result) << "no data drive";
        EXPECT_FALSE(threeWay(tree, tree.dataDrives({})).result) << "no data drive";
    }
}

TEST(MirroredDriveCapability, EntriesBeyondTheStatedFixedPartNameNoPartner)
{
    PairTree tree;
    // Only the entries of drives 0 and 1 lie within the 4 bytes the controller filled; drive
    // 2's would otherwise read as drive 0.
    for (std::uint32_t unit : {0u, 1u})
        tree.answer(unit, {{0, 1}, {1, 0}}, 4);
    const Published out = twoWay(tree, tree.dataDrives({0, 1, 2}));
    // A drive without a valid entry is left out on its own and does not make the whole call fail.
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.classes, (Classes{{tree.idOf(0) + "*", tree.idOf(1)}}));
}

TEST(MirroredDrivesCapability, EachGroupOfThreeIsOneMultipleChoiceClassWithTwoDefaults)
{
    PairTree tree;
    // Drives 0 to 2 carry group 0 and drives 3 to 5 group 1. In each group the two lowest drives
    // become the defaults and the third is offered without the mark.
    tree.answerBoth({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}});
    const Published out = threeWay(tree, tree.dataDrives({0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.classes, (Classes{{tree.idOf(0) + "*", tree.idOf(1) + "*", tree.idOf(2)},
                                    {tree.idOf(3) + "*", tree.idOf(4) + "*", tree.idOf(5)}}));
    EXPECT_EQ(out.cardinalities, (std::vector<std::string>(2, Cap::ATTR_VALUE_CARDINALITY_MULTIPLE)));
}

TEST(MirroredDrivesCapability, GroupNumbersAreBoundedAndMustAgree)
{
    struct Case {
        const char* what;
        Entries reference;
        Entries later;
        bool result;
        std::size_t classes;
    };
    // An out-of-range number is harmless when both replies have one, as with drive 3 and 97, which
    // leaves the one class of group 0. It is a conflict when the first reply had a valid group for
    // that drive. A true result therefore does not promise a class.
    const Case cases[] = {
        {"every group number above 95: true with no class", {{0, 96}, {1, 200}, {2, 0xFFFF}}, {{0, 96}, {1, 200}, {2, 0xFFFF}}, true, 0},
        {"a later drive in another group", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 1}}, false, 0},
        {"a later drive out of range where the first had a group", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 500}}, false, 0},
        {"out of range in both", {{0, 0}, {1, 0}, {2, 0}, {3, 97}}, {{0, 0}, {1, 0}, {2, 0}, {3, 97}}, true, 1},
    };
    for (const Case& c : cases) {
        PairTree tree;
        tree.answer(0, c.reference);
        tree.answer(1, c.later);
        // The data drives are the keys of the reference entries, so the later reply of a case has
        // to cover the same drives.
        std::vector<std::uint32_t> numbers;
        for (const auto& entry : c.reference)
            numbers.push_back(entry.first);
        const Published out = threeWay(tree, tree.dataDrives(numbers));
        EXPECT_EQ(out.result, c.result) << c.what;
        EXPECT_EQ(out.classes.size(), c.classes) << c.what;
    }
}

TEST(FindPhysicalDriveUniqueID, FindsTheDriveByDeviceNumberOrNothing)
{
    PairTree tree;
    // Drive 4 is in the tree and 77 is not; an unknown number and a null controller both give an
    // empty id rather than an error.
    EXPECT_EQ(std::string(Operations::findPhysicalDriveUniqueID(tree.controller, 4).c_str()), tree.idOf(4));
    EXPECT_TRUE(Operations::findPhysicalDriveUniqueID(tree.controller, 77).empty());
    EXPECT_TRUE(Operations::findPhysicalDriveUniqueID(Common::shared_ptr<Core::Device>(), 0).empty());
}

} // namespace
