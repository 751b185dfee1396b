#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "StovaneProcess.h"
#include "OperationByName.h"
#include "core/OperationRegistration.h"
#include "interface/EnclosureMaintenanceNames.h"
#include "support/TempDirectory.h"

// The serial number of the storage system's enclosure, written through the storage system's
// enclosure pass-through by the device model (no command word reaches it) on a copy of the
// demo machine that keeps only the storage system, whose enclosure is of the single-cage
// model; the emulated enclosure keeps it in the machine file. A refused value changes nothing.
namespace {

using Json = nlohmann::json;
constexpr const char* SERIAL_NUMBER_WRITE =
    Interface::ConfigMod::StorageEnclosure::OPERATION_WRITE_SET_STORAGE_ENCLOSURE_SERIAL_NUMBER;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Status = Interface::MAVEMod::OperationReturn;

class EnclosureSerialNumber : public ::testing::Test {
protected:
    EnclosureSerialNumber()
    {
        std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
        Json machine = Json::parse(in);
        Json storageSystem = machine["controllers"][2];
        storageSystem["enclosures"][0]["model"] = "KELMORAN 7RZA";
        machine["controllers"] = Json::array({storageSystem});
        machine["fibreLibraries"][0]["adapters"][0]["ports"][0]["remotePorts"][0]["controller"] = 0;
        std::ofstream(file) << machine.dump(2) << '\n';
    }

    // The operation is offered through the device model only: the program's table leaves
    // it out, so the run enables it, and the storage system is read down to its enclosures.
    static void enableSerialNumberWrite()
    {
        EnableDeviceOperation(Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SERIAL_NUMBER_WRITE);
    }
    [[noreturn]] void performInChild(const std::string& output, const std::string& serialNumber) const
    {
        setenv("REVEVAD_SIMULATION", file.c_str(), 1);
        std::ofstream out(output);
        const Common::shared_ptr<Core::Device> root = E2E::discoverMachine(enableSerialNumberWrite);
        const Common::shared_ptr<Core::Device> box =
            root ? E2E::firstOfType(root, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) : root;
        if (!box)
            E2E::answer(out, "no storage system");
        Core::Device::ReenumeratePredicate everything;
        box->Reenumerate(everything);
        const Common::shared_ptr<Core::Device> enclosure = E2E::firstOfType(box, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
        if (!enclosure)
            E2E::answer(out, "no enclosure");
        const Common::shared_ptr<Core::DeviceOperation> operation = enclosure->GetOperation(SERIAL_NUMBER_WRITE);
        if (!operation) {
            const Common::shared_ptr<Core::AttributeSource> unavailable = enclosure->GetUnavailableOperation(SERIAL_NUMBER_WRITE);
            E2E::answer(out, std::string("unavailable ") +
                                 (unavailable ? unavailable->GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str() : ""));
        }
        operation->SetArgument({Core::DeviceOperation::ACTION_SET,
                                Core::Attribute(Enclosure::ATTR_NAME_SERIAL_NUMBER, Core::AttributeValue(serialNumber.c_str()))});
        E2E::answer(out, enclosure->PerformOperation(operation).GetValueFor(Status::ATTR_NAME_STATUS).c_str());
    }

    std::string perform(const char* serialNumber)
    {
        const std::string output = m_folder.file("result.txt");
        EXPECT_TRUE(E2E::runInChild([&] { performInChild(output, serialNumber); })) << "the run did not finish";
        std::ifstream in(output);
        std::string line;
        std::getline(in, line);
        return line;
    }
    std::string text() const
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string serialNumber() const { return Json::parse(text())["controllers"][0]["enclosures"][0]["serialNumber"]; }

    TestSupport::TempDirectory m_folder{"stovane-enclosure-serial"};
    std::string file = m_folder.file("machine.json");
};

TEST_F(EnclosureSerialNumber, TheEnclosureKeepsTheNewNumberInUpperCase)
{
    ASSERT_EQ(perform("2s6520b9999"), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(serialNumber(), "2S6520B9999 ");
    ASSERT_EQ(perform("ABCDE12345"), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(serialNumber(), "ABCDE12345");
    // The next process reads the number back through the same pass-through.
    const E2E::RunResult shown = E2E::run(E2E::Launch{{"ctrl csn=2S6520B123 enclosure all show detail"},
                                                      {"REVEVAD_SIMULATION=" + file}});
    EXPECT_NE(shown.output.find("\n      Serial Number: ABCDE12345\n"), std::string::npos) << shown.output;
}

TEST_F(EnclosureSerialNumber, ARefusedNumberLeavesTheMachineFileAsItWas)
{
    const std::string before = text();
    for (const char* refused : {"ABCDE1234", "ABCDE-12345", "ABCDE1234567X"}) {
        EXPECT_EQ(perform(refused), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << refused;
        EXPECT_TRUE(text() == before) << refused;
    }
}

} // namespace
