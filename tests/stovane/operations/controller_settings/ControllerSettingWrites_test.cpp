#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_settings/WriteSetHBAMode.h"
#include "operations/controller_settings/WriteSetSplitReadCache.h"
#include "tests/stovane/common/FakeSystemEVLibrary.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"
#include "tests/stovane/operations/controller_settings/SettingWriteSupport.h"

namespace {

namespace Config = Interface::ConfigMod::ArrayController;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
using Operations::WriteSetHBAMode;
using Operations::WriteSetSplitReadCache;
using ReadsTest::Bytes;
using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::ControllerStub;
using ReadsTest::ControllerTree;
using SettingWriteTest::capabilityText;
using SettingWriteTest::operationWith;

constexpr std::uint8_t SENSE_PARAMETERS = 0x64;
constexpr std::uint8_t SET_PARAMETERS = 0x63;
constexpr std::size_t NVRAM_FLAGS = offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags);
constexpr const char* UNAVAILABLE_REASON = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

std::string statusOf(const Core::OperationReturn& result)
{
    return result.GetValueFor(Status::ATTR_NAME_STATUS).c_str();
}

template <class Operation>
std::string availability(const Common::shared_ptr<Core::Device>& device)
{
    Operation operation;
    const Core::FilterReturn answer = operation.GetFilter()->Apply(device);
    return answer.m_available ? "available" : std::string(answer.GetValueFor(UNAVAILABLE_REASON).c_str());
}

// ---- Host-bus-adapter mode.

struct ModeCase {
    const char* what;
    const char* mode;
    std::uint8_t flagsRead;
    std::uint8_t flagsWritten;
};

TEST(WriteSetHBAMode, SetsOrClearsBothModeBitsAndKeepsTheRest)
{
    const ModeCase cases[] = {
        {"enable with neither bit", Controller::ATTR_VALUE_HBA_MODE_ENABLE, 0x00, 0x0C},
        {"enable with one bit", Controller::ATTR_VALUE_HBA_MODE_ENABLE, 0x84, 0x8C},
        {"disable", Controller::ATTR_VALUE_HBA_MODE_DISABLE, 0xFF, 0xF3},
        {"disable with one bit", Controller::ATTR_VALUE_HBA_MODE_DISABLE, 0x09, 0x01},
    };
    for (const ModeCase& item : cases) {
        ControllerStub stub;
        ControllerTree tree;
        Bytes record(512);
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<std::uint8_t>(i * 5 + 1);
        record[NVRAM_FLAGS] = item.flagsRead;
        stub.answer(CONTROLLER_HANDLE, SENSE_PARAMETERS, record);
        const Core::OperationReturn result =
            tree.controller->PerformOperation(operationWith<WriteSetHBAMode>({{Controller::ATTR_NAME_HBA_MODE, item.mode}}));
        EXPECT_EQ(statusOf(result), Status::ATTR_VALUE_STATUS_SUCCESS) << item.what;
        ASSERT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_PARAMETERS, SET_PARAMETERS})) << item.what;
        Bytes expected = record;
        expected[NVRAM_FLAGS] = item.flagsWritten;
        EXPECT_EQ(stub.sentWith(SET_PARAMETERS).at(0).data, expected) << item.what;
    }
}

// Neither an absent value nor an unknown one reaches the controller.
TEST(WriteSetHBAMode, RefusesAMissingOrUnknownValue)
{
    struct Case {
        const char* what;
        SettingWriteTest::Arguments arguments;
        const char* status;
    };
    const Case cases[] = {
        {"no value", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"another text", {{Controller::ATTR_NAME_HBA_MODE, "on"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"an empty text", {{Controller::ATTR_NAME_HBA_MODE, ""}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& item : cases) {
        ControllerStub stub;
        ControllerTree tree;
        const Core::OperationReturn result = tree.controller->PerformOperation(operationWith<WriteSetHBAMode>(item.arguments));
        EXPECT_EQ(statusOf(result), item.status) << item.what;
        EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME).c_str()), Controller::ATTR_NAME_HBA_MODE) << item.what;
        EXPECT_TRUE(stub.tolk.empty()) << item.what;
    }
}

TEST(WriteSetHBAMode, AFailedReadWritesNothing)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.fail(CONTROLLER_HANDLE, SENSE_PARAMETERS);
    const Core::OperationReturn result = tree.controller->PerformOperation(
        operationWith<WriteSetHBAMode>({{Controller::ATTR_NAME_HBA_MODE, Controller::ATTR_VALUE_HBA_MODE_ENABLE}}));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_PARAMETERS}));
}

TEST(WriteSetHBAMode, IsOfferedWhereTheControllerSupportsTheMode)
{
    struct Case {
        const char* what;
        const char* supported;
        const char* enabled;
        std::string availability;
        std::string choices;
    };
    const Case cases[] = {
        {"no support reported", nullptr, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, ""},
        {"not supported", Controller::ATTR_VALUE_HBA_MODE_SUPPORTED_FALSE, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, ""},
        {"supported and off", Controller::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE, Controller::ATTR_VALUE_HBA_MODE_ENABLED_FALSE, "available",
         "ATTR_NAME_HBA_MODE: ATTR_VALUE_HBA_MODE_ENABLE ATTR_VALUE_HBA_MODE_DISABLE(current)(default)\n"},
        {"supported and on", Controller::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE, "available",
         "ATTR_NAME_HBA_MODE: ATTR_VALUE_HBA_MODE_ENABLE(current) ATTR_VALUE_HBA_MODE_DISABLE(default)\n"},
    };
    for (const Case& item : cases) {
        ControllerTree tree;
        if (item.supported != nullptr)
            ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_HBA_MODE_SUPPORTED, item.supported);
        if (item.enabled != nullptr)
            ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_HBA_MODE_ENABLED, item.enabled);
        EXPECT_EQ(availability<WriteSetHBAMode>(tree.controller), item.availability) << item.what;
        WriteSetHBAMode operation;
        EXPECT_EQ(capabilityText(operation.GetCapability(tree.controller)), item.choices) << item.what;
    }
}

