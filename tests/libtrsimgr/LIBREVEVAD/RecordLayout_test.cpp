#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"

using namespace ReveVad;

namespace {

// One field (or, with an empty field name, the whole record) as laid out for 4-byte
// pointers, with the number of pointer fields in front of it.
struct LayoutCase {
    const char* record;
    const char* field;
    std::size_t actual;
    std::size_t offset32;
    std::size_t pointersBefore;
};

#define FIELD(rec, field, offset32, pointers) {#rec, #field, offsetof(rec, field), offset32, pointers}
#define SIZE(rec, size32, pointers) {#rec, "", sizeof(rec), size32, pointers}

const LayoutCase layoutCases[] = {
    SIZE(REVEVAD_HOST_DEVICE_INFO, 624, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, busType, 0, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, slotKind, 4, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, slotNumber, 8, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, cabinet, 10, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, cell, 12, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, ioCabinet, 14, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, ioBay, 16, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, ioChassis, 18, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, vendorId, 20, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, deviceId, 22, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, classCode, 24, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, boardId, 28, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, pciDomain, 32, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, pciBus, 34, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, pciDevice, 35, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, pciFunction, 36, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, serialNumber, 40, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, firmwareVersion, 104, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, optionRomVersion, 360, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, bladeSlot, 616, 0),
    FIELD(REVEVAD_HOST_DEVICE_INFO, driverKind, 620, 0),

    SIZE(REVEVAD_FIBRE_DEVICE_INFO, 24, 0),
    FIELD(REVEVAD_FIBRE_DEVICE_INFO, nodeWwn, 0, 0),
    FIELD(REVEVAD_FIBRE_DEVICE_INFO, portWwn, 8, 0),
    FIELD(REVEVAD_FIBRE_DEVICE_INFO, portOwner, 16, 0),
    FIELD(REVEVAD_FIBRE_DEVICE_INFO, fcAddressMid, 17, 0),
    FIELD(REVEVAD_FIBRE_DEVICE_INFO, fcAddressHigh, 18, 0),
    FIELD(REVEVAD_FIBRE_DEVICE_INFO, fcAddressLow, 19, 0),
    FIELD(REVEVAD_FIBRE_DEVICE_INFO, portState, 20, 0),

    SIZE(REVEVAD_VERSION_INFO, 20, 0),
    FIELD(REVEVAD_VERSION_INFO, signature, 0, 0),

    SIZE(REVEVAD_SCSI_ADDRESSING_INFO, 3, 0),
    FIELD(REVEVAD_SCSI_ADDRESSING_INFO, bus, 0, 0),
    FIELD(REVEVAD_SCSI_ADDRESSING_INFO, target, 1, 0),
    FIELD(REVEVAD_SCSI_ADDRESSING_INFO, lun, 2, 0),

    SIZE(REVEVAD_PRESENCE_INFO, 1, 0),

    SIZE(REVEVAD_REMOTE_DEVICE_INFO, 76, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, deviceType, 0, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, busType, 2, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, vendorId, 3, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, productId, 11, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, port, 32, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, reserved33, 33, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, serialNumber, 34, 0),
    FIELD(REVEVAD_REMOTE_DEVICE_INFO, lunAddress, 66, 0),

    SIZE(REVEVAD_DRIVE_INFO, 328, 0),
    FIELD(REVEVAD_DRIVE_INFO, deviceNode, 0, 0),
    FIELD(REVEVAD_DRIVE_INFO, deviceNodeEnd, 24, 0),
    FIELD(REVEVAD_DRIVE_INFO, vpd83Id, 26, 0),
    FIELD(REVEVAD_DRIVE_INFO, enclosureProductId, 42, 0),
    FIELD(REVEVAD_DRIVE_INFO, enclosureWwid, 58, 0),
    FIELD(REVEVAD_DRIVE_INFO, externalFlag, 66, 0),
    FIELD(REVEVAD_DRIVE_INFO, lvmNode, 67, 0),

    SIZE(REVEVAD_OBJECT_INFO, 12, 0),
    FIELD(REVEVAD_OBJECT_INFO, objectType, 0, 0),
    FIELD(REVEVAD_OBJECT_INFO, classType, 4, 0),
    FIELD(REVEVAD_OBJECT_INFO, capabilities, 8, 0),

    SIZE(REVEVAD_DISK_EXTENT_INFO, 280, 0),
    FIELD(REVEVAD_DISK_EXTENT_INFO, extentIndex, 0, 0),
    FIELD(REVEVAD_DISK_EXTENT_INFO, startOffset, 4, 0),
    FIELD(REVEVAD_DISK_EXTENT_INFO, extentSize, 12, 0),
    FIELD(REVEVAD_DISK_EXTENT_INFO, mountPointCount, 20, 0),
    FIELD(REVEVAD_DISK_EXTENT_INFO, mountPoint, 24, 0),

    SIZE(REVEVAD_TOLK_INFO, 4, 0),

    SIZE(REVEVAD_FIBRE_HBA_INFO, 1608, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, manufacturer, 0, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, model, 64, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, modelDescription, 320, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, nodeSymbolicName, 576, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, hardwareVersion, 832, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, driverVersion, 1088, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, driverName, 1344, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, vendorSpecificId, 1600, 0),
    FIELD(REVEVAD_FIBRE_HBA_INFO, numberOfPorts, 1604, 0),

    SIZE(REVEVAD_SCSI_LUN_INFO, 8, 0),
    SIZE(REVEVAD_LVMNODE_INFO, 256, 0),

    SIZE(REVEVAD_NONVT_PHYS_DRV_INFO, 629, 0),
    FIELD(REVEVAD_NONVT_PHYS_DRV_INFO, scsiHost, 0, 0),
    FIELD(REVEVAD_NONVT_PHYS_DRV_INFO, scsiChannel, 1, 0),
    FIELD(REVEVAD_NONVT_PHYS_DRV_INFO, scsiTarget, 2, 0),
    FIELD(REVEVAD_NONVT_PHYS_DRV_INFO, scsiLun, 3, 0),
    FIELD(REVEVAD_NONVT_PHYS_DRV_INFO, driveType, 6, 0),
    FIELD(REVEVAD_NONVT_PHYS_DRV_INFO, deviceName, 7, 0),

    SIZE(REVEVAD_NONVT_HOST_DEVICE_INFO, 332, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, pciBus, 0, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, pciDevice, 1, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, pciFunction, 2, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, scsiHost, 3, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, hostFlags, 4, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, deviceName, 5, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, description, 85, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, adapterFlags, 325, 0),
    FIELD(REVEVAD_NONVT_HOST_DEVICE_INFO, boardId, 328, 0),

    SIZE(REVEVAD_CSMI_DEVICE_INFO, 20, 0),
    FIELD(REVEVAD_CSMI_DEVICE_INFO, deviceType, 0, 0),
    FIELD(REVEVAD_CSMI_DEVICE_INFO, phyIdentifier, 1, 0),
    FIELD(REVEVAD_CSMI_DEVICE_INFO, sasAddress, 2, 0),
    FIELD(REVEVAD_CSMI_DEVICE_INFO, routeByte1, 10, 0),
    FIELD(REVEVAD_CSMI_DEVICE_INFO, routeAddress, 11, 0),
    FIELD(REVEVAD_CSMI_DEVICE_INFO, routeByte2, 19, 0),

    SIZE(REVEVAD_TOLK_REQUEST, 40, 2),
    FIELD(REVEVAD_TOLK_REQUEST, command, 0, 0),
    FIELD(REVEVAD_TOLK_REQUEST, commandAddress, 4, 0),
    FIELD(REVEVAD_TOLK_REQUEST, unitSelector, 8, 0),
    FIELD(REVEVAD_TOLK_REQUEST, dataBuffer, 12, 0),
    FIELD(REVEVAD_TOLK_REQUEST, dataLength, 16, 1),
    FIELD(REVEVAD_TOLK_REQUEST, timeoutSeconds, 20, 1),
    FIELD(REVEVAD_TOLK_REQUEST, senseBuffer, 24, 1),
    FIELD(REVEVAD_TOLK_REQUEST, senseLength, 28, 2),
    FIELD(REVEVAD_TOLK_REQUEST, scsiStatus, 32, 2),
    FIELD(REVEVAD_TOLK_REQUEST, commandStatus, 34, 2),
    FIELD(REVEVAD_TOLK_REQUEST, transferLength, 36, 2),

    SIZE(REVEVAD_SCSI_REQUEST, 40, 3),
    FIELD(REVEVAD_SCSI_REQUEST, cdb, 0, 0),
    FIELD(REVEVAD_SCSI_REQUEST, cdbLength, 4, 1),
    FIELD(REVEVAD_SCSI_REQUEST, dataBuffer, 8, 1),
    FIELD(REVEVAD_SCSI_REQUEST, dataLength, 12, 2),
    FIELD(REVEVAD_SCSI_REQUEST, cdbTail, 16, 2),
    FIELD(REVEVAD_SCSI_REQUEST, timeoutSeconds, 20, 2),
    FIELD(REVEVAD_SCSI_REQUEST, scsiStatus, 24, 2),
    FIELD(REVEVAD_SCSI_REQUEST, senseBuffer, 28, 2),
    FIELD(REVEVAD_SCSI_REQUEST, senseLength, 32, 3),
    FIELD(REVEVAD_SCSI_REQUEST, commandStatus, 36, 3),

    SIZE(REVEVAD_CSMI_REQUEST, 12, 1),
    FIELD(REVEVAD_CSMI_REQUEST, buffer, 0, 0),
    FIELD(REVEVAD_CSMI_REQUEST, bufferLength, 4, 1),
    FIELD(REVEVAD_CSMI_REQUEST, returnCode, 8, 1),

    SIZE(REVEVAD_PASSTHRU_REQUEST, 48, 3),
    FIELD(REVEVAD_PASSTHRU_REQUEST, targetAddress, 0, 0),
    FIELD(REVEVAD_PASSTHRU_REQUEST, scsiRequest, 8, 0),

    SIZE(REVEVAD_SYSTEM_EV_REQUEST, 12, 2),
    FIELD(REVEVAD_SYSTEM_EV_REQUEST, variableName, 0, 0),
    FIELD(REVEVAD_SYSTEM_EV_REQUEST, valueBuffer, 4, 1),
    FIELD(REVEVAD_SYSTEM_EV_REQUEST, valueLength, 8, 2),

    SIZE(REVEVAD_REG_NEW_DISK, 10, 0),
    SIZE(REVEVAD_DEREG_NEW_DISK, 2, 0),

    SIZE(REVEVAD_REG_EVENT, 16, 2),
    FIELD(REVEVAD_REG_EVENT, kind, 0, 0),
    FIELD(REVEVAD_REG_EVENT, intervalSeconds, 4, 0),
    FIELD(REVEVAD_REG_EVENT, callback, 8, 0),
    FIELD(REVEVAD_REG_EVENT, context, 12, 1),

    SIZE(REVEVAD_DEREG_EVENT, 8, 1),
    FIELD(REVEVAD_DEREG_EVENT, kind, 0, 0),
    FIELD(REVEVAD_DEREG_EVENT, context, 4, 0),

    SIZE(REVEVAD_TIME, 16, 0),
    FIELD(REVEVAD_TIME, yearsSince1900, 0, 0),
    FIELD(REVEVAD_TIME, month, 2, 0),
    FIELD(REVEVAD_TIME, day, 4, 0),
    FIELD(REVEVAD_TIME, hour, 6, 0),
    FIELD(REVEVAD_TIME, minute, 8, 0),
    FIELD(REVEVAD_TIME, second, 10, 0),
    FIELD(REVEVAD_TIME, secondsSinceEpoch, 12, 0),

    SIZE(REVEVAD_EVENT_TOPOLOGY_CHANGE, 20, 1),
    FIELD(REVEVAD_EVENT_TOPOLOGY_CHANGE, time, 0, 0),
    FIELD(REVEVAD_EVENT_TOPOLOGY_CHANGE, closestObject, 16, 0),

    SIZE(REVEVAD_EVENT_FIRMWARE_EVENT, 28, 2),
    FIELD(REVEVAD_EVENT_FIRMWARE_EVENT, time, 0, 0),
    FIELD(REVEVAD_EVENT_FIRMWARE_EVENT, closestObject, 16, 0),
    FIELD(REVEVAD_EVENT_FIRMWARE_EVENT, value, 20, 1),
    FIELD(REVEVAD_EVENT_FIRMWARE_EVENT, data, 24, 1),

    SIZE(REVEVAD_XML_REPORT_INFO, 8, 2),
    FIELD(REVEVAD_XML_REPORT_INFO, formatter, 0, 0),
    FIELD(REVEVAD_XML_REPORT_INFO, text, 4, 1),
};

#undef FIELD
#undef SIZE

TEST(RecordLayoutTest, SizesAndOffsetsMatchTheContractWithNativePointers)
{
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(std::string(c.record) + (*c.field ? "::" : " size") + c.field);
        EXPECT_EQ(c.actual, c.offset32 + c.pointersBefore * (sizeof(void*) - 4));
    }
}

