#include "commands/BasicTypeProxies.h"
#include "commands/PayloadLayouts.h"
#include "commands/StructureDictionary.h"
#include "commands/StructureView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::string text(const Common::string& value)
{
    return std::string(value.view());
}

std::vector<std::string> names(const Common::list<const char*>& members)
{
    std::vector<std::string> result;
    for (const char* name : members) {
        result.emplace_back(name);
    }
    return result;
}

struct MemberInfo {
    std::string typeName;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    bool isStructure = false;
};

MemberInfo info(const StructureView& view, const char* member)
{
    Common::string typeName;
    MemberInfo result;
    view.getMemberInfo(member, typeName, result.size, result.offset, result.isStructure);
    result.typeName = text(typeName);
    return result;
}

class StructureViews : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        registerBasicTypeProxies();
    }
};

TEST_F(StructureViews, ReadAnAlarmStructureMemberByMember)
{
    Bytes buffer = {0x01, 0x02, 0x03, 0x34, 0x12};
    buffer.resize(21, 0);
    const StructureView view("ALARM_STRUCTURE", buffer.data());
    EXPECT_EQ(view.getStructureSize(), 21u);
    EXPECT_EQ(names(view.getMembers()), (std::vector<std::string>{"bAlarmStatus", "bTempStatus", "bValidAlarmBits",
                                                                  "wAlarmCount", "wSpecificAlarmCounts"}));
    EXPECT_EQ(text(view.getMemberValueString("bTempStatus")), "0x02");
    EXPECT_EQ(text(view.getMemberValueString("wAlarmCount")), "0x1234");
    EXPECT_EQ(text(view.getMemberValueString("wSpecificAlarmCounts")),
              "0x0000 0x0000 0x0000 0x0000 0x0000 0x0000 0x0000 0x0000");
}

struct InfoCase {
    const char* structure;
    const char* member;
    const char* typeName;
    std::uint32_t offset;
    std::uint32_t size;
    bool isStructure;
};

void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.structure << "." << c.member; }

class MemberInfoOf : public StructureViews, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(MemberInfoOf, DescribesTheMember)
{
    const InfoCase& c = GetParam();
    const StructureView view(c.structure, nullptr);
    const MemberInfo member = info(view, c.member);
    EXPECT_EQ(member.typeName, c.typeName);
    EXPECT_EQ(member.offset, c.offset);
    EXPECT_EQ(member.size, c.size);
    EXPECT_EQ(member.isStructure, c.isStructure);
}

INSTANTIATE_TEST_SUITE_P(
    Members, MemberInfoOf,
    ::testing::Values(
        InfoCase{"SENSE_BUS_PARAMETERS", "boxInquiryData", "BOX_INQUIRY_DATA", 0, 36, true},
        InfoCase{"SUBSYSTEM_PARAMETERS", "internalPortInfo", "PHYSICAL_PORT_INFO []", 496, 96, true},
        InfoCase{"SCSI_STANDARD_INQUIRY_DATA", "deviceInfo", "[unknown]", 0, 8, false},
        InfoCase{"IDENTIFY_CONTROLLER", "dwConfigurationSignature", "DWORD", 1, 4, false},
        InfoCase{"LOGICAL_DRIVE_CONFIG", "reserved1", "RESERVED []", 27, 1, false},
        InfoCase{"PHYSICAL_DRIVE_STATUS", "sDriveModel", "char []", 12, 40, false}));

TEST_F(StructureViews, LeaveTheOutputsOfAnUnknownMemberAlone)
{
    Bytes buffer(21, 0x11);
    StructureView view("ALARM_STRUCTURE", buffer.data());
    Common::string typeName("before");
    std::uint32_t size = 7;
    std::uint32_t offset = 9;
    bool isStructure = true;
    view.getMemberInfo("noSuchMember", typeName, size, offset, isStructure);
    EXPECT_EQ(text(typeName), "before");
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(offset, 9u);
    EXPECT_TRUE(isStructure);
    EXPECT_EQ(text(view.getMemberValueString("noSuchMember")), "");
    EXPECT_FALSE(view.setMemberValueString("noSuchMember", "0x00"));
    EXPECT_EQ(buffer, Bytes(21, 0x11));
}

TEST_F(StructureViews, ShowAMemberWithoutProxyOrLayoutInHexadecimal)
{
    Bytes buffer(256, 0);
    const Bytes header = {0x00, 0x80, 0x05, 0x02, 0x5B, 0x00, 0x00, 0xFF};
    std::copy(header.begin(), header.end(), buffer.begin());
    const StructureView view("SCSI_STANDARD_INQUIRY_DATA", buffer.data());
    EXPECT_EQ(text(view.getMemberValueString("deviceInfo")), "0x00 0x80 0x05 0x02 0x5B 0x00 0x00 0xFF");
}

TEST_F(StructureViews, ShowReservedSpaceAsTheEmptyText)
{
    Bytes buffer(512, 0xA5);
    const StructureView view("IDENTIFY_CONTROLLER", buffer.data());
    EXPECT_EQ(text(view.getMemberValueString("reserved1")), "");
    EXPECT_EQ(text(view.getMemberValueString("reserved2")), "");
}

TEST_F(StructureViews, ShowTextFieldsAtTheirFullLength)
{
    IDENTIFY_CONTROLLER controller{};
    std::memcpy(controller.sVendorID, "AB", 2);
    const StructureView view("IDENTIFY_CONTROLLER", reinterpret_cast<unsigned char*>(&controller));
    EXPECT_EQ(text(view.getMemberValueString("sVendorID")), std::string("AB\0\0\0\0\0\0", 8));
}

