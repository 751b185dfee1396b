#include "EmulatedControllerDevices.h"

#include "DumpTreeText.h"
#include "diagnostics/LoggedInDevicesDump.h"
#include "diagnostics/ModeSensePagesDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/VitalProductDataDumps.h"
#include "interface/DiagnosticRecordNames.h"
#include "simulator/faults/ReplyInjection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

// The dumps of the SCSI pages and the logged-in initiators against the emulated controllers
// and drives of the demo machine, with the faults a machine file injects and replies given
// from outside.
namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;

constexpr unsigned LEGACY_CONTROLLER = 0;
constexpr unsigned FIBRE_CONTROLLER = 2;

std::string demoMachine(const nlohmann::json& faults = nlohmann::json::array())
{
    std::ostringstream text;
    text << std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json").rdbuf();
    nlohmann::json machine = nlohmann::json::parse(text.str());
    if (!faults.empty())
        machine["faults"] = faults;
    return machine.dump();
}

std::string valueText(const DumpRecord& record)
{
    return std::string(Diagnostics::recordMap(*record)[Names::ATTR_NAME_VALUE].toString().view());
}

std::string memberValue(const DumpRecord& record, const char* member)
{
    return valueText(Diagnostics::findStructureMember(record, member));
}

// The values of the named member of each instance under the member structure.
std::string instanceValues(const DumpRecord& structure, const char* memberStructure, const char* member)
{
    std::string values;
    const DumpRecord array = Diagnostics::findStructureMember(structure, memberStructure);
    for (auto instance = array->BeginAttribute(); instance != array->EndAttribute(); ++instance)
        values += memberValue(*instance, member) + ";";
    return values;
}

class EmulatedPageDumps : public ::testing::Test {
protected:
    explicit EmulatedPageDumps(const nlohmann::json& faults = nlohmann::json::array()) : machine(demoMachine(faults))
    {
        TestSupport::physicalDriveLun(firstDrive, 0);
    }

