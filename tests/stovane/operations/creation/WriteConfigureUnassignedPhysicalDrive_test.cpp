/*
 * Checks how unassigned drives are turned into arrays: which RAID levels and spare choices are
 * offered, how identical drives are grouped, how a group is split into data drives and a spare,
 * and how the whole operation repeats until the drives run out. The first tests build a fresh tree
 * per case and compare rendered text or drive numbers. The last one runs the operation on a
 * controller whose array creation is real, so each array made changes which drives the next round
 * sees. That controller must refresh its offer after every re-enumeration, because the
 * availability of the creation depends on the drives still unassigned.
 */
#include "CreationTree.h"
#include "StandInOperations.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageCreationNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteConfigureUnassignedPhysicalDrive.h"
#include "operations/creation/WriteCreateArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CreationTest::CreationTree;
using CreationTest::publish;
using CreationTest::publishPrivate;

namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Level = Interface::StorageMod::LogicalDrive;
namespace Spare = Interface::ConfigMod::ArrayController;
using Operations::Creation::Devices;

constexpr const char* SAS = Drive::ATTR_VALUE_INTERFACE_SAS;
constexpr const char* SATA = Drive::ATTR_VALUE_INTERFACE_SATA;

// Identify byte 184 bit 0 set: the controller does not do RAID 5.
void withoutRaid5(CreationTree& tree)
{
    // The structure starts zeroed, so bit 0 of byte 184 is the only bit set in what the controller
    // receives.
    IDENTIFY_CONTROLLER identify{};
    reinterpret_cast<std::uint8_t*>(&identify)[184] = 1;
    tree.controller->setIdentifyFlags(identify);
}

// One drive of a case. The block count is text because it is published as an attribute value; both
// pointers refer to string constants, so copying the struct is enough.
struct Drives {
    const char* interfaceValue;
    const char* blocks;
};

// Builds a fresh tree for the given drives and returns the offered choices as text. In that text a
// class is written as NAME{...} and an asterisk marks the default value. The two flags are applied
// to the controller before the operation is asked, since the levels depend on them as well as on
// the drives.
std::string choicesFor(const std::vector<Drives>& drives, bool raid5, bool vlq)
{
    CreationTree tree;
    if (!raid5) {
        withoutRaid5(tree);
    }
    if (vlq) {
        publishPrivate(*tree.controller, Controller::ATTR_NAME_IS_VLQ_SUPPORTED, Controller::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE);
    }
    std::uint16_t number = 4;
    for (const Drives& drive : drives) {
        tree.addDrive(number++, drive.interfaceValue, drive.blocks);
    }
    Operations::WriteConfigureUnassignedPhysicalDrive operation;
    return CreationTest::render(operation.GetCapability(tree.controller));
}

std::vector<Drives> identical(std::size_t count)
{
    return std::vector<Drives>(count, Drives{SAS, "1000"});
}

// The default is the highest level reached, the last one in the text: RAID 0 with one drive, RAID
// 1 with two, RAID 5 with three. RAID 6 needs four drives and both controller flags, so five
// drives with vlq set but without RAID 5 stop at RAID 1+0.
TEST(WriteConfigureUnassignedPhysicalDrive, OffersTheLevelsTheLargestGroupOfIdenticalDrivesAllows)
{
    const std::string spare = "ATTR_NAME_ASSIGN_SPARE{ATTR_VALUE_ASSIGN_SPARE_TRUE* ATTR_VALUE_ASSIGN_SPARE_FALSE}";
    struct Case {
        const char* name;
        std::vector<Drives> drives;
        bool raid5;
        bool vlq;
        std::string expected;
    };
    // The spare choice follows a level once the group has one drive more than that level needs:
    // RAID 1 from three drives, RAID 5 from four, RAID 1+0 from five. So with four drives it
    // appears after RAID 1 and RAID 5 but not after RAID 1+0 or RAID 6. In the mixed case two SATA
    // and three SAS drives give a largest group of three, and the result equals that of three
    // identical drives without RAID 5.
    const Case cases[] = {
        {"no drive", {}, true, false, "ATTR_NAME_RAID{}"},
        {"one drive", identical(1), true, false, "ATTR_NAME_RAID{ATTR_VALUE_RAID_0*}"},
        {"two drives", identical(2), true, false, "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1*}"},
        {"three drives", identical(3), true, false, "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 " + spare + " ATTR_VALUE_RAID_5*}"},
        {"three drives, no RAID 5", identical(3), false, false, "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1* " + spare + "}"},
        {"four drives, RAID 6", identical(4), true, true,
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 " + spare + " ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5 " + spare +
             " ATTR_VALUE_RAID_6*}"},
        {"four drives, no RAID 6", identical(4), true, false,
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 " + spare + " ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5* " + spare + "}"},
        {"five drives, no RAID 5", identical(5), false, true,
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 " + spare + " ATTR_VALUE_RAID_10* " + spare + "}"},
        {"two and three of two interfaces", {{SATA, "1000"}, {SAS, "1000"}, {SATA, "1000"}, {SAS, "1000"}, {SAS, "1000"}}, false, false,
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1* " + spare + "}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choicesFor(c.drives, c.raid5, c.vlq), c.expected) << c.name;
    }
}

