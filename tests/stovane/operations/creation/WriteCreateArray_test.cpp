/*
 * Checks the creation of plain and caching arrays from a list of drive identifiers, and the list
 * of candidate drives each of them offers. The refusal tests make sure that every drive is checked
 * before anything changes: a bad drive late in the list must leave no new array and no altered
 * drive. The success tests look at the new array, its number, its drive map and the changed type
 * of its drives. Cases run on a fresh tree that already contains array 0, which is why one array
 * is the count for "nothing made" and two the count after a creation.
 */
#include "CreationTree.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/StorageCreationNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/creation/WriteCreateCachingArray.h"
#include "operations/framework/DeviceSearches.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using CreationTest::CreationTree;
using CreationTest::publish;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Failure = Interface::ConfigMod::Array;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace DeviceNames = Interface::MAVEMod::Device;

constexpr const char* SAS = Drive::ATTR_VALUE_INTERFACE_SAS;
constexpr const char* SATA = Drive::ATTR_VALUE_INTERFACE_SATA;
constexpr const char* SAS_SSD = Drive::ATTR_VALUE_INTERFACE_SAS_SSD;
constexpr const char* SATA_SSD = Drive::ATTR_VALUE_INTERFACE_SATA_SSD;
const std::string INVALID_DRIVE = Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE;
const std::string TOO_MANY = Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY;

// Returns a std::string so that the comparisons look at the characters and not at pointers.
std::string text(const Core::AttributeSource& source, const char* name)
{
    return source.GetValueFor(name).c_str();
}

std::string idOf(const Core::Device& device)
{
    return text(device, DeviceNames::ATTR_NAME_UNIQUE_ID);
}

// Takes ownership of the operation, so callers pass a new object and must not use it afterwards.
// The same argument name is set once per identifier, and the order of the list matters: an unknown
// drive is reported differently in first place than later on.
Core::OperationReturn perform(Core::Device& device, Core::DeviceOperation* operation, const std::vector<std::string>& ids)
{
    const Common::shared_ptr<Core::DeviceOperation> shared(operation);
    for (const std::string& id : ids) {
        shared->SetArgument(Operations::Creation::valueArgument(DeviceNames::ATTR_NAME_UNIQUE_ID, id.c_str()));
    }
    return device.PerformOperation(shared);
}

// Lists the arrays in child order. The pointers belong to the tree and are valid only while it
// holds them.
std::vector<Schema::Array*> arraysOf(Core::Device& controller)
{
    std::vector<Schema::Array*> arrays;
    for (auto child = controller.BeginChild(); child != controller.EndChild(); ++child) {
        if (auto* array = dynamic_cast<Schema::Array*>(child->get())) {
            arrays.push_back(array);
        }
    }
    return arrays;
}

// A controller holding array 0 and the drives the case names, numbered from 4.
struct CreateCase {
    const char* name;
    std::vector<const char*> interfaces;
    // Runs after the case's drives exist and their identifiers are collected, so it can add to the
    // list, put something in front or change the controller.
    std::function<void(CreationTree&, std::vector<std::string>&)> arrange;
    bool caching;
    std::string status;
    std::string reason;
};