TEST_F(StructureViews, ReadWhatTheFieldAccessorsWrote)
{
    IDENTIFY_CONTROLLER controller{};
    controller.dwConfigurationSignature = 0x12345678;
    controller.wFirmwareBuildNumber = 0xBEEF;
    controller.dwExtraControllerFlags = 0x80000001;
    const StructureView view("IDENTIFY_CONTROLLER", reinterpret_cast<unsigned char*>(&controller));
    EXPECT_EQ(text(view.getMemberValueString("dwConfigurationSignature")), "0x12345678");
    EXPECT_EQ(text(view.getMemberValueString("wFirmwareBuildNumber")), "0xBEEF");
    EXPECT_EQ(text(view.getMemberValueString("dwExtraControllerFlags")), "0x80000001");
}

TEST_F(StructureViews, ReadAnElementOfANestedArrayThroughItsOwnView)
{
    SUBSYSTEM_PARAMETERS subsystem{};
    subsystem.internalPortInfo[2].qwControllerPhyMap = 0x0F;
    std::memcpy(subsystem.internalPortInfo[2].sPhysicalPort, "2I", 2);
    auto* bytes = reinterpret_cast<unsigned char*>(&subsystem);
    const MemberInfo ports = info(StructureView("SUBSYSTEM_PARAMETERS", bytes), "internalPortInfo");
    const StructureView element("PHYSICAL_PORT_INFO", bytes + ports.offset + 2 * 12);
    EXPECT_EQ(text(element.getMemberValueString("qwControllerPhyMap")), "0x000000000000000F");
    EXPECT_EQ(text(element.getMemberValueString("sPhysicalPort")), "2I");
}

TEST_F(StructureViews, WriteMembersFromTheirText)
{
    ALARM_STRUCTURE alarm{};
    StructureView view("ALARM_STRUCTURE", reinterpret_cast<unsigned char*>(&alarm));
    EXPECT_TRUE(view.setMemberValueString("wAlarmCount", "0x1234"));
    EXPECT_EQ(alarm.wAlarmCount, 0x1234);
    EXPECT_TRUE(view.setMemberValueString("wSpecificAlarmCounts", "1 2 3 4 5 6 7 0xFFFF"));
    EXPECT_EQ(alarm.wSpecificAlarmCounts[7], 0xFFFF);
    EXPECT_EQ(alarm.wSpecificAlarmCounts[0], 1);
    EXPECT_FALSE(view.setMemberValueString("bAlarmStatus", "0x100"));
    EXPECT_EQ(alarm.bAlarmStatus, 0);
}

TEST_F(StructureViews, WriteAStructureMemberAsHexadecimalBytes)
{
    Bytes buffer(256, 0);
    StructureView view("SCSI_TARSEL_INQUIRY_DATA", buffer.data());
    EXPECT_TRUE(view.setMemberValueString("deviceInfo", "0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08"));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

TEST_F(StructureViews, BindAnUnknownStructureToNothing)
{
    Bytes buffer(4, 0x33);
    StructureView view("NO_SUCH_STRUCTURE", buffer.data());
    EXPECT_EQ(view.getStructureSize(), 0u);
    EXPECT_TRUE(view.getMembers().empty());
    EXPECT_EQ(text(view.getMemberValueString("EMPTY")), "");
    EXPECT_FALSE(view.setMemberValueString("EMPTY", "0x00"));
    EXPECT_EQ(buffer, Bytes(4, 0x33));
}

// Walks a view as the structure dump does: nested structures by one view per element,
// every other member by its value text. Returns the number of values read.
std::uint32_t walk(const char* structure, unsigned char* buffer)
{
    const StructureView view(structure, buffer);
    std::uint32_t values = 0;
    for (const char* member : view.getMembers()) {
        const MemberInfo described = info(view, member);
        if (!described.isStructure) {
            view.getMemberValueString(member);
            ++values;
            continue;
        }
        std::string element = described.typeName;
        if (element.size() > 3 && element.compare(element.size() - 3, 3, " []") == 0) {
            element.resize(element.size() - 3);
        }
        const std::uint32_t elementSize = StructureView(element.c_str(), nullptr).getStructureSize();
        for (std::uint32_t n = 0; n < described.size / elementSize; ++n) {
            values += walk(element.c_str(), buffer + described.offset + n * elementSize);
        }
    }
    return values;
}

TEST_F(StructureViews, WalkEveryStructureWithinItsSize)
{
    const StructureDictionary& dictionary = structureDictionary();
    for (std::uint32_t index = 0; index < dictionary.structureCount(); ++index) {
        const char* name = dictionary.structure(index).name;
        SCOPED_TRACE(name);
        Bytes exact(dictionary.structure(index).size, 0xC3);
        EXPECT_GT(walk(name, exact.data()), 0u);
    }
}

TEST_F(StructureViews, WalkNestedElementsOfASubsystemReply)
{
    std::vector<unsigned char> buffer(sizeof(SUBSYSTEM_PARAMETERS), 0);
    // 38 members, four of which are 8-element arrays: 34 values plus 2 x 8 x 3 plus 2 x 8 x 2.
    EXPECT_EQ(walk("SUBSYSTEM_PARAMETERS", buffer.data()), 34u + 48u + 32u);
}

} // namespace
