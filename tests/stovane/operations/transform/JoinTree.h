/*
 * Builds two arrays whose logical drives refer to each other crosswise, and loads the stub with
 * one configuration record per drive. The constructor fixes the record length, marks the
 * controller as supporting split mirrors and calls addArray for both sides; addArray calls
 * addLogicalDrive for each position, which ends in answerRecord. A drive's side is derived from
 * its number alone, while its position sets the offset and the signatures, so both have to stay in
 * step.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ShrinkTree.h"

// A controller with a split array A (drives 0 and 1) and its partner B (drives 2 and 3), each
// holding RAID 0 logical drives that name each other by their signatures: A's drive n pairs
// with B's drive 10 + n. The recording router answers each logical drive's configuration read
// with its record.
namespace JoinTest {

using namespace ShrinkTest;

constexpr std::uint8_t JOIN_SPLIT = 0x5E;
constexpr std::uint8_t PAUSE = 0x98;
constexpr std::uint8_t RESUME = 0x99;
// Allows ten pairs at most: an eleventh drive of A would get number 10, count as a drive of B and
// share its key in `drives`.
constexpr std::uint16_t PARTNER_OFFSET = 10;

struct SplitArrays {
    // The record is 512 bytes for up to 128 physical drives; above that it grows by one bit per
    // drive, rounded up to bytes. A limit of 256 gives 512 + 263 / 8 = 544. The length is settled
    // before the body runs, because the records made there depend on it.
    SplitArrays(std::uint16_t pairs = 2, std::uint16_t partnerDrives = 0, std::uint16_t physicalDriveLimit = 128)
        : tree(true, 32, physicalDriveLimit)
        , recordLength(physicalDriveLimit > 128 ? 512 + (physicalDriveLimit + 7) / 8 : 512)
    {
        // Zero means as many as in A, so an empty partner cannot be requested. An unequal count
        // leaves drives without a counterpart: with 2 and 1, drive 1 names 0x201, which no drive
        // carries.
        if (partnerDrives == 0)
            partnerDrives = pairs;
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        setPrivate(*tree.controller, ControllerNames::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, ControllerNames::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE);
        setPrivate(*tree.controller, ControllerNames::ATTR_NAME_SPLIT_MIRROR_ENABLED, ControllerNames::ATTR_VALUE_SPLIT_MIRROR_ENABLED_TRUE);
        setPrivate(*tree.controller, ControllerNames::ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED,
                   ControllerNames::ATTR_VALUE_ONLINE_SPLIT_MIRROR_ENABLED_TRUE);
        array = addArray(1, {0, 1}, pairs, 0);
        partner = addArray(2, {2, 3}, partnerDrives, PARTNER_OFFSET);
    }

    // Gives consecutive numbers, so numbers(2, 10) is {10, 11}; a count of 0 gives an empty list.
    std::vector<std::uint32_t> numbers(std::uint16_t count, std::uint16_t first) const
    {
        std::vector<std::uint32_t> list;
        for (std::uint16_t n = 0; n < count; ++n)
            list.push_back(first + n);
        return list;
    }

    Common::shared_ptr<Schema::Array> addArray(std::uint16_t number, const std::vector<std::uint32_t>& drives, std::uint16_t count,
                                               std::uint16_t first)
    {
        // The array is told its logical drive numbers first; the loop below then creates drives
        // with exactly these numbers.
        auto made = tree.addArray(number, {drives, numbers(count, first)});
        publish(*made, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*made, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        publish(*made, ArrayNames::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS");
        for (std::uint16_t n = 0; n < count; ++n)
            addLogicalDrive(*made, first + n, n);
        return made;
    }

    // Logical drive `number` at position `position` of its array; the drives of A and B at one
    // position name each other.
    void addLogicalDrive(Schema::Array& into, std::uint16_t number, std::uint16_t position)
    {
        const bool inPartner = number >= PARTNER_OFFSET;
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, &into);
        // Lets a test reach a drive by its number, whichever array holds it.
        drives[number] = drive;
        publish(*drive, DriveNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0);
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, "1000");
        // Drives lie 1000 blocks apart by position, so both halves of a pair start at the same
        // offset in their arrays.
        publish(*drive, DriveNames::ATTR_NAME_DATA_OFFSET, std::to_string(position * 1000).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "128");
        publish(*drive, DriveNames::ATTR_NAME_SECTORS, "32");
        publish(*drive, DriveNames::ATTR_NAME_ARRAY_ACCELERATOR, DriveNames::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
        // The two texts are swapped between the sides: drive 1 has own 0x101 and other 0x201,
        // drive 11 has own 0x201 and other 0x101. The decimal digits are simply put behind "0x",
        // which is enough because the same text is built on both sides.
        const std::string own = "0x" + std::to_string(inPartner ? 200 + position : 100 + position);
        const std::string other = "0x" + std::to_string(inPartner ? 100 + position : 200 + position);
        publish(*drive, DriveNames::ATTR_NAME_SIGNATURE, own.c_str());
        publish(*drive, DriveNames::ATTR_NAME_SIGNATURE_OTHER, other.c_str());
        answerRecord(number, 0);
    }

    // The pairing lives in the published attributes, not here: the record has its own signature
    // per number and the same other signature, 0x1234, for all drives. Several fields start out
    // nonzero, so a test can see whether an operation cleared or kept them.
    void answerRecord(std::uint16_t number, std::uint8_t biosDisableFlag)
    {
        LOGICAL_DRIVE_CONFIG record{};
        record.dwSignature = 0x5AFE0000U + number;
        record.wFaultToleranceMode = 0;
        record.wDrivesConsumedForFaultTolerance = 7;
        record.bBreakUpFlags = 1;
        record.dwOtherVolumeSignature = 0x1234;
        record.bBIOSDisableFlag = biosDisableFlag;
        record.dwDriveAssignmentMap = 0xFFFF;
        record.wOffsetToExtendedDriveAssignmentMap = 512;
        record.dwTotalStructureLength = recordLength;
        ReadsTest::Bytes bytes = ReadsTest::bytesOf(record);
        // Brings the answer to the length the record declares. Added bytes are 0xEE rather than 0,
        // so a part left alone can be told from one that was zeroed.
        bytes.resize(recordLength, 0xEE);
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, bytes, number);
    }

    std::string idOf(const Core::Device& device) const { return device.GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str(); }

    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    // A large controller's records carry the extended drive map after their first 512 bytes.
    std::uint32_t recordLength;
    Common::shared_ptr<Schema::Array> array;
    Common::shared_ptr<Schema::Array> partner;
    std::map<std::uint16_t, Common::shared_ptr<Schema::LogicalDrive>> drives;
};

}  // namespace JoinTest