TEST(WriteCreateArray, ChecksEveryDriveBeforeAnyBecomesADataDrive)
{
    const auto none = [](CreationTree&, std::vector<std::string>&) {};
    // An unknown identifier in first place leaves no usable drive and gives the invalid drive
    // reason. After a good drive it is an invalid argument with no reason. Mixed interfaces are
    // refused in either order, and a caching array also refuses hard disks and a mix of the two
    // solid-state interfaces.
    const CreateCase cases[] = {
        {"no drive", {}, none, false, Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"SAS then SATA", {SAS, SATA}, none, false, Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"SATA then SAS", {SATA, SAS}, none, false, Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"caching array with a hard disk", {SAS_SSD, SAS}, none, true, Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"solid-state SAS with solid-state SATA", {SAS_SSD, SATA_SSD}, none, true, Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"unknown drive first", {SAS},
         [](CreationTree&, std::vector<std::string>& ids) { ids.insert(ids.begin(), "no such drive"); }, false,
         Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"unknown drive after a good one", {SAS}, [](CreationTree&, std::vector<std::string>& ids) { ids.push_back("no such drive"); },
         false, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"a drive of an array", {SAS, SAS},
         [](CreationTree& t, std::vector<std::string>& ids) { ids.push_back(idOf(*t.addDrive(9, SAS, "1000000", Schema::PhysicalDrive::DRIVE_TYPE_DATA))); },
         false, Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"a spare", {SAS},
         [](CreationTree& t, std::vector<std::string>& ids) { ids.push_back(idOf(*t.addDrive(9, SAS, "1000000", Schema::PhysicalDrive::DRIVE_TYPE_SPARE))); },
         false, Result::ATTR_VALUE_STATUS_FAILURE, INVALID_DRIVE},
        {"three drives, at most two per array", {SAS, SAS, SAS}, [](CreationTree& t, std::vector<std::string>&) { t.limitDrivesPerArray(2); },
         false, Result::ATTR_VALUE_STATUS_FAILURE, TOO_MANY},
    };
    for (const CreateCase& c : cases) {
        CreationTree tree;
        std::vector<std::string> ids;
        std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
        for (std::size_t n = 0; n < c.interfaces.size(); ++n) {
            drives.push_back(tree.addDrive(static_cast<std::uint16_t>(4 + n), c.interfaces[n]));
            ids.push_back(idOf(*drives.back()));
        }
        // The extra drives made here are not put into the drives list, so the check for unchanged
        // drives below covers only those that started unassigned.
        c.arrange(tree, ids);
        Core::DeviceOperation* operation = c.caching ? new Operations::WriteCreateCachingArray : new Operations::WriteCreateArray;
        const Core::OperationReturn result = perform(*tree.controller, operation, ids);
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status) << c.name;
        EXPECT_EQ(text(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), c.reason) << c.name;
        // Array 0 was there before, so a count of one means that no array was added.
        EXPECT_EQ(arraysOf(*tree.controller).size(), 1U) << c.name;
        // The good drives matter most here: in the case of one SAS drive followed by an unknown
        // one, the first must not have been turned into a data drive before the second was looked
        // up.
        for (const auto& drive : drives) {
            EXPECT_EQ(text(*drive, Drive::ATTR_NAME_DRIVE_TYPE), Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) << c.name;
        }
    }
}

TEST(WriteCreateArray, AnUnknownDriveAfterAGoodOneIsNamed)
{
    CreationTree tree;
    const auto drive = tree.addDrive(4, SAS);
    // The status alone does not say which argument was wrong, so the result must also name the
    // identifier argument.
    const Core::OperationReturn result = perform(*tree.controller, new Operations::WriteCreateArray, {idOf(*drive), "no such drive"});
    EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), DeviceNames::ATTR_NAME_UNIQUE_ID);
}

struct BuildCase {
    const char* name;
    std::vector<const char*> interfaces;
    bool caching;
    bool ioBypassSupported;
    std::optional<std::uint16_t> limit;
    // I/O bypass takes three things together: support by the controller, solid-state drives and an
    // array that is not a caching one.
    bool expectIOBypass;
};

TEST(WriteCreateArray, BuildsTheArrayBelowTheVisitedDeviceWithItsDrivesAsData)
{
    // Three drives under a limit of three succeed, so the limit itself is still allowed. The last
    // two cases each lack one condition for I/O bypass although the controller supports it.
    const BuildCase cases[] = {
        {"two SAS drives, no limit stated", {SAS, SAS}, false, false, std::nullopt, false},
        {"as many drives as allowed", {SAS, SAS, SAS}, false, false, 3, false},
        {"solid-state drives with I/O bypass", {SAS_SSD, SAS_SSD}, false, true, 14, true},
        {"hard disks never take I/O bypass", {SAS, SAS}, false, true, 14, false},
        {"caching array never takes I/O bypass", {SATA_SSD}, true, true, 14, false},
    };
    for (const BuildCase& c : cases) {
        CreationTree tree;
        if (c.limit) {
            tree.limitDrivesPerArray(*c.limit);
        }
        if (c.ioBypassSupported) {
            CreationTest::publishPrivate(*tree.controller, Controller::ATTR_NAME_IO_BYPASS_SUPPORTED, Controller::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE);
        }
        std::vector<std::string> ids;
        std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
        for (std::size_t n = 0; n < c.interfaces.size(); ++n) {
            drives.push_back(tree.addDrive(static_cast<std::uint16_t>(4 + n), c.interfaces[n]));
            ids.push_back(idOf(*drives.back()));
        }
        Core::DeviceOperation* operation = c.caching ? new Operations::WriteCreateCachingArray : new Operations::WriteCreateArray;
        const Core::OperationReturn result = perform(*tree.controller, operation, ids);
        // Stops the test if the creation failed, since the checks below would then look at array 0
        // instead of a new one.
        ASSERT_TRUE(result.IsSuccess()) << c.name;
        // Array 0 is taken, so the first creation gets number 1.
        EXPECT_EQ(text(result, ArrayNames::ATTR_NAME_ARRAY_NUMBER), "1") << c.name;
        const auto arrays = arraysOf(*tree.controller);
        ASSERT_EQ(arrays.size(), 2U) << c.name;
        // A new array is added after the existing children, so the last one in the list is the one
        // just made.
        const Schema::Array* created = arrays.back();
        EXPECT_EQ(created->getArrayNumber(), 1) << c.name;
        EXPECT_EQ(created->isIOBypassEnabled(), c.expectIOBypass) << c.name;
        EXPECT_EQ(Operations::isCacheArray(*created), c.caching) << c.name;
        EXPECT_EQ(created->getDataDriveMap().count(), drives.size()) << c.name;
        // The change must be visible on both sides: the number is set in the array's map and the
        // drive object itself now reports the data type. A difference between them would leave the
        // tree contradicting itself until the next discovery.
        for (const auto& drive : drives) {
            EXPECT_TRUE(created->getDataDriveMap().isDriveSet(drive->getDeviceNumber())) << c.name;
            EXPECT_EQ(text(*drive, Drive::ATTR_NAME_DRIVE_TYPE), Drive::ATTR_VALUE_DRIVE_TYPE_DATA) << c.name;
        }
    }
}

