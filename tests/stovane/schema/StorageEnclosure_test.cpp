/*
 * Tests the storage enclosure device: what it publishes at construction, how its unique ID depends
 * on the controllers above it, and how its state fares on rediscovery and cloning. The enclosure
 * key alone decides whether two enclosures are the same; box, serial number, target, drive cage
 * addresses and processor are state that a newly found twin hands to the node already in the tree.
 * Owner trees are built from a table of levels, and the enclosure is attached below the last one.
 */
#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/StorageEnclosure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

namespace Names = Interface::StorageMod::StorageEnclosure;
using Common::shared_ptr;
using Schema::StorageEnclosure;

using Address = StorageEnclosure::DriveCageAddress;
using AddressPairs = std::vector<std::pair<int, int>>;

constexpr const char* STORAGE_SYSTEM = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* ARRAY_CONTROLLER = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* HBA = Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;

shared_ptr<StorageEnclosure> Enclosure(const char* key, std::uint8_t box = 1, const char* serial = "SN",
                                       std::uint8_t target = 0x13)
{
    // The target goes in as the address of this function's parameter, which ends with the call, so
    // getTargetIndex can work later only from a copied byte.
    return shared_ptr<StorageEnclosure>(new StorageEnclosure(box, serial, key, &target));
}

AddressPairs AddressesOf(const StorageEnclosure& enclosure)
{
    // Plain int pairs can be compared with a literal list and print readably when a check fails.
    AddressPairs pairs;
    for (const Address& address : enclosure.getDriveCageAddresses()) {
        pairs.emplace_back(address.first, address.second);
    }
    return pairs;
}

TEST(StorageEnclosureConstruction, PublishesBoxAndSerialNumberAndStartsEmpty)
{
    // 0 and 255 are the ends of the box range, and the blanks around " SN 9 " must survive. With
    // an empty serial number the value alone would not prove that the attribute exists, hence the
    // separate check for its presence.
    struct {
        std::uint8_t box;
        const char* serial;
        const char* boxText;
    } const cases[] = {{0, "", "0"}, {255, " SN 9 ", "255"}, {17, "SN", "17"}};

    for (const auto& c : cases) {
        auto enclosure = Enclosure("K", c.box, c.serial, 0x42);
        EXPECT_EQ(enclosure->GetValueFor(Names::ATTR_NAME_BOX), c.boxText);
        EXPECT_TRUE(enclosure->HasAttribute(Names::ATTR_NAME_SERIAL_NUMBER));
        EXPECT_EQ(enclosure->GetValueFor(Names::ATTR_NAME_SERIAL_NUMBER), c.serial);
        EXPECT_EQ(enclosure->getEnclosureKey(), "K");
        EXPECT_EQ(enclosure->getTargetIndex(), 0x42);
        EXPECT_TRUE(AddressesOf(*enclosure).empty());
        EXPECT_FALSE(enclosure->getEnclosureProcessor());
    }
}

TEST(StorageEnclosureAddresses, AreKeptInOrderWithRepeats)
{
    auto enclosure = Enclosure("K");
    enclosure->addDriveCageAddress(Address(1, 0));
    enclosure->addDriveCageAddress(Address(2, 1));
    enclosure->addDriveCageAddress(Address(1, 0));

    EXPECT_EQ(AddressesOf(*enclosure), (AddressPairs{{1, 0}, {2, 1}, {1, 0}}));
}

struct OwnerCase {
    const char* name;
    // Copies of a case share one backing array, which lives as long as OWNER_CASES; a case built
    // from a temporary list would be left dangling.
    std::initializer_list<OwnerTest::Tree::Level> levels;  // the enclosure hangs below the last
    const char* id;
};

void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.name; }

// The owner is not simply the nearest device: with SS:1 above AC:1 the storage system gives the
// prefix, but with HBA:1 above AC:1 the array controller does.
const OwnerCase OWNER_CASES[] = {
    {"BelowArrayController", {{ARRAY_CONTROLLER, "AC:1"}}, "AC:1,SE:ENC-KEY"},
    {"BelowHostBusAdapter", {{HBA, "HBA:1"}}, "HBA:1,SE:ENC-KEY"},
    {"ControllerInsideStorageSystem", {{STORAGE_SYSTEM, "SS:1"}, {ARRAY_CONTROLLER, "AC:1"}}, "SS:1,SE:ENC-KEY"},
    {"AdapterAboveArrayController", {{HBA, "HBA:1"}, {ARRAY_CONTROLLER, "AC:1"}}, "AC:1,SE:ENC-KEY"},
};

class StorageEnclosureUniqueID : public testing::TestWithParam<OwnerCase> {};

