#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/DiagnosticModNames.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace SEP = Interface::StorageMod::SEP;

class ShowEnclosureTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
        enclosure = dynamic_cast<Scripted<Schema::StorageEnclosure>*>(machine->e2.get());
        publishAll(*machine->e2, {{Enclosure::ATTR_NAME_STATUS, Enclosure::ATTR_VALUE_STATUS_OK},
                                  {Enclosure::ATTR_NAME_TEMPERATURE_STATUS, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_OK},
                                  {Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS, Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT},
                                  {Enclosure::ATTR_NAME_VENDOR_ID, "VANTIS"},
                                  {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL, "D2700"},
                                  {Enclosure::ATTR_NAME_SERIAL_NUMBER, "  Enc200X  "},
                                  {Enclosure::ATTR_NAME_FIRMWARE_REVISION, "0150"},
                                  {Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_EXTERNAL}});
        publishPaths(machine->e2, {{{Enclosure::ATTR_NAME_PORT, "1E"},
                                    {Enclosure::ATTR_NAME_BOX, "2"},
                                    {Enclosure::ATTR_NAME_IS_PATH_ACTIVE, Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_TRUE},
                                    {Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK}},
                                   {{Enclosure::ATTR_NAME_PORT, "2E"},
                                    {Enclosure::ATTR_NAME_BOX, "2"},
                                    {Drive::ATTR_NAME_BAY, "5"},
                                    {Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS,
                                     Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE}},
                                   {}});
        for (const char* bays : {"12", "13 bays", "none"}) {
            attach(machine->e2, new Scripted<Schema::DriveCage>(std::string("cage") + bays, std::uint8_t{0},
                                                                 std::uint8_t{2}, Common::string(bays), PhysicalDriveMap()),
                   {{Interface::StorageMod::DriveCage::ATTR_NAME_DRIVE_BAYS, bays}});
        }
        addDrive(machine->e2, "e2a", 40, "", "2", "1", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                 {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
        addDrive(machine->e2, "e2b", 41, "", "2", "2", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    }

    // The enclosure's discoveries add an expander; the processor's inquiry read publishes its
    // hardware revision.
    void offerDiscoveries()
    {
        enclosure->addOperation(action(Enclosure::OPERATION_DISCOVER_SEPS));
        enclosure->addOperation(action(Enclosure::OPERATION_DISCOVER_EXPANDERS, [](Core::Device& device) {
            attach(device.GetSharedPtr(), new Scripted<Schema::Expander>("x", Schema::PassThru::Address{0u, 0x4000u, 0u}),
                   {{SEP::ATTR_NAME_DEVICE_NUMBER, "251"}, {SEP::ATTR_NAME_WWID, "5001438000AB0002"}});
            return Core::OperationReturn();
        }));
        dynamic_cast<Scripted<Schema::SEP>*>(machine->s1.get())
            ->addOperation(action(Interface::DiagnosticMod::SEP::OPERATION_READ_SEP_INFO, [](Core::Device& device) {
                publish(device, Names::ATTR_NAME_ASIC_REVISION, "B");
                return Core::OperationReturn();
            }));
    }

    std::unique_ptr<Machine> machine;
    Scripted<Schema::StorageEnclosure>* enclosure = nullptr;
};

TEST_F(ShowEnclosureTest, AllEnclosuresOfAControllerShowTheirDescriptionsOnly)
{
    offerDiscoveries();
    CShowOp showOp = show();
    showOp.showStorageEnclosure(machine->e1);
    showOp.showStorageEnclosure(machine->e2);
    EXPECT_EQ(takePrinted(), expectedOutput("enclosure-brief.txt"));
    EXPECT_TRUE(takeJournal().empty());
}

TEST_F(ShowEnclosureTest, TheDetailDiscoversAndShowsTheExpandersTheProcessorsAndTheDrives)
{
    offerDiscoveries();
    CShowOp showOp = show(detailed());
    showOp.showStorageEnclosure(machine->e2);
    EXPECT_TRUE(showOp.m_bDetail);
    EXPECT_EQ(takePrinted(), expectedOutput("enclosure-detail.txt"));
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"OPERATION_DISCOVER_SEPS@e2", "OPERATION_DISCOVER_EXPANDERS@e2",
                                                       "Plain s1", "OPERATION_READ_SEP_INFO@s1"}));
}

TEST_F(ShowEnclosureTest, AnEnclosureWithoutDrivesOrAttributesSaysNoneAttached)
{
    show(detailed()).showStorageEnclosure(machine->e1);
    EXPECT_EQ(takePrinted(), expectedOutput("enclosure-empty.txt"));
}

TEST_F(ShowEnclosureTest, ASerialNumberOfBlanksPrintsItsLabelAlone)
{
    publish(*machine->e1, Enclosure::ATTR_NAME_SERIAL_NUMBER, "   ");
    show(detailed()).showStorageEnclosure(machine->e1);
    EXPECT_NE(takePrinted().find("\n      Serial Number: \n"), std::string::npos);
}

} // namespace
