// The command blocks, directions and data lengths of every SCSI command of the catalogue.
#include "ScsiCommandTesting.h"
#include "commands/AccessListCommands.h"
#include "commands/BlockReadCommands.h"
#include "commands/ChassisSerialNumberCommands.h"
#include "commands/DeviceInventoryCommands.h"
#include "commands/EnclosureDiagnosticCommands.h"
#include "commands/ExpanderAndSwitchCommands.h"
#include "commands/FirmwareDownloadCommands.h"
#include "commands/HostAttributeCommands.h"
#include "commands/InquiryCommands.h"
#include "commands/LogPageCommands.h"
#include "commands/ModePageCommands.h"
#include "commands/ReadAutoRevNumber.h"
#include "commands/ReadSOB.h"
#include "commands/SCSIATACommands.h"
#include "commands/SEPSettingsCommands.h"
#include "commands/ScsiBasicCommands.h"
#include "stovane/common/FakeSynchronizationClock.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

using TestSupport::hexBytes;

std::uint8_t g_buffer[70000];
std::uint8_t g_bitmap[32];
std::uint8_t g_byte;
bool g_state;
std::uint32_t g_generation;
VolumeIdentification::Result g_volume;
HostModeAttributeList g_attributes;
HostModeMap g_modes;
SSP2AccessList g_acl;
SSP1AccessList g_acl1;
const std::array<std::uint32_t, 8> g_serial{};