// Bytes written through the record's fields land little-endian at their offsets, with no
// padding in between (a packed record).
TEST(RecordLayoutTest, FieldsLandAtTheirBytes)
{
    REVEVAD_DISK_EXTENT_INFO extent{};
    extent.startOffset = 0x0102030405060708ull;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&extent);
    EXPECT_EQ(bytes[4], 0x08);
    EXPECT_EQ(bytes[11], 0x01);

    REVEVAD_REMOTE_DEVICE_INFO remote{};
    remote.deviceType = 12;
    remote.busType = BusType::fibreChannel;
    remote.vendorId[0] = 'T';
    const auto* remoteBytes = reinterpret_cast<const std::uint8_t*>(&remote);
    EXPECT_EQ(remoteBytes[0], 12);
    EXPECT_EQ(remoteBytes[2], 4);
    EXPECT_EQ(remoteBytes[3], 'T');
}

// The minimum size of every code, as the contract gives it for 4-byte pointers.
struct MinimumCase {
    CodeFamily family;
    std::uint32_t code;
    std::uint8_t receivers;
    std::size_t size32;
    std::size_t pointers;
};

const MinimumCase minimumCases[] = {
    {CodeFamily::info, 1, Receiver::device, 624, 0},
    {CodeFamily::info, 2, Receiver::device, 24, 0},
    {CodeFamily::info, 3, Receiver::device, 20, 0},
    {CodeFamily::info, 4, Receiver::device, 3, 0},
    {CodeFamily::info, 5, Receiver::device, 1, 0},
    {CodeFamily::info, 6, Receiver::device, 76, 0},
    {CodeFamily::info, 7, Receiver::device, 328, 0},
    {CodeFamily::info, 8, Receiver::device | Receiver::root, 12, 0},
    {CodeFamily::info, 9, Receiver::device, 280, 0},
    {CodeFamily::info, 10, Receiver::device | Receiver::root, 8, 2},
    {CodeFamily::info, 11, Receiver::device, 4, 0},
    {CodeFamily::info, 12, Receiver::device, 1608, 0},
    {CodeFamily::info, 13, Receiver::device, 8, 0},
    {CodeFamily::info, 14, Receiver::device, 256, 0},
    {CodeFamily::info, 15, Receiver::device, 629, 0},
    {CodeFamily::info, 16, Receiver::device, 332, 0},
    {CodeFamily::info, 17, Receiver::device, 20, 0},
    {CodeFamily::set, 0x6001, Receiver::device, 10, 0},
    {CodeFamily::set, 0x6002, Receiver::device, 2, 0},
    {CodeFamily::set, 0x6003, Receiver::root, 16, 2},
    {CodeFamily::set, 0x6004, Receiver::root, 8, 1},
    {CodeFamily::set, 0x6005, Receiver::root, 4, 0},
    {CodeFamily::control, 0x8001, Receiver::device, 40, 2},
    {CodeFamily::control, 0x8002, Receiver::device, 40, 3},
    {CodeFamily::control, 0x8003, Receiver::root, 12, 2},
    {CodeFamily::control, 0x8004, Receiver::device, 12, 1},
    {CodeFamily::control, 0x8005, Receiver::device, 48, 3},
};

