#include <gtest/gtest.h>

#include "commands/TolkTraits.h"
#include "interface/StorageModNames.h"
#include "operations/framework/LogicalDriveDiskSearch.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

// What a logical drive's disk is known to be after its search and its identification read: a
// search that could not ask every disk, or an identification not read of a drive whose disk the
// host finds by that identifier, takes away the drive's disk name and that the operating system
// does not use it, and names the read; a disk the driver names by the drive's place stays known.
namespace {

using Operations::CommandKind;
using Operations::ReadFault;
using Operations::UnreadRead;
using Operations::UnreadReads;
namespace Names = Interface::StorageMod::LogicalDrive;

constexpr std::uint8_t IDENTIFY = IdentifyLogicalDriveTrait::OPCODE;
constexpr std::uint8_t INQUIRY = ScsiOperationCode::INQUIRY;
constexpr std::uint8_t CACHE = SenseControllerCacheConfigStatusTrait::OPCODE;

struct DiskCase {
    const char* name;
    Operations::DiskSearch search;
    bool identificationUnread;
    // Whether the drive still says that the operating system does not use it and names its disk.
    bool useKnown;
    bool nameKept;
    UnreadReads unknownDiskReads;
};

void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.name; }

const DiskCase CASES[] = {
    {"SearchOfEveryDiskAndIdentificationRead", {}, false, true, true, {}},
    {"SearchThatDidNotAskEveryDisk", {true, false, false}, false, false, true, {{INQUIRY, ReadFault::COMMAND_FAILED, CommandKind::SCSI}}},
    {"SearchWhoseDiskTimedOut", {true, true, false}, false, false, true, {{INQUIRY, ReadFault::TIMED_OUT, CommandKind::SCSI}}},
    {"SearchWhoseDiskAnsweredShort", {true, false, false, true}, false, false, true,
     {{INQUIRY, ReadFault::CUT_SHORT, CommandKind::SCSI}}},
    {"SearchWhoseDisksTimedOutAndAnsweredShort", {true, true, false, true}, false, false, true,
     {{INQUIRY, ReadFault::TIMED_OUT, CommandKind::SCSI}}},
    {"IdentificationUnreadOfADiskFoundByItsIdentifier", {}, true, false, false, {{IDENTIFY, ReadFault::NOT_VALID}}},
    {"IdentificationUnreadOfADiskNamedByThePlace", {false, false, true}, true, true, true, {}},
    {"BothUnread", {true, false, false}, true, false, false,
     {{IDENTIFY, ReadFault::NOT_VALID}, {INQUIRY, ReadFault::COMMAND_FAILED, CommandKind::SCSI}}},
};

class LogicalDriveDisk : public ::testing::TestWithParam<DiskCase> {
protected:
    Common::shared_ptr<SchemaTest::Plain> drive = SchemaTest::Make<SchemaTest::Plain>("ld");

    void publish(const char* name, const char* value)
    {
        drive->PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value))));
    }
};

TEST_P(LogicalDriveDisk, IsKnownOnlyFromTheReadsItRestsOn)
{
    const DiskCase& c = GetParam();
    publish(Names::ATTR_NAME_DRIVE_IN_USE_BY_OS, Names::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE);
    publish(Names::ATTR_NAME_DRIVE_ACCESS_NAME, "/dev/sdb");
    Operations::noteDiskSearch(*drive, c.search);
    // A read of the controller's that the disk does not rest on.
    Operations::markUnread(*drive, CACHE, ReadFault::CUT_SHORT);
    if (c.identificationUnread) {
        Operations::noteIdentificationUnread(*drive);
        Operations::markUnread(*drive, IDENTIFY, ReadFault::NOT_VALID);
    }
    EXPECT_EQ(drive->HasAttributeAndIs(Names::ATTR_NAME_DRIVE_IN_USE_BY_OS, Names::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE), c.useKnown);
    EXPECT_EQ(drive->HasAttribute(Names::ATTR_NAME_DRIVE_ACCESS_NAME), c.nameKept);
    EXPECT_EQ(Operations::unknownDiskReadsOf(*drive), c.unknownDiskReads);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogicalDriveDisk, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<DiskCase>& info) { return info.param.name; });

} // namespace