struct BlockCase {
    const char* name;
    std::function<std::unique_ptr<ScsiCommand>()> make;
    const char* cdb;
    std::uint32_t direction;
    std::uint32_t dataLength;
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

template <class Command>
std::unique_ptr<ScsiCommand> withCode(std::unique_ptr<Command> command, const char* code)
{
    command->setAccessCode(code);
    return command;
}

const BlockCase BLOCK_CASES[] = {
    {"VORKScan", [] { return std::make_unique<VORKScan>(); }, "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 3, 0},
    {"TestUnitReady", [] { return std::make_unique<TestUnitReady>(); }, "00 00 00 00 00 00", 4, 0},
    {"ReportStandardInquiry", [] { return std::make_unique<ReportStandardInquiry>(g_buffer); }, "12 00 00 00 5F 00", 0, 95},
    {"SCSIIdentifyLowByteOfLength", [] { return std::make_unique<SCSIIdentify>(g_buffer, 300); }, "12 00 00 00 2C 00", 0, 300},
    {"VPDPage80", [] { return std::make_unique<VPDPage80>(g_buffer); }, "12 01 80 00 FF 00", 0, 255},
    {"SCSIReadVPDPage", [] { return std::make_unique<SCSIReadVPDPage>(g_buffer, 0x1FF, 0xB0); }, "12 01 B0 00 FF 00", 0, 511},
    {"VolumeIdentification", [] { return std::make_unique<VolumeIdentification>(&g_volume); }, "12 01 83 00 9D 00", 0, 157},
    {"SCSIModeSense", [] { return std::make_unique<SCSIModeSense>(g_buffer, 0x1234, 0x48, 0x01); },
     "5A 08 48 01 00 00 00 12 34 00", 0, 0x1234},
    {"ModeSelect6", [] { return std::make_unique<ModeSelect6>(g_buffer, 24); }, "15 00 00 00 18 00", 2, 24},
    {"SCSIModeSelectFlags", [] { return std::make_unique<SCSIModeSelect>(g_buffer, 0x0102, 3, 1); },
     "55 11 00 00 00 00 00 01 02 00", 2, 0x0102},
    {"SCSIModeSelectOnlyLowBits", [] { return std::make_unique<SCSIModeSelect>(g_buffer, 10, 2, 2); },
     "55 00 00 00 00 00 00 00 0A 00", 2, 10},
    {"ReadSupportedLogPages", [] { return std::make_unique<ReadSupportedLogPages>(g_bitmap); },
     "4D 00 00 00 00 00 00 01 00 00", 0, 260},
    {"ReadWLLPage", [] { return std::make_unique<ReadWLLPage>(g_buffer); }, "4D 00 76 00 00 00 00 10 00 00", 0, 260},
    {"ReadWLLReravPageParam0", [] { return std::make_unique<ReadWLLReravPageParam0>(g_buffer); },
     "4D 00 6F 00 00 00 00 00 10 00", 0, 16},
    {"ReadWLLReravPageParam4", [] { return std::make_unique<ReadWLLReravPageParam4>(g_buffer); },
     "4D 00 6F 00 00 00 04 01 00 00", 0, 12},
    {"SCSILogSelectPageZero", [] { return std::make_unique<SCSILogSelect>(g_buffer, 0x20, 0, 0, 1, 1, 1); },
     "4C 03 40 00 00 00 00 00 20 00", 2, 0x20},
    {"SCSILogSelectPageWithoutLength", [] { return std::make_unique<SCSILogSelect>(g_buffer, 0x20, 0x0D, 0, 0, 0, 1); },
     "4C 00 4D 00 00 00 00 00 00 00", 2, 0x20},
    {"SCSIReadCapacity10", [] { return std::make_unique<SCSIReadCapacity10>(0x01020304, g_buffer); },
     "25 00 01 02 03 04 00 00 00 00", 0, 8},
    {"SCSIReadCapacity16", [] { return std::make_unique<SCSIReadCapacity16>(0x0102030405060708ull, g_buffer); },
     "9E 10 01 02 03 04 05 06 07 08 00 00 00 20 00 00", 0, 32},
    {"SCSIRead10WholeBlocks", [] { return std::make_unique<SCSIRead10>(0x0A0B0C0D, g_buffer, 1000); },
     "28 00 0A 0B 0C 0D 00 00 01 00", 0, 1000},
    {"SCSIRead16", [] { return std::make_unique<SCSIRead16>(0x1122334455667788ull, g_buffer, 4096); },
     "88 00 11 22 33 44 55 66 77 88 00 00 00 08 00 00", 0, 4096},
    {"ReadSOBFirstRead", [] { return std::make_unique<ReadSOB>(); }, "3C 05 00 00 00 00 00 04 00 00", 0, 1024},
    {"ReadAutoRevNumberFirstWrite", [] { return std::make_unique<ReadAutoRevNumber>(&g_byte); }, "0A E0 00 90 08 00", 2, 512},
    {"SCSIATAReadLogExt", [] { return std::make_unique<SCSIATAReadLogExt>(0xB6, 1, g_buffer, 512); },
     "85 08 0E 00 00 00 01 00 B6 00 00 00 00 00 2F 00", 0, 512},
    {"SCSIATAIdentifyDevice", [] { return std::make_unique<SCSIATAIdentifyDevice>(); },
     "85 08 0E 00 00 00 01 00 00 00 00 00 00 00 EC 00", 0, 512},
    {"SCSIATADownloadMicrocode", [] { return std::make_unique<SCSIATADownloadMicrocode>(g_buffer, 1024, 1024); },
     "85 0A 06 00 03 00 02 00 00 00 00 00 00 00 92 00", 2, 1024},
    {"ReadEnclosureConfigurationDiagnosticPage",
     [] { return std::make_unique<ReadEnclosureConfigurationDiagnosticPage>(g_buffer); }, "1C 01 01 04 0C 00", 0, 1032},
    {"ReadEnclosureSubcomponentVersions2", [] { return std::make_unique<ReadEnclosureSubcomponentVersions2>(g_buffer); },
     "1C 01 07 04 08 00", 0, 1032},
    {"ReadEnclosureSubcomponentVersions", [] { return std::make_unique<ReadEnclosureSubcomponentVersions>(g_buffer); },
     "3C 01 D0 00 00 00 00 00 A4 00", 0, 164},
    {"ReadExpanderAsicRevision", [] { return std::make_unique<ReadExpanderAsicRevision>(g_buffer); },
     "3C 01 D0 00 00 00 00 00 18 00", 0, 24},
    {"ReadSwitchConfiguration", [] { return std::make_unique<ReadSwitchConfiguration>(g_buffer); },
     "3C 01 01 00 00 00 00 01 60 00", 0, 352},
    {"WriteSwitchConfiguration", [] { return std::make_unique<WriteSwitchConfiguration>(g_buffer); },
     "3B 01 01 00 00 00 00 01 60 00", 2, 352},
    {"ReadChassisSerialNumber", [] { return std::make_unique<ReadChassisSerialNumber>(g_buffer); }, "08 00 00 93 20 00", 0, 32},
    {"WriteChassisSerialNumber", [] { return std::make_unique<WriteChassisSerialNumber>(g_serial); }, "0A E0 00 93 20 00", 2, 32},
    {"ReadSEPZoning", [] { return std::make_unique<SEPCommand::ReadSEPZoning>(g_buffer); },
     "26 00 00 00 00 00 11 00 02 00", 0, 2},
    {"ReadSEPConfigurationMode", [] { return std::make_unique<SEPCommand::ReadSEPConfigurationMode>(g_buffer); },
     "26 00 00 00 00 00 11 00 04 00", 0, 4},
    {"WriteSEPZoningOn", [] { return std::make_unique<SEPCommand::WriteSEPZoning>(1); }, "27 00 02 00 00 00 10 00 00 00", 2, 0},
    {"WriteSEPZoningAnyFlag", [] { return std::make_unique<SEPCommand::WriteSEPZoning>(0x80); },
     "27 00 02 00 00 00 10 00 00 00", 2, 0},
    {"WriteSEPZoningOff", [] { return std::make_unique<SEPCommand::WriteSEPZoning>(0); }, "27 00 00 00 00 00 10 00 00 00", 2, 0},
    {"WriteSEPConfigurationMode", [] { return std::make_unique<SEPCommand::WriteSEPConfigurationMode>(5); },
     "27 00 05 00 00 00 10 00 00 00", 2, 0},
    {"ReportHostAttributesFirstEightCharacters",
     [] { return withCode(std::make_unique<ReportHostAttributes>(&g_attributes, &g_generation), "ABCDEFGHIJ"); },
     "86 19 41 42 43 44 45 46 47 48 00 00 13 E0 00 00", 0, 5088},
    {"ReportHostAttributesWithoutCode", [] { return std::make_unique<ReportHostAttributes>(&g_attributes, &g_generation); },
     "86 19 00 00 00 00 00 00 00 00 00 00 13 E0 00 00", 0, 5088},
    {"ReportHostModesShortCode", [] { return withCode(std::make_unique<ReportHostModes>(&g_modes, &g_generation), "ABC"); },
     "86 18 41 42 43 00 00 00 00 00 00 00 0A 1C 00 00", 0, 2588},
    {"MaintainHostAttributesEmpty",
     [] { return withCode(std::make_unique<MaintainHostAttributes>(&g_attributes, "NEWCODE1", 7), "ABC"); },
     "87 19 00 00 00 00 00 00 00 00 00 00 00 1C 00 00", 2, 28},
    {"SSP2ReportACLLengthRead", [] { return withCode(std::make_unique<SSP2ReportACL>(&g_acl, &g_generation), "CODE1234"); },
     "86 00 43 4F 44 45 31 32 33 34 00 00 00 08 00 00", 0, 8},
    {"SSP2ManageACLEmpty", [] { return withCode(std::make_unique<SSP2ManageACL>(&g_acl, "CODE1234", 3), "CODE1234"); },
     "87 00 00 00 00 00 00 00 00 00 00 00 00 1C 00 00", 2, 28},
    {"SSP2DisableACL", [] { return withCode(std::make_unique<SSP2DisableACL>(), "CODE1234"); },
     "87 01 00 00 00 00 00 00 00 00 00 00 00 0C 00 00", 2, 12},
    {"SSP1ReportACL", [] { return withCode(std::make_unique<SSP1ReportACL>(&g_state, &g_acl1), "CODE1234"); },
     "86 00 43 4F 44 45 31 32 33 34 00 00 0A 08 00 00", 0, 2568},
    {"SSP1ManageACLEmpty", [] { return withCode(std::make_unique<SSP1ManageACL>(1, &g_acl1, "CODE1234"), "CODE1234"); },
     "87 01 00 00 00 00 00 00 00 00 00 00 00 14 00 00", 2, 20},
    {"ReportPhysicalLunsType2LengthRead", [] { return std::make_unique<ReportPhysicalLunsType2>(); },
     "C3 02 00 00 00 00 00 00 00 08 00 00", 0, 8},
    {"VPDPage83", [] { return std::make_unique<VPDPage83>(); }, "12 01 83 00 9D 00", 0, 157},
    {"ModeSense10", [] { return std::make_unique<ModeSense10>(); }, "5A 00 3F 00 00 00 00 FC 00 00", 0, 64512},
    {"FlashSEPFirmwareWholeImage", [] { return std::make_unique<FlashSEPFirmware>(0, g_buffer, 100, 0); },
     "3B 05 00 00 00 00 00 00 64 00", 2, 100},
    {"FlashSEPFirmwareActivateWithoutData", [] { return std::make_unique<FlashSEPFirmware>(5, g_buffer, 0, 0); },
     "3B 0F 00 00 00 00 00 00 00 00", 4, 0},
    {"FlashPhysicalDriveFirmwareWholeImage", [] { return std::make_unique<FlashPhysicalDriveFirmware>(0, g_buffer, 100, 0); },
     "3B 05 00 00 00 00 00 00 64 00", 2, 100},
};

class CommandBlock : public testing::TestWithParam<BlockCase> {
protected:
    FakeSynchronizationClock clock;
    TestSupport::ScriptedSCSIDevice device;
};

TEST_P(CommandBlock, SendsItsCdbDirectionAndDataLength)
{
    const BlockCase& c = GetParam();
    c.make()->execute(&device);
    ASSERT_FALSE(device.sent.empty());
    const auto& first = device.sent.front();
    EXPECT_EQ(first.cdb, hexBytes(c.cdb));
    EXPECT_EQ(first.request.direction, c.direction);
    EXPECT_EQ(first.request.dataLength, c.dataLength);
    EXPECT_TRUE(c.dataLength == 0 || first.request.dataBuffer != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CommandBlock, testing::ValuesIn(BLOCK_CASES),
                         [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

} // namespace