TEST(CodeTableTest, EveryCodeHasItsReceiversAndMinimumSize)
{
    ASSERT_EQ(std::size(CODE_TABLE), std::size(minimumCases));
    for (const MinimumCase& c : minimumCases) {
        SCOPED_TRACE(c.code);
        for (std::uint8_t receiver : {Receiver::device, Receiver::root}) {
            const CodeSpec* row = findCode(c.family, c.code, receiver);
            if ((c.receivers & receiver) == 0) {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->minimumSize, c.size32 + c.pointers * (sizeof(void*) - 4));
        }
    }
}

TEST(CodeTableTest, CodesOutsideTheTableAreNotFound)
{
    const struct {
        CodeFamily family;
        std::uint32_t code;
    } unknown[] = {
        {CodeFamily::info, 0},        {CodeFamily::info, 18},       {CodeFamily::info, 0x6001},
        {CodeFamily::set, 0x6000},    {CodeFamily::set, 0x6006},    {CodeFamily::set, 8},
        {CodeFamily::control, 0x8000}, {CodeFamily::control, 0x8006}, {CodeFamily::control, 0x6003},
    };
    for (const auto& c : unknown) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(findCode(c.family, c.code, Receiver::device), nullptr);
        EXPECT_EQ(findCode(c.family, c.code, Receiver::root), nullptr);
    }
}