TEST(WriteCreateArray, TheNewNumberIsNeverOneInUse)
{
    CreationTree tree;
    // Arrays 0 and 2 now exist. The new one gets 3, one above the highest, and the gap at 1 is not
    // filled.
    tree.addArray(2, {{7}});
    const auto drive = tree.addDrive(4, SAS);
    const Core::OperationReturn result = perform(*tree.controller, new Operations::WriteCreateArray, {idOf(*drive)});
    ASSERT_TRUE(result.IsSuccess());
    EXPECT_EQ(text(result, ArrayNames::ATTR_NAME_ARRAY_NUMBER), "3");
}

// Drive 300 does not fit a map of 128 drives; it must not be taken for drive 44 (300 cut
// to 8 bits).
TEST(WriteCreateArray, ADriveNumberTheMapCannotHoldMakesNoArray)
{
    CreationTree tree;
    const auto drive = tree.addDrive(300, SAS);
    // Drive 44 really exists and is unassigned, so a shortened number would find a usable drive
    // and the mistake would show up as a second array.
    tree.addDrive(44, SAS);
    const Core::OperationReturn result = perform(*tree.controller, new Operations::WriteCreateArray, {idOf(*drive)});
    EXPECT_EQ(text(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), INVALID_DRIVE);
    EXPECT_EQ(arraysOf(*tree.controller).size(), 1U);
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_DRIVE_TYPE), Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

TEST(WriteCreateArray, ADriveWithoutDeviceNumberIsPassedOver)
{
    CreationTree tree;
    const auto drive = tree.addDrive(4, SAS);
    // The identifier is still published, so the drive is found, but without a number it cannot be
    // entered in a drive map. As the only drive given, it leaves the list empty and the result is
    // the same as for no drive.
    drive->UnpublishAttribute(Drive::ATTR_NAME_DEVICE_NUMBER);
    const Core::OperationReturn result = perform(*tree.controller, new Operations::WriteCreateArray, {idOf(*drive)});
    EXPECT_EQ(text(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), INVALID_DRIVE);
    EXPECT_EQ(arraysOf(*tree.controller).size(), 1U);
}

// The capability with the drives' identifiers shortened to "d" and their number.
std::string candidatesOf(Core::DeviceOperation& operation, CreationTree& tree,
                         const std::vector<Common::shared_ptr<Schema::PhysicalDrive>>& drives)
{
    std::string rendered = CreationTest::render(operation.GetCapability(tree.controller));
    for (auto drive = drives.rbegin(); drive != drives.rend(); ++drive) {
        const std::string id = idOf(**drive);
        // The search starts again from the beginning after each replacement. It ends only because
        // the short form does not contain the identifier; an empty identifier would match forever,
        // so every drive passed in needs one.
        for (std::size_t at = rendered.find(id); at != std::string::npos; at = rendered.find(id)) {
            rendered.replace(at, id.size(), "d" + std::to_string((*drive)->getDeviceNumber()));
        }
    }
    return rendered;
}

struct CandidateCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> drives;  // interface, status
    bool predictiveSpareRebuild;
    // Without a value no limit is published, and the rendered identifier class then has no "<="
    // part.
    std::optional<std::uint16_t> limit;
    // The two expected texts belong to the same tree: the first to the plain creation, the second
    // to the caching one, which offers solid-state drives only. An empty text means that nothing
    // is offered.
    std::string plain;
    std::string caching;
};

