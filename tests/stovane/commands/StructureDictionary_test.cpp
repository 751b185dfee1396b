#include "commands/StructureDictionary.h"

#include "transport/CommandProfiling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

struct IndexRow {
    const char* name;
    std::uint32_t size;
    std::uint32_t members;
};

// The payload structures in registration order, with their sizes and member counts.
const IndexRow STRUCTURE_INDEX[] = {
    {"NO_PAYLOAD", 512, 1},
    {"DUMMY_PAYLOAD", 512, 1},
    {"CHAR_PAYLOAD", 512, 1},
    {"CLP_PASS_THROUGH_BUFFER", 4352, 2},
    {"ERASE_STATE", 512, 9},
    {"PHYSICAL_DRIVE_ERROR_LOG_ENTRY", 20, 12},
    {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", 512, 7},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", 1536, 7},
    {"SENSE_MNP_STATISTICS", 512, 44},
    {"SENSE_MNP_THRESHOLDS", 160, 37},
    {"SENSE_MNP_VIOLATIONS", 512, 6},
    {"MNP_PARAMETER_CONTROL", 128, 44},
    {"MIRROR_DRIVE_PAIR_INFO", 1024, 6},
    {"READ_WRITE_BUFFER", 512, 1},
    {"LOCK_MANAGEMENT_BUFFER", 4, 1},
    {"COLLECT_BUFFER_PAYLOAD", 16384, 1},
    {"NVRAM_PASS_THROUGH_PAYLOAD", 256, 1},
    {"FLASH_FBWC_PAYLOAD", 49152, 1},
    {"DDFF_STATUS", 44, 17},
    {"DDFF_REQUEST", 112, 13},
    {"SENSE_DEFERRED_UPDATE_STATUS", 156, 2},
    {"FLASH_DRIVE_VANTIS_CARRIER_PAYLOAD", 32768, 1},
    {"INJECT_FAULT", 48, 14},
    {"MARK_BAD_SECTOR", 8, 4},
    {"MESSAGE", 256, 1},
    {"REDUNDANT_CONTROLLER_PARAMETERS", 512, 30},
    {"MNP_DELAY", 512, 2},
    {"FLUSH_DISABLE_CACHE", 512, 2},
    {"LABEL_LOGICAL_DRIVE", 512, 3},
    {"REORDER_LOGICAL_DRIVES", 512, 6},
    {"SURFACE_ANALYSIS_SETTINGS", 64, 24},
    {"SURFACE_STATUS", 1536, 35},
    {"MNP_STATUS", 512, 4},
    {"SURFACE_DELAY", 512, 2},
    {"IDENTIFY_CONTROLLER", 512, 91},
    {"CONTROLLER_PARAMETERS", 512, 37},
    {"TRANSFER_DATA", 5, 3},
    {"CACHE_CONFIG_STATUS", 512, 41},
    {"LU_CACHE_SENSE", 512, 12},
    {"LU_CACHE_CREATE", 512, 12},
    {"LU_CACHE_STATS", 512, 18},
    {"LU_CACHE_RAM_INFO", 512, 29},
    {"DRIVE_PARAM_TABLE", 16, 12},
    {"LOGICAL_DRIVE_CONFIG", 512, 70},
    {"IDENTIFY_LOGICAL_DRIVE", 512, 12},
    {"LOGICAL_DRIVE_STATUS", 1536, 46},
    {"PHYSICAL_DRIVE_STATUS", 2048, 78},
    {"MAINTENANCE_OPERATION", 512, 8},
    {"FAIL_PHYSICAL_DRIVE_OPERATION", 512, 2},
    {"RESET_SCSI_DEVICE_OPERATION", 512, 3},
    {"PHYSICAL_PORT_INFO", 12, 3},
    {"ADDITIONAL_PHYSICAL_PORT_INFO", 32, 2},
    {"SUBSYSTEM_PARAMETERS", 1600, 38},
    {"BOX_INQUIRY_DATA", 36, 10},
    {"ALARM_STRUCTURE", 21, 5},
    {"SENSE_BUS_PARAMETERS", 1024, 67},
    {"EXTERNAL_BOX_PARAMETERS", 512, 10},
    {"VOLUME_PROFILE_DATA", 1740, 9},
    {"VOLUME_PROFILE_DATA_TOTAL", 24368, 3},
    {"SENSE_EXPANSION_ABILITY", 512, 8},
    {"SCSI_STANDARD_INQUIRY_DATA", 256, 7},
    {"SCSI_DEVICE_INFORMATION", 256, 6},
    {"SCSI_TARSEL_INQUIRY_DATA", 256, 5},
    {"PASS_THROUGH_SPECIAL_INQUIRY", 802, 25},
    {"NOTIFY_ON_EVENT", 512, 14},
    {"LOCAL_NVRAM_ERROR", 12, 5},
    {"QUORVEL_LOCAL_NVRAM", 1024, 14},
    {"ZEMT_LOCAL_NVRAM", 1024, 15},
    {"DRAXEN_LOCAL_NVRAM", 1024, 25},
    {"PLOVRIN_LOCAL_NVRAM", 8192, 27},
    {"PMS_RECORD", 5464, 29},
    {"PMS_VOLUME_DATA", 320, 27},
    {"PMS_PHYSICAL_DATA", 52, 8},
};

