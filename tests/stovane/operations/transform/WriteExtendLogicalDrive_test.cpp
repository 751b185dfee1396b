/*
 * Checks the operation that grows a logical drive, against a device tree built by
 * ExtendExpandTree. The filter answers whether growth is offered, the capability gives the range
 * of sizes, and performing the operation leaves configuration records that the bench hands back
 * through writes(). Most expected numbers come from LARGEST and CYLINDER_32, so a change to the
 * bench's drives or geometry must be carried into those constants. The table tests build a new
 * tree per case, which keeps one case's change out of the next. The alignment switch is a
 * process-wide static, so it is set through a scope guard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ExtendExpandTree.h"
#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/creation/CreationSupport.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/WriteExtendLogicalDrive.h"

// Growing a logical drive into its array's free space: when it is offered, the sizes it
// offers, and what it plans and sends.
namespace {

using namespace TransformTest;
using Operations::VirtualArrayFactory;
using Operations::WriteExtendLogicalDrive;

namespace Cap = Interface::MAVEMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

// Three drives of 99968 usable blocks with RAID 5 (two data drives) and the controller's
// largest strip of 2048 blocks: the largest size is whole strips of each drive on two data
// drives plus the part strip, cut to whole cylinders of 32 sectors and 255 heads.
constexpr std::uint64_t CYLINDER_32 = 32 * 255;
// 98304 is 48 strips of 2048 blocks and 1664 is what is left of 99968. The part strip is counted
// once, not once per data drive: 196608 + 1664 = 198272 blocks, which holds 24 cylinders of 8160,
// so the result is 195840.
constexpr std::uint64_t LARGEST = (98304 * 2 + 1664) / CYLINDER_32 * CYLINDER_32;

// Holds the static alignment switch for one scope, so that an early return from a failed ASSERT
// still turns it off. Leaving the scope sets it to false whatever it was before, so guards must
// not be nested.
struct AlignmentSupport {
    explicit AlignmentSupport(bool on) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = on; }
    ~AlignmentSupport() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; }
};

// "minimum..maximum" with the current and default instances, or "none".
std::string sizesOf(const ExtendExpandTree& bench)
{
    WriteExtendLogicalDrive operation;
    // A drive that cannot grow is recognised by a capability without a child, which the tests read
    // as "none".
    const auto sizeClass = Operations::Creation::firstChild(operation.GetCapability(bench.logicalDrive));
    if (!sizeClass) {
        return "none";
    }
    std::string out = text(*sizeClass, Cap::ATTR_NAME_MINIMUM_VALUE) + ".." + text(*sizeClass, Cap::ATTR_NAME_MAXIMUM_VALUE);
    // The instances are appended in the order the capability holds them, so comparing the string
    // also pins their order and which of them carry the current and default marks.
    for (auto instance = sizeClass->BeginCapability(); instance != sizeClass->EndCapability(); ++instance) {
        out += " " + text(**instance, LogicalNames::ATTR_NAME_USEABLE_BLOCKS);
        out += (*instance)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE) ? "(current)" : "";
        out += (*instance)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? "(default)" : "";
    }
    return out;
}

// Gives each test its own bench. Tests that run a table work on further local trees and leave this
// one alone.
class ExtendLogicalDrive : public ::testing::Test {
protected:
    std::string availability()
    {
        WriteExtendLogicalDrive operation;
        // Only the filter is asked here. Nothing is planned or sent to learn the availability.
        return answerOf(operation.GetFilter()->Apply(bench.logicalDrive));
    }

    std::string sizes() { return sizesOf(bench); }

    Core::OperationReturn extend(const std::vector<std::pair<const char*, std::string>>& arguments)
    {
        return ExtendExpandTree::perform(*bench.logicalDrive, new WriteExtendLogicalDrive, arguments);
    }

    // The size travels as decimal text, in blocks, under the same attribute name that the drive
    // publishes its own size with.
    Core::OperationReturn extendTo(std::uint64_t blocks) { return extend({{LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(blocks)}}); }

    ExtendExpandTree bench;
};

TEST_F(ExtendLogicalDrive, NameAndType)
{
    WriteExtendLogicalDrive operation;
    EXPECT_EQ(operation.GetName(), Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE);
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_WRITE);
}

TEST_F(ExtendLogicalDrive, NeverReachesADeviceThatIsNoLogicalDrive)
{
    // The size is one the logical drive would accept, so the refusal can come only from the kind
    // of device.
    const Core::OperationReturn result =
        ExtendExpandTree::perform(*bench.array, new WriteExtendLogicalDrive, {{LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(LARGEST)}});
    EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_TRUE(bench.writes().empty());
}

TEST_F(ExtendLogicalDrive, OffersTheSizesFromThePresentToTheLargest)
{
    // With nothing changed on the bench the range is 80000..195840, and the default is the top of
    // the range, not the present size.
    EXPECT_EQ(sizes(), "80000.." + std::to_string(LARGEST) + " 80000(current) " + std::to_string(LARGEST) + "(default)");
}

struct SizeCase {
    const char* name;
    // Applied to a new bench before the sizes are read.
    std::function<void(ExtendExpandTree&)> change;
    std::string expected;
};

TEST_F(ExtendLogicalDrive, SizesFollowTheArrayAndTheDrive)
{
    // A missing input withdraws the whole offer rather than counting as zero, and a drive already
    // at the maximum gets no range of one size. For 63 sectors a cylinder is 63 * 255 = 16065
    // blocks, and 199936 / 16065 gives 12 of them, so the maximum is 192780.
    const std::vector<SizeCase> cases = {
        {"no free blocks published", [](ExtendExpandTree& b) { b.array->UnpublishAttribute(ArrayNames::ATTR_NAME_FREE_BLOCKS); }, "none"},
        {"no useable size published", [](ExtendExpandTree& b) { b.logicalDrive->UnpublishAttribute(LogicalNames::ATTR_NAME_USEABLE_BLOCKS); }, "none"},
        {"already at the largest size", [](ExtendExpandTree& b) { publish(*b.logicalDrive, LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(LARGEST).c_str()); },
         "none"},
        {"63 sectors round to cylinders of 16065 blocks",
         [](ExtendExpandTree& b) { publish(*b.logicalDrive, LogicalNames::ATTR_NAME_SECTORS, "63"); },
         "80000.." + std::to_string(99968 * 2 / 16065 * 16065) + " 80000(current) " + std::to_string(99968 * 2 / 16065 * 16065) + "(default)"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExtendExpandTree fresh;
        c.change(fresh);
        EXPECT_EQ(sizesOf(fresh), c.expected);
    }
}

TEST(ExtendLogicalDriveSizes, OnlyAControllerOfUnlimitedSizesOffersMoreThan32BitsOfBlocks)
{
    constexpr std::size_t FLAGS_BYTE = 145;
    constexpr std::uint8_t SAS_AND_UNLIMITED = 0x20 | 0x80;
    // The same array is measured under both kinds of controller, so the difference in the maximum
    // comes from the flag byte alone.
    for (const bool unlimited : {false, true}) {
        SCOPED_TRACE(unlimited);
        ExtendExpandTree bench;
        if (unlimited) {
            IDENTIFY_CONTROLLER identify{};
            // The flags are set by byte offset in an otherwise zeroed structure, so this depends
            // on the layout of IDENTIFY_CONTROLLER.
            reinterpret_cast<std::uint8_t*>(&identify)[FLAGS_BYTE] = SAS_AND_UNLIMITED;
            bench.tree.controller->setIdentifyFlags(identify);
        }
        // About 3000040000 blocks per drive on two data drives.
        publish(*bench.array, ArrayNames::ATTR_NAME_FREE_BLOCKS, "9000000000");
        WriteExtendLogicalDrive operation;
        const auto sizeClass = Operations::Creation::firstChild(operation.GetCapability(bench.logicalDrive));
        // The lines below dereference the capability, so the test has to stop here when there is
        // none.
        ASSERT_TRUE(sizeClass);
        const auto largest = Common::toNumber<std::uint64_t>(sizeClass->GetValueFor(Cap::ATTR_NAME_MAXIMUM_VALUE));
        if (unlimited) {
            EXPECT_GT(largest, 6000000000U);
        } else {
            // 4294967295 is the largest 32-bit count. The array could give about 6000080000
            // blocks, so the maximum must be held at the limit and not wrapped.
            EXPECT_EQ(largest, 4294967295U);
        }
    }
}

TEST_F(ExtendLogicalDrive, AlignmentReservesRoomOnlyFromTheFreeBlocks)
{
    // Turned on before the sizes are asked for and kept on for both checks in this test.
    const AlignmentSupport on(true);
    // 1 MiB alignment reserves 2047 blocks per drive: the free space keeps the rest.
    publish(*bench.array, ArrayNames::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE, "1048576");
    // 97921 blocks per drive: 47 strips and 1665 blocks.
    const std::uint64_t reserved = (47 * 2048 * 2 + 1665) / CYLINDER_32 * CYLINDER_32;
    // 47 strips on two drives are 192512 blocks, and 1665 more make 194177, which holds 23
    // cylinders of 8160. The maximum is therefore 187680, one cylinder less than without
    // alignment.
    EXPECT_EQ(sizes(), "80000.." + std::to_string(reserved) + " 80000(current) " + std::to_string(reserved) + "(default)");
    // A reserve above the free blocks leaves the logical drive's own blocks alone, and no
    // larger size.
    publish(*bench.array, ArrayNames::ATTR_NAME_FREE_BLOCKS, "3000");
    EXPECT_EQ(sizes(), "none");
}

struct AvailabilityCase {
    const char* name;
    std::function<void(ExtendExpandTree&)> change;
    std::string expected;
    // Defaults to off, so the rows that do not concern alignment can leave it out.
    bool alignmentSupport = false;
};

// Adds a spare with an erase in progress and ties it to the array. The association is needed
// because the drive has to be found from the array, not just exist in the tree.
void erasingSpare(ExtendExpandTree& bench)
{
    auto spare = bench.tree.addPhysicalDrive(9, 0x6009, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    publish(*spare, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    Common::shared_ptr<Core::DeviceAssociation> spares(new Core::DeviceAssociation(Common::string(ArrayNames::ASSOCIATION_SPARE_DRIVE)));
    spares->PublishDevice(spare);
    bench.array->PublishAssociation(spares);
}

TEST_F(ExtendLogicalDrive, TheFirstFailingTestNamesTheReason)
{
    const std::string unaligned = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES;
    // Shared by two rows, so that the same mark is seen with the switch off and on. It refuses the
    // operation only when alignment support is on.
    const auto markUnaligned = [](ExtendExpandTree& b) {
        publish(*b.array, ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE);
    };
    // Apart from the first, the rows disturb the bench in one respect. A missing array status does
    // not refuse, unlike a bad one. When the next data offset is missing, the answer is still the
    // general lack of space, not a reason particular to new logical drives.
    const std::vector<AvailabilityCase> cases = {
        {"a data logical drive with room to grow", [](ExtendExpandTree&) {}, AVAILABLE},
        {"a caching logical drive",
         [](ExtendExpandTree& b) { publish(*b.logicalDrive, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a transforming array",
         [](ExtendExpandTree& b) { publish(*b.array, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"unaligned logical drives, alignment off", markUnaligned, AVAILABLE},
        {"unaligned logical drives, alignment on", markUnaligned, unaligned, true},
        {"a spare being erased", erasingSpare, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING},
        {"the logical drive being erased",
         [](ExtendExpandTree& b) { publish(*b.logicalDrive, LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING},
        {"an initializing logical drive on the array",
         [](ExtendExpandTree& b) { publish(*b.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"an array with a failed drive",
         [](ExtendExpandTree& b) { publish(*b.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"an array without a status", [](ExtendExpandTree& b) { b.array->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); }, AVAILABLE},
        {"another logical drive failed",
         [](ExtendExpandTree& b) {
             // The failure is on a second logical drive while the one being grown stays as it was,
             // so the whole array has to be searched.
             publish(*b.addLogicalDrive(1, 40000, 1000), LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
        {"no larger size",
         [](ExtendExpandTree& b) { publish(*b.logicalDrive, LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(LARGEST).c_str()); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE},
        {"the array refuses a new logical drive for its own reason",
         [](ExtendExpandTree& b) { b.array->UnpublishAttribute(ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE},
    };
    for (const AvailabilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the tree is built and dropped at the end of the round, so the switch does not
        // carry into the next row.
        const AlignmentSupport alignment(c.alignmentSupport);
        ExtendExpandTree fresh;
        c.change(fresh);
        WriteExtendLogicalDrive operation;
        EXPECT_EQ(answerOf(operation.GetFilter()->Apply(fresh.logicalDrive)), c.expected);
    }
}

TEST_F(ExtendLogicalDrive, CommitsTheLargerSizeOnTheSameOffset)
{
    const Core::OperationReturn result = extendTo(LARGEST);
    ASSERT_TRUE(result.IsSuccess()) << text(result, Result::ATTR_NAME_STATUS);
    const auto written = bench.writes();
    // Later lines index the first write, so the count is asserted and not merely expected.
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(written[0].unit & 0xFFFF, 0U);
    const LOGICAL_DRIVE_CONFIG record = ExtendExpandTree::recordOf(written[0]);
    EXPECT_EQ(record.dwDataOffset, 0U);
    // 195840 / 8160 = 24 cylinders. The size is compared through the geometry because that is how
    // the record carries it here.
    EXPECT_EQ(record.logicalDriveParamTable.wMaxCylinders, LARGEST / CYLINDER_32);
    EXPECT_EQ(record.logicalDriveParamTable.bSectorsPerTrack, 32);
    EXPECT_EQ(record.dwSignature, 0x5AFE0000U) << "the logical drive keeps its identity";
}

TEST_F(ExtendLogicalDrive, ARequestInTheLastMegabyteReachesTheLargestSize)
{
    // Clears the low 11 bits: 195840 becomes 194560, the start of the last 2048-block unit.
    // Requests of 194560 and 196607 both give 24 cylinders, although the first alone would hold
    // only 23 and the second is above the maximum. A request of 194558 is outside the unit and
    // stays at 23.
    const std::uint64_t unit = LARGEST & ~std::uint64_t{2047};
    struct Case {
        std::uint64_t requested;
        std::uint64_t cylinders;
    };
    // Below the unit the request is planned as given, in whole cylinders.
    for (const Case c : {Case{unit, LARGEST / CYLINDER_32}, Case{unit + 2047, LARGEST / CYLINDER_32}, Case{unit - 2, (unit - 2) / CYLINDER_32}}) {
        SCOPED_TRACE(c.requested);
        ExtendExpandTree fresh;
        const Core::OperationReturn result = ExtendExpandTree::perform(
            *fresh.logicalDrive, new WriteExtendLogicalDrive, {{LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(c.requested)}});
        ASSERT_TRUE(result.IsSuccess());
        ASSERT_EQ(fresh.writes().size(), 1U);
        EXPECT_EQ(ExtendExpandTree::recordOf(fresh.writes()[0]).logicalDriveParamTable.wMaxCylinders, c.cylinders);
    }
}

TEST_F(ExtendLogicalDrive, RefusesSizesOutsideTheOfferBeforePlanning)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> arguments;
        const char* status;
    };
    // The bounds are tested one step outside. 79999 is one block under the present 80000, and
    // (195840 | 2047) + 1 = 196608 is the first size past the unit that is still taken as the
    // maximum.
    const std::vector<Case> cases = {
        {"no size", {}, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"smaller than the present size", {{LogicalNames::ATTR_NAME_USEABLE_BLOCKS, "79999"}}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"past the largest size", {{LogicalNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string((LARGEST | 2047) + 1)}},
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtendExpandTree fresh;
        const Core::OperationReturn result = ExtendExpandTree::perform(*fresh.logicalDrive, new WriteExtendLogicalDrive, c.arguments);
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status);
        // A missing size and a bad one both name the argument at fault, so the caller knows which
        // value to correct.
        EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), LogicalNames::ATTR_NAME_USEABLE_BLOCKS);
        EXPECT_TRUE(fresh.writes().empty());
    }
}

TEST_F(ExtendLogicalDrive, AFailedCommitIsReportedAndItsPlanReleased)
{
    // Both configuration commands are made to fail, so the commit cannot succeed through either of
    // them.
    bench.stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION);
    bench.stub.fail(ReadsTest::CONTROLLER_HANDLE, SET_CONFIGURATION);
    EXPECT_FALSE(extendTo(LARGEST).IsSuccess());
    VirtualArrayFactory factory;
    // Asks for a plan of the same array again. The present 80000 blocks on two data drives are
    // 40000 per drive, so any larger figure would mean that the failed plan had been kept.
    const auto plan = factory.getVirtualArray(bench.array);
    ASSERT_EQ(plan->logicalDrives().size(), 1U);
    EXPECT_EQ(plan->logicalDrives().front().m_blocksPerDrive, 40000U) << "the next plan starts from the array as it is";
    // A plan taken from the factory is given back to it, here as in the operation under test.
    factory.releaseVirtualArray(plan);
}

}  // namespace
