#include "operations/presentation/WriteSetLogicalDriveName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "tests/stovane/operations/presentation/LogicalDrivePresentationTree.h"

namespace {

using namespace LogicalDrivePresentationTest;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

constexpr std::uint8_t IDENTIFY = 0x10;
constexpr std::uint8_t LABEL = 0x57;
constexpr std::uint32_t VOLUME_IDENTIFIER = 0x12345678;
constexpr std::uint16_t NUMBER = 4;

struct NameFixture : ControllerFixture {
    NameFixture()
    {
        Bytes identify(512, 0);
        putLittle(identify, 26, VOLUME_IDENTIFIER, 4);
        stub.answer(ReadsTest::CONTROLLER_HANDLE, IDENTIFY, identify, NUMBER);
        drive = addLogicalDrive(NUMBER);
    }

    Core::OperationReturn label(const std::string* name)
    {
        auto* operation = new Operations::WriteSetLogicalDriveName;
        if (name != nullptr) {
            setArgument(*operation, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_NAME, *name);
        }
        return run(*drive, operation);
    }

    Common::shared_ptr<Schema::LogicalDrive> drive;
};

TEST(WriteSetLogicalDriveName, TheLabelGoesWithTheVolumeIdentifierTheControllerGave)
{
    struct Case {
        const char* what;
        std::string label;
        std::string sent; // the 64 bytes of the field, up to its last non-zero byte
    };
    const Case cases[] = {
        {"four letters", "Mail", "Mail"},
        {"an empty label", "", ""},
        {"blanks and case as given", " a B ", " a B "},
        {"exactly 64 bytes", std::string(64, 'x'), std::string(64, 'x')},
        {"70 bytes are cut to 64", std::string(64, 'y') + "zzzzzz", std::string(64, 'y')},
        {"a letter outside ASCII becomes blanks", "caf\xC3\xA9!", "caf  !"},
    };
    for (const Case& c : cases) {
        NameFixture fixture;
        const Core::OperationReturn result = fixture.label(&c.label);
        ASSERT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        EXPECT_EQ(fixture.commands(), (std::vector<std::string>{"10/4", "57/4"})) << c.what;
        const Bytes record = fixture.sent(LABEL).at(0).data;
        ASSERT_EQ(record.size(), 512U);
        EXPECT_EQ(little(record, 0, 4), VOLUME_IDENTIFIER) << c.what;
        Bytes field(record.begin() + 4, record.begin() + 68);
        Bytes expected(c.sent.begin(), c.sent.end());
        expected.resize(64, 0);
        EXPECT_EQ(field, expected) << c.what;
        EXPECT_EQ(Bytes(record.begin() + 68, record.end()), Bytes(444, 0)) << c.what;
    }
}

TEST(WriteSetLogicalDriveName, NothingIsLabelledWithoutALabelOrAfterAFailedIdentify)
{
    NameFixture missing;
    const Core::OperationReturn result = missing.label(nullptr);
    EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), LogicalNames::ATTR_NAME_LOGICAL_DRIVE_NAME);
    EXPECT_TRUE(missing.stub.tolk.empty());

    NameFixture failing;
    failing.stub.fail(ReadsTest::CONTROLLER_HANDLE, IDENTIFY);
    const std::string name = "Mail";
    const Core::OperationReturn failed = failing.label(&name);
    EXPECT_NE(text(failed, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(text(failed, Status::ATTR_NAME_SCSI_STATUS), "2");
    EXPECT_TRUE(failing.sent(LABEL).empty());
}

TEST(WriteSetLogicalDriveName, OnlyTheControllerAndTheDrivesOwnStatusMakeItUnavailable)
{
    struct Case {
        const char* what;
        const char* driveStatus;
        const char* controllerStatus;
        const char* answer;
    };
    const Case cases[] = {
        {"OK", LogicalNames::ATTR_VALUE_STATUS_OK, ControllerNames::ATTR_VALUE_STATUS_OK, AVAILABLE},
        {"failed drive", LogicalNames::ATTR_VALUE_STATUS_FAILED, ControllerNames::ATTR_VALUE_STATUS_OK, AVAILABLE},
        {"not configured", LogicalNames::ATTR_VALUE_STATUS_NOT_CONFIGURED, ControllerNames::ATTR_VALUE_STATUS_OK,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED},
        {"initialising", LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, ControllerNames::ATTR_VALUE_STATUS_OK,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING},
        {"initialising on a failed controller", LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, LogicalNames::ATTR_VALUE_STATUS_FAILED,
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
    };
    for (const Case& c : cases) {
        ControllerFixture fixture;
        publish(*fixture.tree.controller, ControllerNames::ATTR_NAME_STATUS, c.controllerStatus);
        auto drive = fixture.addLogicalDrive(1, c.driveStatus);
        EXPECT_EQ(answerOf(filterOf<Operations::WriteSetLogicalDriveName>(drive)), c.answer) << c.what;
    }
}

TEST(WriteSetLogicalDriveName, TheCapabilityOffersTheDrivesOwnLabel)
{
    ControllerFixture fixture;
    auto drive = fixture.addLogicalDrive(1);
    EXPECT_EQ(instancesOf(Operations::WriteSetLogicalDriveName().GetCapability(drive)), std::vector<std::string>{" D C"});
    publish(*drive, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_NAME, "Mail");
    const auto capability = Operations::WriteSetLogicalDriveName().GetCapability(drive);
    EXPECT_EQ(instancesOf(capability), std::vector<std::string>{"Mail D C"});
    const auto& names = *capability->BeginCapability();
    EXPECT_EQ(text(*names, Interface::MAVEMod::Capability::ATTR_NAME_MAXIMUM_VALUE), "64");
    EXPECT_EQ(text(*names, Interface::MAVEMod::Capability::ATTR_NAME_MINIMUM_VALUE), "0");
}

} // namespace