// Drives of one interface and size are one group wherever the search finds them.
TEST(WriteConfigureUnassignedPhysicalDrive, GroupsIdenticalDrivesByInterfaceAndSize)
{
    struct Case {
        const char* name;
        std::vector<Drives> drives;
        std::size_t expected;
    };
    // In the scattered case the SAS drives of 300 blocks stand at the first, second and fifth
    // place and still count as three; the SATA drive of 300 and the SAS drive of 146 each differ
    // in one property and stay outside the group.
    const Case cases[] = {
        {"none", {}, 0},
        {"scattered", {{SAS, "300"}, {SAS, "300"}, {SATA, "146"}, {SATA, "300"}, {SAS, "300"}, {SAS, "146"}}, 3},
        {"same size, other interface", {{SAS, "300"}, {SATA, "300"}}, 1},
        {"two sizes of one interface", {{SAS, "300"}, {SAS, "146"}, {SAS, "146"}}, 2},
    };
    for (const Case& c : cases) {
        CreationTree tree;
        std::uint16_t number = 4;
        for (const Drives& drive : c.drives) {
            tree.addDrive(number++, drive.interfaceValue, drive.blocks);
        }
        EXPECT_EQ(Operations::Creation::largestIdenticalGroup(Operations::Creation::unassignedDrivesBelow(tree.controller)), c.expected)
            << c.name;
    }
}

// The numbers of the drives, in list order.
std::vector<std::uint16_t> numbersOf(const Devices& drives)
{
    std::vector<std::uint16_t> numbers;
    for (const auto& drive : drives) {
        // The number is read from the published text, not from the object, so a drive without a
        // numeric value would make std::stoi throw and fail the test.
        numbers.push_back(static_cast<std::uint16_t>(std::stoi(drive->GetValueFor(Drive::ATTR_NAME_DEVICE_NUMBER).c_str())));
    }
    return numbers;
}

