// The configuration-data read over the built library on the demo machine: discovery runs as the
// program runs it, then the read runs on every controller-level device that offers it, and
// the copies it publishes are those the machine file describes. Each run is a child process of
// its own (the simulated host and the library are chosen once per process); it writes what
// each read published, one line per copy, and the test reads them.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <cstdlib>
#include <iostream>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DumpRecord.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;
namespace Records = Interface::DiagnosticMod::AttributeComposite;
constexpr const char* READ_CONFIGURATION_DATA = Interface::DiagnosticMod::ArrayController::OPERATION_READ_CONFIGURATION_DATA;

std::string keyText(const Diagnostics::DumpRecord& record, const char* key)
{
    const Diagnostics::AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(key);
    return found == map.end() ? "-" : std::string(found->second.toString().c_str());
}

// The configuration text of a copy: its bytes from byte 16 up to the first zero byte, read
// back from the copy's hexadecimal text.
std::string textOfCopy(const std::string& hex)
{
    std::istringstream in(hex);
    std::string text;
    std::string digits;
    for (std::size_t at = 0; in >> digits; ++at) {
        const auto byte = static_cast<char>(std::stoul(digits, nullptr, 16));
        if (at >= 16 && byte == '\0')
            break;
        if (at >= 16)
            text += byte;
    }
    return text;
}

void writeCopies(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    const Core::OperationReturn result = device->PerformOperation(device->GetOperation(READ_CONFIGURATION_DATA));
    out << E2E::textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID) << ' '
        << result.GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS).c_str() << '\n';
    const Core::AttributeValue published = result.GetValue(Records::ATTR_NAME_DIAGNOSTIC_DATA);
    const Diagnostics::DumpRecord* data = published.GetAs<Diagnostics::DumpRecord>();
    if (data == nullptr)
        return;
    for (auto copy = (*data)->BeginAttribute(); copy != (*data)->EndAttribute(); ++copy) {
        const Diagnostics::DumpRecord buffer = Diagnostics::findStructureMember(*copy, "bBuffer");
        out << "  " << keyText(*copy, Records::ATTR_NAME_NAME) << " drives="
            << keyText(Diagnostics::findStructureMember(*copy, "wDeviceNumber"), Records::ATTR_NAME_VALUE)
            << " signature=" << keyText(Diagnostics::findStructureMember(*copy, "sRISSignature"), Records::ATTR_NAME_VALUE)
            << " size=" << keyText(buffer, Records::ATTR_NAME_SIZE) << " text=" << textOfCopy(keyText(buffer, Records::ATTR_NAME_VALUE))
            << '\n';
    }
}

void readAll(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    if (device->HasOperation(READ_CONFIGURATION_DATA) &&
        device->GetOperation(READ_CONFIGURATION_DATA)->GetFilter()->Apply(device).m_available)
        writeCopies(out, device);
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child)
        readAll(out, *child);
}

[[noreturn]] void readInChild(const std::string& machine, const std::string& output)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine();
    std::ofstream out(output);
    if (root)
        readAll(out, root);
    out.close();
    std::_Exit(root ? 0 : 1);
}

class ConfigurationDataOnMachine : public ::testing::Test {
protected:
    std::vector<std::string> read(const Json& machine)
    {
        const std::string file = m_folder.file("demo.json");
        std::ofstream(file) << machine.dump(2);
        const std::string output = m_folder.file("copies.txt");
        EXPECT_TRUE(E2E::runInChild([&] { readInChild(file, output); })) << "the read did not finish";
        return E2E::linesOf(output);
    }

    static Json demoMachine()
    {
        std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
        return Json::parse(in);
    }

    TestSupport::TempDirectory m_folder{"stovane-configuration-data"};
};

// The controller in slot 4 keeps an area on its drives; the drive in 2E:1:3 (drive 6) holds an
// older copy, which the read finds last and publishes first. The controller in slot 2 and the
// storage system keep none where their names place it, so their drives are listed without a copy.
TEST_F(ConfigurationDataOnMachine, TheDemoControllersDrivesHoldTheirCopies)
{
    EXPECT_EQ(read(demoMachine()),
              (std::vector<std::string>{
                  "AC:PBKUD0BRH1A2B3 ATTR_VALUE_STATUS_SUCCESS",
                  "  CONFIGURATION_DATA drives=0x0000 0x0001 0x0002 0x0003 0x0004 0x0005 0x0006 0x0007 signature=- size=0 text=",
                  "AC:PDNMF0ARH8Q4L1 ATTR_VALUE_STATUS_SUCCESS",
                  "  CONFIGURATION_DATA drives=0x0006 signature=NADR_RIS size=8192 text=generation 3: array A 1I:1:9 1I:1:10, "
                  "logical drive 1 RAID 1",
                  "  CONFIGURATION_DATA drives=0x0000 0x0001 0x0002 0x0003 0x0004 0x0005 0x0007 signature=NADR_RIS size=8192 "
                  "text=generation 12: array A 1I:1:1 1I:1:2 1I:1:3, array B 1I:1:4, logical drives 1 RAID 5, 2 RAID 0",
                  "SS:2S6520B123 ATTR_VALUE_STATUS_SUCCESS",
                  "  CONFIGURATION_DATA drives=0x0000 0x0001 0x0002 signature=- size=0 text=",
              }));
}

// Reads that the drives refuse give no copy of them: an area that could not be read is not listed
// as one without a copy (the drive carries the read it could not take). The read still succeeds.
TEST_F(ConfigurationDataOnMachine, RefusedReadsGiveNoCopyOfTheDrives)
{
    Json machine = demoMachine();
    machine["faults"].push_back({{"kind", "status"}, {"controller", 1}, {"scsiCommand", "0x28"}, {"scsiStatus", 2},
                                 {"sense", "70000300000000000000000011000000"}});
    const std::vector<std::string> lines = read(machine);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "AC:PDNMF0ARH8Q4L1 ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(lines[3], "SS:2S6520B123 ATTR_VALUE_STATUS_SUCCESS");
}

} // namespace
