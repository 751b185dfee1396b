#include "operations/presentation/WriteRenumberLogicalDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "tests/stovane/operations/presentation/LogicalDrivePresentationTree.h"

namespace {

using namespace LogicalDrivePresentationTest;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

constexpr std::uint8_t REORDER = 0x56;

Core::OperationReturn renumber(ControllerFixture& fixture, std::uint16_t current, const char* target)
{
    auto drive = fixture.addLogicalDrive(current);
    auto* operation = new Operations::WriteRenumberLogicalDrive;
    if (target != nullptr) {
        setArgument(*operation, LogicalNames::ATTR_NAME_DRIVE_NUMBER, target);
    }
    return run(*drive, operation);
}

// The identity map of `count` entries with the two numbers exchanged.
std::vector<unsigned> exchanged(unsigned count, unsigned a, unsigned b)
{
    std::vector<unsigned> map(count);
    for (unsigned i = 0; i < count; ++i) {
        map[i] = i;
    }
    map[a] = b;
    map[b] = a;
    return map;
}

TEST(WriteRenumberLogicalDrive, TheLegacyLayoutCarriesOneByteAnEntryAndNothingElse)
{
    struct Case {
        std::uint16_t limit;
        std::uint16_t current;
        const char* target;
    };
    for (const Case& c : {Case{32, 2, "0"}, Case{16, 1, "5"}, Case{32, 3, "3"}, Case{8, 0, "7"}}) {
        ControllerFixture fixture(c.limit);
        const Core::OperationReturn result = renumber(fixture, c.current, c.target);
        ASSERT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.limit;
        const auto sent = fixture.sent(REORDER);
        ASSERT_EQ(sent.size(), 1U);
        const Bytes& buffer = sent[0].data;
        ASSERT_EQ(buffer.size(), 512U);
        const std::vector<unsigned> map = exchanged(c.limit, c.current, static_cast<unsigned>(std::stoul(c.target)));
        for (unsigned i = 0; i < 32; ++i) {
            EXPECT_EQ(buffer[i], i < c.limit ? map[i] : 0U) << "limit " << c.limit << " entry " << i;
        }
        EXPECT_EQ(Bytes(buffer.begin() + 32, buffer.end()), Bytes(480, 0)) << "no header in the legacy layout";
        EXPECT_EQ(sent[0].address, 0U) << "a controller-level command";
    }
}

TEST(WriteRenumberLogicalDrive, TheExtendedLayoutCarriesItsHeaderAndSixteenBitEntries)
{
    struct Case {
        std::uint16_t limit;
        std::uint16_t current;
        const char* target;
        std::size_t size;
    };
    // 234 logical drives fill the record; more take a longer buffer.
    for (const Case& c : {Case{33, 0, "32", 512}, Case{64, 5, "40", 512}, Case{234, 233, "1", 512}, Case{300, 299, "0", 644}}) {
        ControllerFixture fixture(c.limit);
        const Core::OperationReturn result = renumber(fixture, c.current, c.target);
        ASSERT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.limit;
        const Bytes buffer = fixture.sent(REORDER).at(0).data;
        ASSERT_EQ(buffer.size(), c.size) << c.limit;
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 32), Bytes(32, 0)) << "the legacy entries stay empty";
        EXPECT_EQ(little(buffer, 32, 2), 44U);
        EXPECT_EQ(little(buffer, 34, 2), c.limit);
        EXPECT_EQ(little(buffer, 36, 4), 44U + 2U * c.limit);
        EXPECT_EQ(little(buffer, 40, 4), 44U);
        const std::vector<unsigned> map = exchanged(c.limit, c.current, static_cast<unsigned>(std::stoul(c.target)));
        for (unsigned i = 0; i < c.limit; ++i) {
            ASSERT_EQ(little(buffer, 44 + 2 * i, 2), map[i]) << "limit " << c.limit << " entry " << i;
        }
        EXPECT_EQ(Bytes(buffer.begin() + 44 + 2 * c.limit, buffer.end()), Bytes(buffer.size() - 44 - 2 * c.limit, 0));
    }
}