TEST_P(StorageEnclosureUniqueID, ExtendsTheOwningControllersID)
{
    OwnerTest::Tree tree(GetParam().levels);
    auto enclosure = SchemaTest::Attach(tree.bottom(), Enclosure("ENC-KEY"));

    EXPECT_EQ(enclosure->GetUniqueID(), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Owners, StorageEnclosureUniqueID, testing::ValuesIn(OWNER_CASES),
                         [](const testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST(StorageEnclosureUniqueID, DetachedEnclosureHasItsOwnPartOnly)
{
    // The separator stays even with no owner, so the ID starts with a comma.
    EXPECT_EQ(Enclosure("ENC-KEY")->GetUniqueID(), ",SE:ENC-KEY");
}

struct KeyCase {
    const char* name;
    const char* key;
    const char* otherKey;
    bool same;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

const KeyCase KEY_CASES[] = {
    {"EqualKeys", "ABC123", "ABC123", true},
    {"KeysDifferInCase", "ABC123", "abc123", false},
    {"KeyWithTrailingSpace", "ABC123", "ABC123 ", false},
};

class StorageEnclosureKey : public testing::TestWithParam<KeyCase> {};

TEST_P(StorageEnclosureKey, AloneDecidesSameDevice)
{
    const KeyCase& c = GetParam();
    // Box, serial number, target and addresses all differ, so a match can come from the key only.
    auto enclosure = Enclosure(c.key, 1, "SN-A", 0x11);
    enclosure->addDriveCageAddress(Address(0, 0));
    auto other = Enclosure(c.otherKey, 2, "SN-B", 0x22);

    EXPECT_EQ(enclosure->IsSameDevice(other.get()), c.same);
}

INSTANTIATE_TEST_SUITE_P(Keys, StorageEnclosureKey, testing::ValuesIn(KEY_CASES),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(StorageEnclosureRediscovery, KeptNodeTakesOverTheTwinsState)
{
    OwnerTest::Tree tree{{ARRAY_CONTROLLER, "AC:1"}};
    auto kept = SchemaTest::Attach(tree.bottom(), Enclosure("K", 1, "SN", 0x11));
    kept->addDriveCageAddress(Address(0, 0));
    auto found = Enclosure("K", 2, "SN2", 0x22);
    found->addDriveCageAddress(Address(1, 0));
    found->addDriveCageAddress(Address(1, 1));
    auto processor = SchemaTest::Make<SchemaTest::PlainLeaf>("sep");
    found->setEnclosureProcessor(processor);

    // False means that no new node was added: the twin's state moves into kept, which stays in the
    // tree. The address lists are replaced, not merged, so (0, 0) is gone and (1, 0), (1, 1)
    // remain.
    EXPECT_FALSE(tree.bottom().PublishDevice(found));

    EXPECT_EQ(tree.bottom().BeginChild()->get(), kept.get());
    EXPECT_EQ(AddressesOf(*kept), (AddressPairs{{1, 0}, {1, 1}}));
    EXPECT_EQ(kept->getTargetIndex(), 0x22);
    EXPECT_EQ(kept->getEnclosureProcessor().get(), processor.get());
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_BOX), "2");
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_SERIAL_NUMBER), "SN2");
}

TEST(StorageEnclosureRediscovery, UpdateFromItselfKeepsItsState)
{
    auto enclosure = Enclosure("K");
    enclosure->addDriveCageAddress(Address(3, 1));
    enclosure->setEnclosureProcessor(SchemaTest::Make<SchemaTest::PlainLeaf>("sep"));

    // Source and target are one object here; clearing the address list before copying it would
    // lose (3, 1).
    enclosure->UpdateFrom(enclosure);

    EXPECT_EQ(AddressesOf(*enclosure), (AddressPairs{{3, 1}}));
    EXPECT_TRUE(enclosure->getEnclosureProcessor());
    EXPECT_EQ(enclosure->getEnclosureKey(), "K");
}

TEST(StorageEnclosureRediscovery, TwinOfAnotherClassChangesNothing)
{
    auto enclosure = Enclosure("K");
    enclosure->addDriveCageAddress(Address(3, 1));

    // The text key is equal but the class is not, so there is no enclosure state to take over.
    enclosure->UpdateFrom(SchemaTest::Make<SchemaTest::PlainLeaf>("K"));

    EXPECT_EQ(AddressesOf(*enclosure), (AddressPairs{{3, 1}}));
    EXPECT_EQ(enclosure->getEnclosureKey(), "K");
}

TEST(StorageEnclosureClone, CopiesTheAddressesAndSharesTheProcessor)
{
    auto original = Enclosure("K", 1, "SN", 0x31);
    original->addDriveCageAddress(Address(1, 0));
    original->setEnclosureProcessor(SchemaTest::Make<SchemaTest::PlainLeaf>("sep"));
    // A raw pointer adds no reference, so after the reset below the clone's share is what keeps
    // the processor alive.
    Core::Device* processor = original->getEnclosureProcessor().get();

    shared_ptr<Core::Device> copy = original->Clone();
    // Added after cloning, so it must not show up in the copy's list.
    original->addDriveCageAddress(Address(2, 0));
    original.reset();

    const auto& clone = dynamic_cast<const StorageEnclosure&>(*copy);
    EXPECT_EQ(AddressesOf(clone), (AddressPairs{{1, 0}}));
    EXPECT_EQ(clone.getTargetIndex(), 0x31);
    EXPECT_EQ(clone.getEnclosureKey(), "K");
    ASSERT_EQ(clone.getEnclosureProcessor().get(), processor);
    EXPECT_EQ(clone.getEnclosureProcessor()->GetUniqueID(), "sep");
}

}  // namespace