struct MemberRow {
    const char* structure;
    const char* member;
    std::uint32_t offset;
    std::uint32_t size;
    const char* typeName;
};

// Members whose placement is easy to get wrong: odd offsets, nested and arrayed structures,
// reserved members of non-reserved type, members after a large array.
const MemberRow NOTABLE_MEMBERS[] = {
    {"NO_PAYLOAD", "EMPTY", 0, 512, "BYTE []"},
    {"IDENTIFY_CONTROLLER", "dwConfigurationSignature", 1, 4, "DWORD"},
    {"IDENTIFY_CONTROLLER", "cMarketingRevision", 40, 1, "char"},
    {"IDENTIFY_CONTROLLER", "bAccessModuleStatus", 116, 1, "BYTE"},
    {"IDENTIFY_CONTROLLER", "reserved1", 288, 224, "RESERVED []"},
    {"SUBSYSTEM_PARAMETERS", "internalPortInfo", 496, 96, "PHYSICAL_PORT_INFO []"},
    {"SUBSYSTEM_PARAMETERS", "additionalExternalPortInfo", 964, 256, "ADDITIONAL_PHYSICAL_PORT_INFO []"},
    {"SUBSYSTEM_PARAMETERS", "sHBAFirmwareRev", 1224, 16, "BYTE []"},
    {"CACHE_CONFIG_STATUS", "reserved2", 231, 1, "BYTE"},
    {"CACHE_CONFIG_STATUS", "reserved3", 28, 4, "RESERVED []"},
    {"LU_CACHE_CREATE", "reserved3", 76, 436, "BYTE []"},
    {"REDUNDANT_CONTROLLER_PARAMETERS", "wMaximumLogicalDevicesSupported", 144, 2, "WORD"},
    {"LOGICAL_DRIVE_CONFIG", "reserved1", 27, 1, "RESERVED []"},
    {"LOGICAL_DRIVE_CONFIG", "logicalDriveParamTable", 30, 16, "DRIVE_PARAM_TABLE"},
    {"LOGICAL_DRIVE_CONFIG", "dwDriveAssignmentMap", 46, 4, "DWORD"},
    {"IDENTIFY_LOGICAL_DRIVE", "logicalDriveParamTable", 6, 16, "DRIVE_PARAM_TABLE"},
    {"LOGICAL_DRIVE_STATUS", "wReadErrorCount", 5, 64, "WORD []"},
    {"LOGICAL_DRIVE_STATUS", "pwBigRemapCount", 555, 256, "WORD []"},
    {"VOLUME_PROFILE_DATA_TOTAL", "volumeProfileData", 0, 24360, "VOLUME_PROFILE_DATA []"},
    {"VOLUME_PROFILE_DATA_TOTAL", "dwStartTime", 24364, 4, "DWORD"},
    {"SENSE_BUS_PARAMETERS", "boxInquiryData", 0, 36, "BOX_INQUIRY_DATA"},
    {"SENSE_BUS_PARAMETERS", "alarmData", 107, 21, "ALARM_STRUCTURE"},
    {"SENSE_BUS_PARAMETERS", "wConnectionFlags", 128, 2, "WORD"},
    {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "PhysicalDriveErrorLogEntries", 8, 400, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "PhysicalDriveErrorLogEntries", 8, 1280, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
    {"PHYSICAL_DRIVE_STATUS", "wPHYToAttachedDeviceIndex", 708, 512, "WORD []"},
    {"PHYSICAL_DRIVE_STATUS", "sMultiPathPort1", 1739, 2, "char []"},
    {"ALARM_STRUCTURE", "wAlarmCount", 3, 2, "WORD"},
    {"INJECT_FAULT", "pbDriveMap", 20, 16, "BYTE []"},
    {"SENSE_MNP_STATISTICS", "dwNotReadyFailures", 166, 4, "DWORD"},
    {"MNP_PARAMETER_CONTROL", "reserved", 86, 42, "RESERVED []"},
    {"SURFACE_STATUS", "pdwBigCurrentBlock", 718, 512, "DWORD []"},
    {"SURFACE_ANALYSIS_SETTINGS", "bExpectedIdleTimeDuration", 16, 7, "BYTE []"},
    {"PMS_RECORD", "reserved1", 104, 5360, "RESERVED []"},
    {"SCSI_STANDARD_INQUIRY_DATA", "deviceInfo", 0, 8, "SCSI_DEVICE_INFO"},
    {"PASS_THROUGH_SPECIAL_INQUIRY", "tarselInquiryResponse", 546, 256, "SCSI_TARSEL_INQUIRY_DATA"},
    {"QUORVEL_LOCAL_NVRAM", "ErrorLog", 132, 192, "LOCAL_NVRAM_ERROR []"},
    {"DRAXEN_LOCAL_NVRAM", "reserved1", 844, 178, "RESERVED []"},
    {"PLOVRIN_LOCAL_NVRAM", "wChecksum2", 8190, 2, "WORD"},
    {"CLP_PASS_THROUGH_BUFFER", "bResponse", 256, 4096, "BYTE []"},
    {"TRANSFER_DATA", "transfer_count", 3, 2, "WORD"},
};

class FilledDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
    }

    const StructureDictionary& dictionary = structureDictionary();

    std::string typeName(const MemberInstance& member) const
    {
        return std::string(member.typeName, strnlen(member.typeName, STRUCTURE_NAME_LENGTH));
    }

    // Element size of a stored type name, or 0 when it names nothing known.
    std::uint32_t elementSize(const std::string& type) const
    {
        static const std::map<std::string, std::uint32_t> BASIC = {
            {"BYTE", 1}, {"WORD", 2}, {"DWORD", 4}, {"QWORD", 8},
            {"char", 1}, {"RESERVED", 1}, {"SCSI_DEVICE_INFO", 8}};
        const std::string element = isArray(type) ? type.substr(0, type.size() - 3) : type;
        const auto basic = BASIC.find(element);
        if (basic != BASIC.end()) {
            return basic->second;
        }
        const std::uint32_t index = dictionary.findStructure(element.c_str());
        return index == StructureDictionary::NOT_FOUND ? 0 : dictionary.structure(index).size;
    }

    static bool isArray(const std::string& type)
    {
        return type.size() > 3 && type.compare(type.size() - 3, 3, " []") == 0;
    }
};