TEST(WriteCreateArray, OffersTheUnassignedDrivesByInterface)
{
    const std::string ok = Drive::ATTR_VALUE_STATUS_OK;
    const char* predictive = Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE;
    const char* erasing = Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    // SAS kinds come before SATA kinds whatever the order of discovery, and the first interface
    // listed is the default. With SATA solid state as d4, SAS solid state as d5 and SAS as d6, the
    // plain order is d5, d6, d4. Status filters too: an erasing drive is left out, a failed one is
    // not, and a predictive failure is held back only while predictive spare rebuild is enabled.
    const CandidateCase cases[] = {
        {"no drive", {}, false, 14, "", ""},
        {"SATA found before SAS, SAS first and default", {{SATA, "OK"}, {SAS, "OK"}}, false, 14,
         "ATTR_NAME_INTERFACE{ATTR_VALUE_INTERFACE_SAS* ATTR_NAME_UNIQUE_ID{<=14 d5} ATTR_VALUE_INTERFACE_SATA ATTR_NAME_UNIQUE_ID{<=14 d4}}", ""},
        {"solid state, SATA found first", {{SATA_SSD, "OK"}, {SAS_SSD, "OK"}, {SAS, "OK"}}, false, 16,
         "ATTR_NAME_INTERFACE{ATTR_VALUE_INTERFACE_SAS_SSD* ATTR_NAME_UNIQUE_ID{<=16 d5} ATTR_VALUE_INTERFACE_SAS ATTR_NAME_UNIQUE_ID{<=16 d6} "
         "ATTR_VALUE_INTERFACE_SATA_SSD ATTR_NAME_UNIQUE_ID{<=16 d4}}",
         "ATTR_NAME_INTERFACE{ATTR_VALUE_INTERFACE_SAS_SSD* ATTR_NAME_UNIQUE_ID{<=16 d5} ATTR_VALUE_INTERFACE_SATA_SSD ATTR_NAME_UNIQUE_ID{<=16 d4}}"},
        {"erasing and unknown interfaces left out", {{SAS, erasing}, {Drive::ATTR_VALUE_INTERFACE_UNKNOWN, "OK"}}, false, 14, "", ""},
        {"predictive failure offered", {{SATA_SSD, predictive}}, false, 14,
         "ATTR_NAME_INTERFACE{ATTR_VALUE_INTERFACE_SATA_SSD* ATTR_NAME_UNIQUE_ID{<=14 d4}}",
         "ATTR_NAME_INTERFACE{ATTR_VALUE_INTERFACE_SATA_SSD* ATTR_NAME_UNIQUE_ID{<=14 d4}}"},
        {"predictive failure held back with predictive spare rebuild", {{SATA_SSD, predictive}}, true, 14, "", ""},
        {"a failed drive is offered, no limit stated", {{SAS, Drive::ATTR_VALUE_STATUS_FAILED}}, false, std::nullopt,
         "ATTR_NAME_INTERFACE{ATTR_VALUE_INTERFACE_SAS* ATTR_NAME_UNIQUE_ID{d4}}", ""},
    };
    for (const CandidateCase& c : cases) {
        CreationTree tree;
        if (c.limit) {
            tree.limitDrivesPerArray(*c.limit);
        }
        if (c.predictiveSpareRebuild) {
            CreationTest::publishPrivate(*tree.controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                         Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
        }
        std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
        for (std::size_t n = 0; n < c.drives.size(); ++n) {
            drives.push_back(tree.addDrive(static_cast<std::uint16_t>(4 + n), c.drives[n].first));
            // "OK" in the table is a short form that is swapped for the real status value; any
            // other text is published as it stands.
            publish(*drives.back(), Drive::ATTR_NAME_STATUS, std::string(c.drives[n].second) == "OK" ? ok.c_str() : c.drives[n].second);
        }
        // A drive of an array is never offered.
        drives.push_back(tree.addDrive(9, SAS, "1000000", Schema::PhysicalDrive::DRIVE_TYPE_DATA));
        // Asking for the choices changes nothing in the tree, so both operations can be tried on
        // the same drives.
        Operations::WriteCreateArray plain;
        EXPECT_EQ(candidatesOf(plain, tree, drives), c.plain) << c.name;
        Operations::WriteCreateCachingArray caching;
        EXPECT_EQ(candidatesOf(caching, tree, drives), c.caching) << c.name;
    }
}

}  // namespace