    DumpRecord onlyChild() const
    {
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    TestSupport::EmulatedMachine machine;
    std::uint8_t firstDrive[8] = {};
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

TEST_F(EmulatedPageDumps, TheStorageSystemListsTheHostPortsLoggedInToIt)
{
    TestSupport::EmulatedTOLKDevice controller(machine.store(), FIBRE_CONTROLLER);
    Diagnostics::dumpLoggedInDevices(controller, parent, 0, false, Common::string("ATTR_VALUE_BUS_TYPE_FIBRE"));
    const DumpRecord structure = onlyChild();
    EXPECT_EQ(memberValue(structure, "dwInitiatorCount"), "0x00000001");
    EXPECT_EQ(memberValue(structure, "dwListLength"), "0x00000010");
    EXPECT_EQ(instanceValues(structure, "initiatorID", "initiatorID"), "10000000C9A1B2C3;");
}

TEST_F(EmulatedPageDumps, AControllerWithoutFibrePortsListsNoInitiator)
{
    TestSupport::EmulatedTOLKDevice controller(machine.store(), LEGACY_CONTROLLER);
    Diagnostics::dumpLoggedInDevices(controller, parent, 0, true, Common::string("ATTR_VALUE_BUS_TYPE_PCI"));
    const DumpRecord structure = onlyChild();
    EXPECT_EQ(memberValue(structure, "dwInitiatorCount"), "0x00000000");
    EXPECT_EQ(instanceValues(structure, "initiatorID", "initiatorID"), "");
    EXPECT_EQ(controller.sends, 2);
}

TEST_F(EmulatedPageDumps, ADriveShowsItsBlockDescriptorAndItsModePages)
{
    TestSupport::EmulatedSCSIDevice drive(machine.store(), LEGACY_CONTROLLER, firstDrive);
    Diagnostics::dumpModeSense10Pages(drive, parent);
    const DumpRecord structure = onlyChild();
    const std::string header = memberValue(structure, "bHeader");
    EXPECT_EQ(header.size(), 16u * 5u - 1u) << header;
    EXPECT_EQ(header.substr(0, 40), "0x00 0x52 0x00 0x10 0x00 0x00 0x00 0x08 ") << header;
    EXPECT_EQ(header.substr(header.size() - 19), "0x00 0x00 0x02 0x00") << header;
    EXPECT_EQ(instanceValues(structure, "ModePage", "bPageNumber"), "0x01;0x04;0x08;0x0A;");
    const DumpRecord pages = Diagnostics::findStructureMember(structure, "ModePage");
    const DumpRecord caching = *std::next(pages->BeginAttribute(), 2);
    EXPECT_EQ(memberValue(caching, "bPageData").substr(0, 9), "0x88 0x12");
}

TEST_F(EmulatedPageDumps, ASasDriveShowsItsSerialNumberAndNamesItsLogicalUnitAndTargetPort)
{
    TestSupport::EmulatedSCSIDevice drive(machine.store(), LEGACY_CONTROLLER, firstDrive);
    Diagnostics::dumpVPDPage80(drive, parent);
    Diagnostics::dumpVPDPage83(drive, parent);
    ASSERT_EQ(TestSupport::childCount(parent), 2u);
    EXPECT_EQ(TestSupport::treeText(*parent->BeginAttribute()),
              "STRUCTURE NAME=VPD_PAGE_80\n"
              "  MEMBER NAME=bProductSerialNumber SIZE=12 TYPE=char [] VALUE=3LM1K2A40010\n");
    const DumpRecord identification = *std::next(parent->BeginAttribute());
    EXPECT_EQ(instanceValues(identification, "array", "bCodeSet"), "0x01;0x01;0x01;");
    EXPECT_EQ(instanceValues(identification, "array", "bIdentifierType"), "0x03;0x03;0x04;");
    EXPECT_EQ(instanceValues(identification, "array", "bAssociation"), "0x00;0x01;0x01;");
    const std::string names = instanceValues(identification, "array", "bIdentifier");
    const std::string name = names.substr(0, names.find(';'));
    EXPECT_EQ(name.substr(0, 4), "0x50") << names;
    EXPECT_EQ(names, name + ";" + name + ";0x00 0x00 0x00 0x01;");
}

TEST_F(EmulatedPageDumps, ASataDriveIdentificationPageIsTooShortForDescriptors)
{
    std::uint8_t sataDrive[8] = {};
    TestSupport::physicalDriveLun(sataDrive, 4);
    TestSupport::EmulatedSCSIDevice drive(machine.store(), 1, sataDrive);
    Diagnostics::dumpVPDPage83(drive, parent);
    // Its one 16-byte designator makes a page of 20 bytes.
    EXPECT_EQ(TestSupport::treeText(onlyChild()), "STRUCTURE NAME=VPD_PAGE_83\n"
                                                  "  MEMBER_STRUCTURE NAME=array TYPE=DEVICE_IDENTIFICATION []\n");
}

class FaultyEmulatedPageDumps : public EmulatedPageDumps {
protected:
    FaultyEmulatedPageDumps()
        : EmulatedPageDumps(nlohmann::json::parse(R"([
              {"kind": "short", "controller": 0, "scsiCommand": "0x5A", "length": 20},
              {"kind": "status", "controller": 0, "scsiCommand": "0x12", "commandStatus": 1, "scsiStatus": 2,
               "sense": "700005000000000A0000000024000000"},
              {"kind": "status", "controller": 2, "controllerCommand": "0xD8", "commandStatus": 4}])"))
    {
    }
};

// A mode reply the drive ended early holds zeros where its pages were cut: it is given as its
// error record, the underrun, and no page of it.
TEST_F(FaultyEmulatedPageDumps, AShortModeReplyGivesItsErrorRecord)
{
    TestSupport::EmulatedSCSIDevice drive(machine.store(), LEGACY_CONTROLLER, firstDrive);
    Diagnostics::dumpModeSense10Pages(drive, parent);
    const std::string tree = TestSupport::treeText(onlyChild());
    EXPECT_NE(tree.find("  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0002\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("ModePage"), std::string::npos) << tree;
}

TEST_F(FaultyEmulatedPageDumps, FailedInquiriesLeaveBothErrorRecords)
{
    TestSupport::EmulatedSCSIDevice drive(machine.store(), LEGACY_CONTROLLER, firstDrive);
    Diagnostics::dumpVPDPage80(drive, parent);
    Diagnostics::dumpVPDPage83(drive, parent);
    const std::string error = "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0001\n"
                              "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                              "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                              "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
                              "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n";
    ASSERT_EQ(TestSupport::childCount(parent), 2u);
    EXPECT_EQ(TestSupport::treeText(*parent->BeginAttribute()), "STRUCTURE NAME=VPD_PAGE_80\n" + error);
    EXPECT_EQ(TestSupport::treeText(*std::next(parent->BeginAttribute())), "STRUCTURE NAME=VPD_PAGE_83\n" + error);
}

TEST_F(FaultyEmulatedPageDumps, ARefusedLoggedInReadLeavesTheErrorRecord)
{
    TestSupport::EmulatedTOLKDevice controller(machine.store(), FIBRE_CONTROLLER);
    Diagnostics::dumpLoggedInDevices(controller, parent, 0, false, Common::string("ATTR_VALUE_BUS_TYPE_FIBRE"));
    EXPECT_EQ(TestSupport::treeText(onlyChild()), "STRUCTURE NAME=GET_LOGGED_IN_DEVICES\n"
                                                  "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0004\n"
                                                  "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
                                                  "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
                                                  "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
                                                  "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n");
    EXPECT_EQ(controller.sends, 1);
}

// Answers every command of one operation code with the given bytes.
class HostileReplies : public Simulator::ReplyInjector {
public:
    HostileReplies(bool scsi, std::uint8_t opcode, std::string data)
        : m_scsi(scsi), m_opcode(opcode), m_data(std::move(data)), m_previous(Simulator::setReplyInjector(this))
    {
    }
    ~HostileReplies() override { Simulator::setReplyInjector(m_previous); }

    std::optional<Simulator::InjectedReply> replyFor(unsigned, const Simulator::ControllerRequest&,
                                                     const Simulator::CommandIdentity& command) override
    {
        const std::optional<unsigned> opcode = m_scsi ? command.scsiCommand : command.controllerCommand;
        if (opcode != m_opcode)
            return std::nullopt;
        Simulator::InjectedReply reply;
        reply.data = m_data;
        return reply;
    }

private:
    bool m_scsi;
    std::uint8_t m_opcode;
    std::string m_data;
    Simulator::ReplyInjector* m_previous;
};

TEST_F(EmulatedPageDumps, AnIdentificationPageWithADescriptorPastTheBufferShowsTheOnesBeforeIt)
{
    std::string page("\x00\x83\x00\xFF", 4);
    page += std::string("\x01\x03\x00\x18", 4) + std::string(24, '\x11');
    page += std::string("\x02\x01\x00\xF0", 4) + std::string(200, '\x22');
    const HostileReplies hostile(true, 0x12, page);
    TestSupport::EmulatedSCSIDevice drive(machine.store(), LEGACY_CONTROLLER, firstDrive);
    Diagnostics::dumpVPDPage83(drive, parent);
    const DumpRecord structure = onlyChild();
    EXPECT_EQ(instanceValues(structure, "array", "bIdentifierLength"), "0x18;");
}

TEST_F(EmulatedPageDumps, ALoggedInHeaderWithAHugeCountIsRefused)
{
    const HostileReplies hostile(false, 0xD8, std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8));
    TestSupport::EmulatedTOLKDevice controller(machine.store(), FIBRE_CONTROLLER);
    Diagnostics::dumpLoggedInDevices(controller, parent, 0, true, Common::string());
    const DumpRecord error = onlyChild();
    EXPECT_EQ(Diagnostics::recordMap(**error->BeginAttribute())[Names::ATTR_NAME_NAME].toString(), "wCommandStatus");
    EXPECT_EQ(controller.sends, 1);
}

TEST_F(EmulatedPageDumps, AModeReplyWithBlockDescriptorsPastTheBufferIsRefused)
{
    std::string reply(8, '\0');
    reply[0] = reply[1] = '\xFF';
    reply[6] = '\xFB';
    reply[7] = '\xFE';
    const HostileReplies hostile(true, 0x5A, reply);
    TestSupport::EmulatedSCSIDevice drive(machine.store(), LEGACY_CONTROLLER, firstDrive);
    Diagnostics::dumpModeSense10Pages(drive, parent);
    const DumpRecord error = onlyChild();
    EXPECT_EQ(Diagnostics::recordMap(**error->BeginAttribute())[Names::ATTR_NAME_NAME].toString(), "wCommandStatus");
}

} // namespace