TEST_F(FilledDictionary, HoldsEveryStructureInIndexOrderWithItsSizeAndMemberCount)
{
    ASSERT_EQ(dictionary.structureCount(), 73u);
    EXPECT_EQ(dictionary.memberCount(), 1178u);
    std::uint32_t members[73] = {};
    for (std::uint32_t index = 0; index < dictionary.memberCount(); ++index) {
        ++members[dictionary.member(index).structureIndex];
    }
    for (std::uint32_t number = 0; number < 73; ++number) {
        const IndexRow& row = STRUCTURE_INDEX[number];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(dictionary.structure(number).name, row.name);
        EXPECT_EQ(dictionary.structure(number).size, row.size);
        EXPECT_EQ(members[number], row.members);
    }
}

TEST_F(FilledDictionary, MembersTileEachStructureInAscendingOffset)
{
    std::uint32_t previousStructure = 0;
    std::uint32_t end = 0;
    for (std::uint32_t index = 0; index < dictionary.memberCount(); ++index) {
        const MemberInstance& member = dictionary.member(index);
        SCOPED_TRACE(std::string(dictionary.structure(member.structureIndex).name) + "." + member.name);
        if (index == 0 || member.structureIndex != previousStructure) {
            ASSERT_TRUE(index == 0 || member.structureIndex == previousStructure + 1) << "members stand together";
            EXPECT_EQ(member.offset, 0u);
            end = 0;
        }
        EXPECT_GE(member.offset, end);
        end = member.offset + member.size;
        previousStructure = member.structureIndex;
        const bool last = index + 1 == dictionary.memberCount() ||
                          dictionary.member(index + 1).structureIndex != member.structureIndex;
        if (last) {
            EXPECT_EQ(end, dictionary.structure(member.structureIndex).size);
        }
    }
}