// ---- The split read cache.

class SplitReadCache : public ::testing::Test {
protected:
    void SetUp() override { Operations::Publish::privateFlag(*tree.controller, Controller::FLAG_HAS_SPLITCACHE, true); }

    Core::OperationReturn perform(const SettingWriteTest::Arguments& arguments)
    {
        return tree.controller->PerformOperation(operationWith<WriteSetSplitReadCache>(arguments));
    }

    FakeSystemEVLibrary library;
    ControllerTree tree;
};

TEST_F(SplitReadCache, WritesTheOneByteOfTheSizeChosen)
{
    const std::pair<const char*, std::uint8_t> cases[] = {
        {Config::ATTR_VALUE_TQHRAC_DISABLED, 0}, {Config::ATTR_VALUE_TQHRAC_64MB, 1}, {Config::ATTR_VALUE_TQHRAC_128MB, 2}};
    for (const auto& [value, code] : cases) {
        library.writes.clear();
        EXPECT_EQ(statusOf(perform({{Config::ATTR_NAME_TQHRAC, value}})), Status::ATTR_VALUE_STATUS_SUCCESS) << value;
        ASSERT_EQ(library.writes.size(), 1U) << value;
        EXPECT_EQ(library.writes[0].name, "TQHRRAC");
        EXPECT_EQ(library.writes[0].bytes, FakeSystemEVLibrary::Bytes{code}) << value;
    }
}

TEST_F(SplitReadCache, RefusesWhatItCannotStore)
{
    library.variables["TQHRRAC"] = {1};
    EXPECT_EQ(statusOf(perform({{Config::ATTR_NAME_TQHRAC, Config::ATTR_VALUE_TQHRAC_256MB}})), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(statusOf(perform({{Config::ATTR_NAME_TQHRAC, "128"}})), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(statusOf(perform({})), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_TRUE(library.writes.empty());
    library.writesFail = true;
    EXPECT_EQ(statusOf(perform({{Config::ATTR_NAME_TQHRAC, Config::ATTR_VALUE_TQHRAC_128MB}})), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(library.variables["TQHRRAC"], FakeSystemEVLibrary::Bytes{1});
}

// Without the variable service nothing is stored, and the operation does not say it was.
TEST_F(SplitReadCache, WithoutVariableAccessNothingIsWrittenAndItFails)
{
    library.supported = false;
    EXPECT_EQ(statusOf(perform({{Config::ATTR_NAME_TQHRAC, Config::ATTR_VALUE_TQHRAC_64MB}})), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(library.writes.empty());
}

TEST_F(SplitReadCache, MarksTheStoredSizeCurrent)
{
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{1}, "ATTR_NAME_TQHRAC: ATTR_VALUE_TQHRAC_DISABLED ATTR_VALUE_TQHRAC_64MB(current)(default) ATTR_VALUE_TQHRAC_128MB\n"},
        {{2}, "ATTR_NAME_TQHRAC: ATTR_VALUE_TQHRAC_DISABLED ATTR_VALUE_TQHRAC_64MB(default) ATTR_VALUE_TQHRAC_128MB(current)\n"},
        {{3}, "ATTR_NAME_TQHRAC: ATTR_VALUE_TQHRAC_DISABLED ATTR_VALUE_TQHRAC_64MB(default) ATTR_VALUE_TQHRAC_128MB\n"},
        {{}, "ATTR_NAME_TQHRAC: ATTR_VALUE_TQHRAC_DISABLED(current) ATTR_VALUE_TQHRAC_64MB(default) ATTR_VALUE_TQHRAC_128MB\n"},
    };
    for (const auto& [stored, choices] : cases) {
        library.variables.clear();
        if (!stored.empty())
            library.variables["TQHRRAC"] = stored;
        WriteSetSplitReadCache operation;
        EXPECT_EQ(capabilityText(operation.GetCapability(tree.controller)), choices);
    }
}

TEST_F(SplitReadCache, IsOfferedOnAControllerWithASplitCacheWhileTheVariableReads)
{
    EXPECT_EQ(availability<WriteSetSplitReadCache>(tree.controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND);
    library.variables["TQHRRAC"] = {0};
    EXPECT_EQ(availability<WriteSetSplitReadCache>(tree.controller), "available");
    library.supported = false;
    EXPECT_EQ(availability<WriteSetSplitReadCache>(tree.controller), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    // The split cache is asked about before the variable is.
    Operations::Publish::privateFlag(*tree.controller, Controller::FLAG_HAS_SPLITCACHE, false);
    const int calls = library.controlCalls;
    EXPECT_EQ(availability<WriteSetSplitReadCache>(tree.controller),
              Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    EXPECT_EQ(library.controlCalls, calls);
}

} // namespace
