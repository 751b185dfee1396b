#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/ReplyConsistency.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "tests/stovane/commands/ScriptedDevices.h"

// A logical drive's status record as the controller returned it holds together, or it is not
// taken for the drive's status.
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t EXTENDED_FAILURE_MAP = 1100;
constexpr std::uint16_t EXTENDED_SPARE_MAP = 1140;

Bytes bytesOf(const LOGICAL_DRIVE_STATUS& record)
{
    Bytes bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// An interim-recovery drive of a controller of up to 128 drives: drive 2 failed, drive 6 an
// active spare in its place.
LOGICAL_DRIVE_STATUS recovering()
{
    LOGICAL_DRIVE_STATUS record{};
    record.bUnitStatus = 3;
    record.dwDriveFailureMap = 0x04;
    record.pbBigDriveFailureMap[0] = 0x04;
    record.dwActiveSpareMap = 0x40;
    record.pbBigActiveSpareMap[0] = 0x40;
    record.bBigDriveRebuilding = 0xFF;
    record.wExtendedDriveRebuilding = 0xFFFF;
    record.dwFixedStructureLength = 1048;
    record.dwTotalStructureLength = sizeof record;
    return record;
}

// The same on a controller of 256 drives: the maps in the extended area, drive 200 failed and
// drive 201 its spare.
Bytes extendedRecovering(std::uint16_t failureMap, std::uint16_t spareMap)
{
    LOGICAL_DRIVE_STATUS record = recovering();
    record.pbBigDriveFailureMap[0] = 0;
    record.pbBigActiveSpareMap[0] = 0;
    record.wOffsetToExtendedDriveFailureMap = failureMap;
    record.wOffsetToExtendedActiveSpareMap = spareMap;
    Bytes bytes = bytesOf(record);
    if (failureMap + 32u <= bytes.size() && spareMap + 32u <= bytes.size()) {
        bytes[failureMap + 25u] = 0x01;
        bytes[spareMap + 25u] = 0x02;
    }
    return bytes;
}

// The extended record giving a total length short of the reply: the bytes past it are not the
// record's.
constexpr std::uint32_t SHORTER_TOTAL = 1200;

Bytes shorterExtendedRecovering()
{
    Bytes bytes = extendedRecovering(EXTENDED_FAILURE_MAP, EXTENDED_SPARE_MAP);
    std::memcpy(bytes.data() + offsetof(LOGICAL_DRIVE_STATUS, dwTotalStructureLength), &SHORTER_TOTAL, sizeof SHORTER_TOTAL);
    return bytes;
}

// The shorter record with the one offset at `field` moved to its total length: the area it
// names starts past the record, though inside the reply.
std::function<Bytes()> pastTheRecord(std::size_t field)
{
    return [field] {
        Bytes bytes = shorterExtendedRecovering();
        const auto offset = static_cast<std::uint16_t>(SHORTER_TOTAL);
        std::memcpy(bytes.data() + field, &offset, sizeof offset);
        return bytes;
    };
}

std::function<Bytes()> changed(std::function<void(LOGICAL_DRIVE_STATUS&)> change)
{
    return [change] {
        LOGICAL_DRIVE_STATUS record = recovering();
        change(record);
        return bytesOf(record);
    };
}

struct StatusCase {
    const char* name;
    std::uint16_t physicalDriveLimit;
    std::function<Bytes()> record;
    bool consistent;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

const StatusCase STATUS_CASES[] = {
    {"InterimRecovery", 128, changed([](auto&) {}), true},
    {"AllZeros", 128, [] { return bytesOf(LOGICAL_DRIVE_STATUS{}); }, true},
    {"FirmwareWithoutLengths", 128, changed([](auto& r) { r.dwTotalStructureLength = r.dwFixedStructureLength = 0; }),
     true},
    {"LastDefinedUnitStatus", 128, changed([](auto& r) { r.bUnitStatus = ReplyConsistency::UNIT_STATUS_CODE_COUNT - 1; }),
     true},
    {"UnitStatusBeyondTheDefined", 128, changed([](auto& r) { r.bUnitStatus = ReplyConsistency::UNIT_STATUS_CODE_COUNT; }),
     false},
    {"FailedDriveBeyondTheControllersDrives", 8, changed([](auto& r) { r.pbBigDriveFailureMap[1] = 0x01; }), false},
    {"ActiveSpareBeyondTheControllersDrives", 8, changed([](auto& r) { r.pbBigActiveSpareMap[0] = 0; r.pbBigActiveSpareMap[3] = 0x10; }),
     false},
    {"LastDriveTheControllerCanHold", 8, changed([](auto& r) { r.pbBigDriveFailureMap[0] = 0x80; r.pbBigActiveSpareMap[0] = 0x01; }),
     true},
    {"ExtendedMapsInsideTheReply", 256, [] { return extendedRecovering(EXTENDED_FAILURE_MAP, EXTENDED_SPARE_MAP); }, true},
    {"ExtendedMapTheReplyDoesNotHoldReadsEmpty", 256,
     [] { return extendedRecovering(0, EXTENDED_SPARE_MAP); }, true},
    {"ExtendedMapOffsetBeyondTheTotalLength", 256,
     [] {
         Bytes bytes = extendedRecovering(EXTENDED_FAILURE_MAP, EXTENDED_SPARE_MAP);
         bytes[offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRemapCount)] = 0x00;
         bytes[offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRemapCount) + 1] = 0x06;
         return bytes;
     },
     false},
    {"ExtendedMapsInsideAShorterTotalLength", 256, shorterExtendedRecovering, true},
    // Each offset the record gives of itself, alone past its end.
    {"DriveFailureMapPastTheRecord", 256, pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedDriveFailureMap)), false},
    {"ReplacementDriveMapPastTheRecord", 256, pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedReplacementDriveMap)),
     false},
    {"ActiveSpareMapPastTheRecord", 256, pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap)), false},
    {"ReplacedMarkedOKMapPastTheRecord", 256, pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedReplacedMarkedOKMap)),
     false},
    {"SpareToReplaceMapPastTheRecord", 256, pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedSpareToReplaceMap)), false},
    {"RemapCountPastTheRecord", 256, pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRemapCount)), false},
    {"DriveRebuildPercentagePastTheRecord", 256, pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToDriveRebuildPercentage)), false},
    {"RedundantPathFailureMapPastTheRecord", 256,
     pastTheRecord(offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRedundantPathFailureMap)), false},
    {"LongerThanAnyTransfer", 128, changed([](auto& r) { r.dwTotalStructureLength = 0x00F20000; }), false},
    {"FixedPartBeyondTheTotal", 128, changed([](auto& r) { r.dwFixedStructureLength = r.dwTotalStructureLength + 2; }),
     false},
    // Every byte changed on the way, as a faulty path might: no longer a status.
    {"EveryByteChanged", 128,
     [] {
         Bytes bytes = bytesOf(recovering());
         for (std::size_t i = 0; i < bytes.size(); ++i) {
             bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ (0x3C + 11 * i));
         }
         return bytes;
     },
     false},
};

class StatusRecord : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusRecord, HoldsTogetherOnlyWithADefinedStatusAndMapsInsideTheController)
{
    const StatusCase& c = GetParam();
    TestSupport::ScriptedTOLKDevice controller;
    controller.physicalDriveLimit = c.physicalDriveLimit;
    const Bytes record = c.record();
    EXPECT_EQ(ReplyConsistency::logicalDriveStatus(controller, record.data(), record.size()), c.consistent);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusRecord, ::testing::ValuesIn(STATUS_CASES),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// A reply shorter than the record is judged on the bytes it has and never read past its end.
TEST(StatusRecordCheck, AReplyShorterThanItsRecordIsReadNoFurtherThanItsEnd)
{
    TestSupport::ScriptedTOLKDevice controller;
    const Bytes reply(6, 0);
    EXPECT_TRUE(ReplyConsistency::logicalDriveStatus(controller, reply.data(), reply.size()));
}

} // namespace