TEST(ObjectTypeNamesTest, EighteenRowsInStoredOrder)
{
    const ValueToString expected[] = {
        {0, "Root"},
        {1, "FibreChannel"},
        {2, "HostArray"},
        {3, "HostSCSI"},
        {0x8000, "HostController"},
        {0x8001, "RemoteDevice"},
        {0x8003, "LogicalDisk"},
        {0x8005, "PhysicalDisk"},
        {0x800E, "CSMI Device"},
        {0x800F, "CVP"},
        {0x8007, "Tape"},
        {0x8002, "Chassis"},
        {0x8008, "DiskExtent"},
        {0x8009, "LogicalDiskLocal"},
        {0x800A, "LogicalDiskExternal"},
        {0x800B, "FailedHostController"},
        {0x800C, "NonVantisController"},
        {0x800D, "NonVantisPhysicalDisk"},
    };
    ASSERT_EQ(std::size(OBJECT_TYPE_NAMES), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(OBJECT_TYPE_NAMES[i].type, expected[i].type);
        EXPECT_STREQ(OBJECT_TYPE_NAMES[i].name, expected[i].name);
        EXPECT_STREQ(objectTypeName(expected[i].type), expected[i].name);
    }
}

TEST(ObjectTypeNamesTest, TypesWithoutARowHaveTheEmptyName)
{
    for (std::uint32_t type : {ObjectType::nonVantisClass, ObjectType::none, 4u, 0x8004u, 0x8010u,
                               ObjectType::hostController | rescanFlag}) {
        SCOPED_TRACE(type);
        EXPECT_STREQ(objectTypeName(type), "");
    }
}

TEST(TypeArgumentTest, RescanFlagIsClearedAndNothingElse)
{
    EXPECT_EQ(withoutRescanFlag(0x4002), ObjectType::hostArray);
    EXPECT_EQ(withoutRescanFlag(0xC001), ObjectType::remoteDevice);
    EXPECT_EQ(withoutRescanFlag(ObjectType::logicalDisk), ObjectType::logicalDisk);
    EXPECT_EQ(withoutRescanFlag(0xFFFFFFFF), 0xFFFFBFFFu);
}

} // namespace