TEST_F(FilledDictionary, EveryMemberSizeIsAWholeNumberOfItsElements)
{
    for (std::uint32_t index = 0; index < dictionary.memberCount(); ++index) {
        const MemberInstance& member = dictionary.member(index);
        const std::string type = typeName(member);
        SCOPED_TRACE(std::string(dictionary.structure(member.structureIndex).name) + "." + member.name + " " + type);
        const std::uint32_t element = elementSize(type);
        ASSERT_NE(element, 0u);
        if (isArray(type)) {
            EXPECT_EQ(member.size % element, 0u);
        } else {
            EXPECT_EQ(member.size, element);
        }
    }
}

TEST_F(FilledDictionary, NestedStructuresAreRegisteredBeforeTheirUsers)
{
    for (std::uint32_t index = 0; index < dictionary.memberCount(); ++index) {
        const MemberInstance& member = dictionary.member(index);
        std::string type = typeName(member);
        if (isArray(type)) {
            type.resize(type.size() - 3);
        }
        const std::uint32_t nested = dictionary.findStructure(type.c_str());
        if (nested != StructureDictionary::NOT_FOUND) {
            EXPECT_LT(nested, member.structureIndex) << member.name;
        }
    }
}

TEST_F(FilledDictionary, NamesAreUnique)
{
    std::set<std::string> structures;
    std::set<std::pair<std::uint32_t, std::string>> members;
    for (std::uint32_t index = 0; index < dictionary.structureCount(); ++index) {
        EXPECT_TRUE(structures.insert(dictionary.structure(index).name).second) << dictionary.structure(index).name;
    }
    for (std::uint32_t index = 0; index < dictionary.memberCount(); ++index) {
        const MemberInstance& member = dictionary.member(index);
        EXPECT_TRUE(members.insert({member.structureIndex, member.name}).second) << member.name;
    }
}

TEST_F(FilledDictionary, StoresTypeNamesWithoutThePrefixOfTheBasicTypes)
{
    const std::map<std::string, int> expected = {
        {"BYTE", 348}, {"WORD", 246}, {"DWORD", 235}, {"char []", 105}, {"BYTE []", 80},
        {"RESERVED []", 62}, {"QWORD", 27}, {"DWORD []", 19}, {"WORD []", 14}, {"RESERVED", 11},
        {"QWORD []", 7}, {"char", 1}, {"structure", 21}, {"SCSI_DEVICE_INFO", 2}};
    std::map<std::string, int> counted;
    for (std::uint32_t index = 0; index < dictionary.memberCount(); ++index) {
        std::string type = typeName(dictionary.member(index));
        std::string element = isArray(type) ? type.substr(0, type.size() - 3) : type;
        if (dictionary.findStructure(element.c_str()) != StructureDictionary::NOT_FOUND) {
            type = "structure";
        }
        ++counted[type];
    }
    EXPECT_EQ(counted, expected);
}

TEST_F(FilledDictionary, PlacesNotableMembersAsLaidOut)
{
    for (const MemberRow& row : NOTABLE_MEMBERS) {
        SCOPED_TRACE(std::string(row.structure) + "." + row.member);
        const std::uint32_t structure = dictionary.findStructure(row.structure);
        ASSERT_NE(structure, StructureDictionary::NOT_FOUND);
        const std::uint32_t index = dictionary.findMember(structure, row.member);
        ASSERT_NE(index, StructureDictionary::NOT_FOUND);
        const MemberInstance& member = dictionary.member(index);
        EXPECT_EQ(member.offset, row.offset);
        EXPECT_EQ(member.size, row.size);
        EXPECT_EQ(typeName(member), row.typeName);
    }
}

TEST_F(FilledDictionary, HasNoMemberThatTheLayoutLeavesOut)
{
    const std::uint32_t config = dictionary.findStructure("LOGICAL_DRIVE_CONFIG");
    EXPECT_EQ(dictionary.findMember(config, "reserved4"), StructureDictionary::NOT_FOUND);
}

TEST_F(FilledDictionary, LaterStartUpsOnlyStoreTheProfilingSwitch)
{
    const bool on = true;
    initializeStructureDictionary(&on);
    EXPECT_TRUE(isCommandProfilingEnabled());
    initializeStructureDictionary(nullptr);
    EXPECT_FALSE(isCommandProfilingEnabled());
    EXPECT_EQ(dictionary.structureCount(), 73u);
    EXPECT_EQ(dictionary.memberCount(), 1178u);
}

} // namespace