TEST(WriteRenumberLogicalDrive, NumbersTheMapHasNoEntryForAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        std::uint16_t current;
        const char* target;
        const char* status;
    };
    const Case cases[] = {
        {"no new number", 1, nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"an empty number", 1, "", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"not a number", 1, "two", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"digits and more", 1, "3x", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"a negative number", 1, "-1", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"the limit itself", 1, "32", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"a number that wraps to a small one", 1, "65536", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"a drive numbered past the limit", 40, "1", Status::ATTR_VALUE_STATUS_FAILURE},
    };
    for (const Case& c : cases) {
        ControllerFixture fixture(32);
        const Core::OperationReturn result = renumber(fixture, c.current, c.target);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status) << c.what;
        if (c.status != Status::ATTR_VALUE_STATUS_FAILURE) {
            EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), LogicalNames::ATTR_NAME_DRIVE_NUMBER) << c.what;
        }
        EXPECT_TRUE(fixture.stub.tolk.empty()) << c.what;
    }
}

TEST(WriteRenumberLogicalDrive, AFailedReorderIsReported)
{
    ControllerFixture fixture;
    fixture.stub.fail(ReadsTest::CONTROLLER_HANDLE, REORDER);
    const Core::OperationReturn result = renumber(fixture, 1, "0");
    EXPECT_NE(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(text(result, Status::ATTR_NAME_SCSI_STATUS), "2");
}

TEST(WriteRenumberLogicalDrive, TheFirstFailingTestGivesTheReason)
{
    namespace Storage = Interface::StorageMod::UnavailableOperationReason;
    struct Case {
        const char* what;
        void (*prepare)(ControllerFixture&, Schema::LogicalDrive&);
        const char* answer;
    };
    const Case cases[] = {
        {"an OK data logical drive", [](ControllerFixture&, Schema::LogicalDrive&) {}, AVAILABLE},
        {"a cache logical drive on a failed controller",
         [](ControllerFixture& f, Schema::LogicalDrive& d) {
             publish(d, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
             publish(*f.tree.controller, ControllerNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a controller that cannot reorder",
         [](ControllerFixture& f, Schema::LogicalDrive&) {
             privateFlag(*f.tree.controller, ControllerNames::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND,
                         ControllerNames::ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_FALSE);
         },
         Storage::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {"a not configured drive on a controller that cannot reorder",
         [](ControllerFixture& f, Schema::LogicalDrive& d) {
             publish(d, LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_NOT_CONFIGURED);
             privateFlag(*f.tree.controller, ControllerNames::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND, "");
         },
         Storage::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {"a not configured drive",
         [](ControllerFixture&, Schema::LogicalDrive& d) {
             publish(d, LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_NOT_CONFIGURED);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED},
        {"a drive being initialised",
         [](ControllerFixture&, Schema::LogicalDrive& d) {
             publish(d, LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING},
    };
    for (const Case& c : cases) {
        ControllerFixture fixture;
        auto drive = fixture.addLogicalDrive(3);
        c.prepare(fixture, *drive);
        EXPECT_EQ(answerOf(filterOf<Operations::WriteRenumberLogicalDrive>(drive)), c.answer) << c.what;
    }
}

TEST(WriteRenumberLogicalDrive, TheCapabilityListsEveryNumberWithTheDrivesOwnMarked)
{
    ControllerFixture fixture(32);
    auto drive = fixture.addLogicalDrive(3);
    const std::vector<std::string> instances = instancesOf(Operations::WriteRenumberLogicalDrive().GetCapability(drive));
    ASSERT_EQ(instances.size(), 32U);
    EXPECT_EQ(instances[0], "0");
    EXPECT_EQ(instances[3], "3 D C");
    EXPECT_EQ(instances[31], "31");

    drive->UnpublishAttribute(LogicalNames::ATTR_NAME_DRIVE_NUMBER);
    EXPECT_TRUE(instancesOf(Operations::WriteRenumberLogicalDrive().GetCapability(drive)).empty());
}

} // namespace