// Candidates are taken in list order, and a spare that has to come from them is the first one: of
// drives 4 to 9 with RAID 5, drive 4 is kept back and 5 to 9 hold data.
TEST(WriteConfigureUnassignedPhysicalDrive, CutsTheGroupToTheLevelAndKeepsASpareBack)
{
    struct Case {
        const char* name;
        std::size_t candidates;
        const char* raid;
        bool assignSpare;
        const char* existingSpareBlocks;
        std::vector<std::uint16_t> data;
        std::vector<std::uint16_t> spares;
    };
    const char* none = nullptr;
    // The cut depends on the level: RAID 1 takes two, RAID 1+0 an even count (six of seven), RAID
    // 1E an odd count (five of six), RAID 5 at most fifteen. A spare is held back only if enough
    // data drives remain, so two drives asked for RAID 1 with a spare both become data. An
    // existing spare must be at least as large as the candidates: 2000 blocks serve drives of
    // 1000, while 999 do not and drive 4 is kept back instead.
    const Case cases[] = {
        {"six, RAID 5 with a spare", 6, Level::ATTR_VALUE_RAID_5, true, none, {5, 6, 7, 8, 9}, {4}},
        {"five, RAID 1", 5, Level::ATTR_VALUE_RAID_1, false, none, {4, 5}, {}},
        {"one, RAID 1, used whole", 1, Level::ATTR_VALUE_RAID_1, false, none, {4}, {}},
        {"seven, RAID 1+0 loses the odd one", 7, Level::ATTR_VALUE_RAID_10, false, none, {4, 5, 6, 7, 8, 9}, {}},
        {"six, RAID 1E keeps an odd count", 6, Level::ATTR_VALUE_RAID_1E, false, none, {4, 5, 6, 7, 8}, {}},
        {"twenty, RAID 5 takes fifteen", 20, Level::ATTR_VALUE_RAID_5, false, none,
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {}},
        {"two with a spare asked", 2, Level::ATTR_VALUE_RAID_1, true, none, {4, 5}, {}},
        {"RAID 0 takes no spare", 3, Level::ATTR_VALUE_RAID_0, true, "1000", {4, 5, 6}, {}},
        {"three, RAID 1 with a spare", 3, Level::ATTR_VALUE_RAID_1, true, none, {5, 6}, {4}},
        {"a fitting spare is used instead", 3, Level::ATTR_VALUE_RAID_5, true, "2000", {4, 5, 6}, {30}},
        {"a smaller spare is not", 4, Level::ATTR_VALUE_RAID_5, true, "999", {5, 6, 7}, {4}},
        {"an unknown level uses the group whole", 4, "ATTR_VALUE_RAID_X", false, none, {4, 5, 6, 7}, {}},
    };
    for (const Case& c : cases) {
        CreationTree tree;
        Devices candidates;
        for (std::size_t n = 0; n < c.candidates; ++n) {
            candidates.push_back(tree.addDrive(static_cast<std::uint16_t>(4 + n), SAS, "1000"));
        }
        if (c.existingSpareBlocks != nullptr) {
            tree.addDrive(30, SAS, c.existingSpareBlocks, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
            // This spare is large enough but has the wrong interface. It must not show up in any
            // result, which proves that size alone does not make a spare fit.
            tree.addDrive(31, SATA, "5000", Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
        }
        Devices data;
        Devices spares;
        // Both result lists are passed in empty and filled by the call.
        Operations::Creation::chooseArrayDrives(tree.controller, candidates, c.raid,
                                                c.assignSpare ? Spare::ATTR_VALUE_ASSIGN_SPARE_TRUE : Spare::ATTR_VALUE_ASSIGN_SPARE_FALSE,
                                                data, spares);
        EXPECT_EQ(numbersOf(data), c.data) << c.name;
        EXPECT_EQ(numbersOf(spares), c.spares) << c.name;
    }
}

}  // namespace


namespace {

using OfferingController = CreationTest::Offering<Schema::ArrayController>;
constexpr const char* CREATE_ARRAY = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;

// A local controller in good status that offers the array creation while its filter lets it
// through, as a re-enumeration would leave it.
struct UnassignedTree {
    UnassignedTree()
    {
        controller = SchemaTest::Attach(*root, Common::shared_ptr<OfferingController>(new OfferingController(ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
        publish(*controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        publish(*controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL);
        controller->log = &log;
        // The hook runs on each re-enumeration and captures this, so the tree must stay where it
        // was built and must not be copied.
        controller->onReenumerate = [this] { offerWhileAvailable(); };
    }

    // Asks the real filter whether an array can still be created and matches the offer to the
    // answer. Once no drive is left to use, the creation is withdrawn, and the operation under
    // test can see that there is nothing more to do.
    void offerWhileAvailable()
    {
        if (Operations::FilterCreateArray().Apply(controller).m_available) {
            controller->offer(CREATE_ARRAY, Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteCreateArray));
        } else {
            controller->withdraw(CREATE_ARRAY);
        }
    }

    // Every drive starts unassigned and in good status, so the cases differ only in interface,
    // size and count.
    void addDrive(std::uint16_t number, const char* interfaceValue, const char* blocks)
    {
        auto drive = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(
                                                         0x6000 + number, number, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED)));
        publish(*drive, Drive::ATTR_NAME_INTERFACE, interfaceValue);
        publish(*drive, Drive::ATTR_NAME_TOTAL_BLOCKS, blocks);
        publish(*drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK);
    }

    Core::OperationReturn configure(const char* raid)
    {
        // The drives were added after the constructor ran and nothing has applied the filter
        // since, so the creation has to be offered here before the operation looks for it.
        offerWhileAvailable();
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteConfigureUnassignedPhysicalDrive);
        operation->SetArgument(Operations::Creation::valueArgument(Level::ATTR_NAME_RAID, raid));
        return controller->PerformOperation(operation);
    }

    // The device numbers of each array's drives, in array order.
    std::vector<std::vector<std::uint16_t>> arrays()
    {
        std::vector<std::vector<std::uint16_t>> found;
        for (auto child = controller->BeginChild(); child != controller->EndChild(); ++child) {
            // The drives are children of the same controller, so anything that is not an array is
            // skipped.
            const auto* array = dynamic_cast<const Schema::Array*>(child->get());
            if (array == nullptr) {
                continue;
            }
            std::vector<std::uint16_t> drives;
            // Only numbers 0 to 127 are looked at; the cases number their drives from 0 and use
            // seven at most.
            for (std::uint16_t n = 0; n < 128; ++n) {
                if (array->getDataDriveMap().isDriveSet(n)) {
                    drives.push_back(n);
                }
            }
            found.push_back(drives);
        }
        return found;
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<OfferingController> controller;
    CreationTest::StandInLog log;
    ReadsTest::ControllerStub stub;
};

TEST(WriteConfigureUnassignedPhysicalDrive, MakesOneArrayPerGroupUntilNoDriveIsLeft)
{
    using Arrays = std::vector<std::vector<std::uint16_t>>;
    struct Case {
        const char* name;
        std::vector<Drives> drives;
        const char* raid;
        // Without a value the attribute is not published at all, which differs from publishing a
        // limit of zero.
        std::optional<std::uint16_t> limit;
        bool success;
        Arrays expected;
    };
    // Five drives with RAID 1 give {0, 1}, {2, 3} and then {4}: the last group is too small for
    // the level and is used whole. SAS goes first even when the SATA drives are larger and more
    // numerous. A RAID 6 group of five under a limit of four is not cut to fit; the operation
    // fails and makes nothing.
    const Case cases[] = {
        {"no drive", {}, Level::ATTR_VALUE_RAID_1, std::nullopt, true, {}},
        {"five, RAID 1", identical(5), Level::ATTR_VALUE_RAID_1, std::nullopt, true, {{0, 1}, {2, 3}, {4}}},
        {"seven, RAID 1+0", identical(7), Level::ATTR_VALUE_RAID_10, std::nullopt, true, {{0, 1, 2, 3, 4, 5}, {6}}},
        {"three larger and two smaller, RAID 5", {{SAS, "100"}, {SAS, "300"}, {SAS, "300"}, {SAS, "100"}, {SAS, "300"}},
         Level::ATTR_VALUE_RAID_5, std::nullopt, true, {{1, 2, 4}, {0, 3}}},
        {"SAS served before SATA", {{SATA, "900"}, {SAS, "100"}, {SATA, "900"}}, Level::ATTR_VALUE_RAID_0, std::nullopt, true, {{1}, {0, 2}}},
        {"RAID 6 group above the limit", identical(5), Level::ATTR_VALUE_RAID_6, 4, false, {}},
    };
    for (const Case& c : cases) {
        UnassignedTree tree;
        if (c.limit) {
            tree.controller->PublishPrivateAttribute(
                Core::PrivateAttribute(Common::string(Controller::ATTR_NAME_MAX_DRIVES_PER_ARRAY), Common::Any(*c.limit)));
        }
        std::uint16_t number = 0;
        for (const Drives& drive : c.drives) {
            tree.addDrive(number++, drive.interfaceValue, drive.blocks);
        }
        const Core::OperationReturn result = tree.configure(c.raid);
        EXPECT_EQ(result.IsSuccess(), c.success) << c.name;
        EXPECT_EQ(tree.arrays(), c.expected) << c.name;
        // Each array made is followed by exactly one re-enumeration, so three arrays mean three;
        // the empty and the failing case have none.
        EXPECT_EQ(tree.log.reenumerations, static_cast<int>(c.expected.size())) << c.name;
    }
}

}  // namespace
