#include "LogicalDriveFixture.h"

#include "core/PrivateAttributeSource.h"
#include "schema/StorageSystem.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

// The physical-drive visit: its records on controllers with and without the SAS features, the
// drive address, the wear gauge of a solid-state drive, the cached monitoring data and the
// controllers whose drives get no SCSI pages.
namespace {

using namespace CollectionTest;
using TestSupport::keyOf;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
constexpr std::uint8_t MNP_STATISTICS = 0xA0;
constexpr std::uint8_t MNP_PARAMETER_CONTROL = 0xA4;
constexpr std::uint8_t ERROR_LOG = 0xA6;
constexpr std::uint16_t DEVICE_NUMBER = 5;
constexpr IMHandle PHYSICAL_HANDLE = 0x7000;

// The stub's SCSI replies are good and empty: the mode-sense dump takes an empty reply as failed.
const std::string SCSI_PAGES = "MODE_SENSE_10!\nVPD_PAGE_80\nVPD_PAGE_83\n";

class PhysicalDriveVisit : public LogicalDriveTest {
protected:
    Common::shared_ptr<Schema::PhysicalDrive> physical(bool sas)
    {
        makeTree(128, sas ? SAS_FEATURES : 0);
        return tree->addPhysicalDrive(DEVICE_NUMBER, PHYSICAL_HANDLE);
    }

    // The records of the visit, one a line, with the variation of those that have one.
    std::string records(Schema::PhysicalDrive& drive)
    {
        const Core::OperationReturn result = read.visit(drive);
        EXPECT_TRUE(result.IsSuccess());
        const DumpRecord record = recordOf(result);
        std::string text;
        for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
            const bool error = (*child)->BeginAttribute() != (*child)->EndAttribute() &&
                               (*(*child)->BeginAttribute())->first.view() == Records::ATTR_NAME_ERROR;
            const std::string variation = keyOf(*child, Records::ATTR_NAME_VARIATION);
            text += keyOf(*child, Records::ATTR_NAME_NAME) + (error ? "!" : "") +
                    (variation == "<none>" ? "" : " " + variation) + "\n";
        }
        return text;
    }
};

TEST_F(PhysicalDriveVisit, WithTheSasFeaturesTheDriveIsAddressedByItsDeviceNumber)
{
    const auto drive = physical(true);
    EXPECT_EQ(records(*drive), "PHYSICAL_DRIVE_STATUS\n"
                               "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY\n"
                               "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_RESET\n"
                               "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG\n" + SCSI_PAGES);
    for (const std::uint8_t opcode : {IDENTIFY_PHYSICAL_DRIVE, MNP_STATISTICS, ERROR_LOG}) {
        for (const ReadsTest::TolkSent& sent : stub.sentWith(opcode)) {
            EXPECT_EQ(sent.address >> 24, DEVICE_NUMBER) << int{opcode};
        }
    }
    // Since the factory, then since the last reset, each sensed.
    const auto statistics = stub.sentWith(MNP_STATISTICS);
    ASSERT_EQ(statistics.size(), 2u);
    EXPECT_EQ(statistics[0].address & 0x00FFFFFF, 0x000200u);
    EXPECT_EQ(statistics[1].address & 0x00FFFFFF, 0x010200u);
    EXPECT_TRUE(stub.sentWith(MNP_PARAMETER_CONTROL).empty());
}

TEST_F(PhysicalDriveVisit, WithoutTheSasFeaturesTheDriveNumbersFrom128AndItsMonitoringIsRead)
{
    const auto drive = physical(false);
    EXPECT_EQ(records(*drive), "PHYSICAL_DRIVE_STATUS\n"
                               "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY\n"
                               "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_RESET\n"
                               "SENSE_MNP_VIOLATIONS\nMNP_PARAMETER_CONTROL\n"
                               "PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG\n" + SCSI_PAGES);
    const auto parameters = stub.sentWith(MNP_PARAMETER_CONTROL);
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0].address, 0x85000000u);
    for (const ReadsTest::TolkSent& sent : stub.sentWith(ERROR_LOG)) {
        EXPECT_EQ(sent.address >> 24, 0x85u);
        EXPECT_EQ(sent.length, 512u);
    }
}

TEST_F(PhysicalDriveVisit, ASolidStateDriveGetsItsWearGaugeAfterItsStatus)
{
    for (const char* interface : {Drive::ATTR_VALUE_INTERFACE_SAS_SSD, Drive::ATTR_VALUE_INTERFACE_SATA_SSD}) {
        const auto drive = physical(true);
        ReadsTest::publish(*drive, Drive::ATTR_NAME_INTERFACE, interface);
        const std::string text = records(*drive);
        EXPECT_EQ(text.substr(0, text.find("SENSE_MNP")), "PHYSICAL_DRIVE_STATUS\nVANTIS_SSD_WEAR_GAUGE\n") << interface;
    }
}

// The cached-data refusal leaves the error record and then the buffer, marked cached; any
// other refusal leaves the error record alone.
TEST_F(PhysicalDriveVisit, AMonitoringReadRefusedWithCachedDataStillPublishesTheBuffer)
{
    const auto drive = physical(false);
    stub.answer(CONTROLLER_HANDLE, MNP_STATISTICS, StubReply::checkCondition(5, 0x3A));
    stub.answer(CONTROLLER_HANDLE, MNP_PARAMETER_CONTROL, StubReply::checkCondition(5, 0x3A));
    stub.answer(CONTROLLER_HANDLE, ERROR_LOG, StubReply::checkCondition(5, 0x3A));
    EXPECT_EQ(records(*drive), "PHYSICAL_DRIVE_STATUS\n"
                               "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY\n"
                               "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED\n"
                               "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_RESET\n"
                               "SENSE_MNP_STATISTICS ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED\n"
                               "SENSE_MNP_VIOLATIONS\n"
                               "MNP_PARAMETER_CONTROL!\n"
                               "MNP_PARAMETER_CONTROL ATTR_VALUE_VARIATION_MNP_PARAMETER_CONTROL_CACHED\n"
                               "PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG!\n" + SCSI_PAGES);
    stub.answer(CONTROLLER_HANDLE, MNP_STATISTICS, StubReply::checkCondition(2, 0x3A));
    const std::string text = records(*drive);
    EXPECT_EQ(occurrences(text, "CACHED"), 1u) << text;
}

TEST_F(PhysicalDriveVisit, ADriveWhoseEveryReadFailsStillGetsItsErrorRecords)
{
    const auto drive = physical(true);
    for (const std::uint8_t opcode : {IDENTIFY_PHYSICAL_DRIVE, MNP_STATISTICS, ERROR_LOG}) {
        stub.fail(CONTROLLER_HANDLE, opcode);
    }
    stub.scsi = [](IMHandle, const Bytes&) { return std::optional<StubReply>(StubReply::checkCondition(5, 0x24)); };
    EXPECT_EQ(records(*drive), "PHYSICAL_DRIVE_STATUS!\n"
                               "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY\n"
                               "SENSE_MNP_STATISTICS! ATTR_VALUE_VARIATION_MNP_SINCE_RESET\n"
                               "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG!\nMODE_SENSE_10!\nVPD_PAGE_80!\nVPD_PAGE_83!\n");
}

// The firmware family that passes no SCSI commands counts only as a private attribute.
TEST_F(PhysicalDriveVisit, AControllerOfTheFamilyWithoutDrivePassThroughGetsNoScsiPages)
{
    const auto drive = physical(true);
    ReadsTest::publish(*tree->controller, Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                       Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV);
    EXPECT_NE(records(*drive).find(SCSI_PAGES), std::string::npos);
    tree->controller->PublishPrivateAttribute(
        Core::PrivateAttribute(Common::string(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY),
                               Common::Any(Common::string(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV))));
    const std::string text = records(*drive);
    EXPECT_EQ(text.find("MODE_SENSE_10"), std::string::npos) << text;
    EXPECT_EQ(text.find("VPD_PAGE"), std::string::npos) << text;
}

struct SystemCase {
    const char* name;
    const char* systemName;
    bool pages;
};

void PrintTo(const SystemCase& c, std::ostream* out) { *out << c.name; }

class StorageSystemDrive : public PhysicalDriveVisit, public ::testing::WithParamInterface<SystemCase> {};

// Two storage-system models pass no SCSI commands to their drives; any other name does, even
// over a controller family that does not.
TEST_P(StorageSystemDrive, GetsTheScsiPagesUnlessItsSystemPassesNone)
{
    constexpr IMHandle BOX = 0x4200;
    Schema::StorageSystem::ControllerInfo path;
    path.handle = BOX;
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    auto system = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(
                                                new Schema::StorageSystem(path, 32, 128, "CHASSIS7", "MODEL", "")));
    ReadsTest::publish(*system, Interface::StorageMod::StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, GetParam().systemName);
    system->PublishPrivateAttribute(
        Core::PrivateAttribute(Common::string(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY),
                               Common::Any(Common::string(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV))));
    auto drive = SchemaTest::Attach(*system, Common::shared_ptr<Schema::PhysicalDrive>(
                                                 new Schema::PhysicalDrive(PHYSICAL_HANDLE, DEVICE_NUMBER, 0)));
    const std::string text = records(*drive);
    EXPECT_EQ(text.find("VPD_PAGE_80") != std::string::npos, GetParam().pages) << text;
    EXPECT_EQ(text.find("MODE_SENSE_10") != std::string::npos, GetParam().pages) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Names, StorageSystemDrive,
    ::testing::Values(
        SystemCase{"BramolenLff", Interface::StorageMod::StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF, false},
        SystemCase{"BramolenSff", Interface::StorageMod::StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF, false},
        SystemCase{"AnyOther", "ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH_2000", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
