#include "operations/controller_settings/WriteManageAdvancedControllerParameters.h"

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/operations/controller_settings/ControllerSettingsTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ControllerSettingsTest;
namespace Cap = Interface::MAVEMod::Capability;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;
using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;
using Bytes = std::vector<std::uint8_t>;
using Arguments = std::vector<std::pair<const char*, std::string>>;

constexpr std::uint8_t SENSE = 0x64;
constexpr std::uint8_t SET_PARAMETERS = 0x63;
constexpr std::uint8_t SET_DELAY = 0x62;
constexpr std::size_t CONFIGURATION_FLAGS = offsetof(CONTROLLER_PARAMETERS, bControllerConfigurationFlags);
constexpr std::size_t DRIVE_FLAGS = offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags);
constexpr std::size_t ELEVATOR = offsetof(CONTROLLER_PARAMETERS, bElevatorState);
constexpr std::size_t QUEUE_DEPTH = offsetof(CONTROLLER_PARAMETERS, wQueueDepth);

// A block whose every byte is its own offset, so that a byte changed by mistake shows.
Bytes patternBlock(std::size_t size = sizeof(CONTROLLER_PARAMETERS))
{
    Bytes block(size);
    for (std::size_t i = 0; i < size; ++i)
        block[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return block;
}

std::uint16_t wordAt(const Bytes& bytes, std::size_t offset)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class AdvancedParametersRun : public ::testing::Test {
protected:
    Core::OperationReturn run(const Arguments& arguments)
    {
        Operations::WriteManageAdvancedControllerParameters operation;
        for (const auto& [name, value] : arguments)
            operation.SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
        return Operations::manageAdvancedControllerParameters(operation, controller);
    }

    void senseAnswers(const Bytes& block) { controller.script.add(TestSupport::ScriptedReply::withData(block)); }

    std::vector<std::uint8_t> opcodes() const
    {
        std::vector<std::uint8_t> sent;
        for (const auto& command : controller.sent)
            sent.push_back(command.request.opcode);
        return sent;
    }

    // The block the 0x63 command carried.
    Bytes written() const
    {
        for (const auto& command : controller.sent)
            if (command.request.opcode == SET_PARAMETERS)
                return command.data;
        return {};
    }

    TestSupport::ScriptedTOLKDevice controller;
};

TEST_F(AdvancedParametersRun, CommandsFollowTheArgumentsGiven)
{
    struct Case {
        Arguments arguments;
        std::vector<std::uint8_t> opcodes;
    };
    const Case cases[] = {
        {{}, {SENSE}},
        {{{Controller::ATTR_NAME_MNP_DELAY, "30"}}, {SENSE, SET_DELAY}},
        {{{Controller::ATTR_NAME_ELEVATOR_SORT, Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED}}, {SENSE, SET_PARAMETERS}},
        {{{Controller::ATTR_NAME_QUEUE_DEPTH, "64"}, {Controller::ATTR_NAME_MNP_DELAY, "5"}}, {SENSE, SET_PARAMETERS, SET_DELAY}},
    };
    for (const Case& item : cases) {
        controller.sent.clear();
        EXPECT_TRUE(run(item.arguments).IsSuccess());
        EXPECT_EQ(opcodes(), item.opcodes) << item.arguments.size();
    }
}

// Each argument changes its own bits and nothing else; an unknown text is the off setting.
TEST_F(AdvancedParametersRun, EachArgumentChangesItsBitsAndKeepsEveryOtherByte)
{
    struct Case {
        const char* name;
        std::string value;
        std::size_t offset;
        std::uint8_t before;
        std::uint8_t after;
    };
    const Case cases[] = {
        {Controller::ATTR_NAME_RAID1_WRITE_BUFFERING, Controller::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, CONFIGURATION_FLAGS, 0x00, 0x40},
        {Controller::ATTR_NAME_RAID1_WRITE_BUFFERING, "yes", CONFIGURATION_FLAGS, 0xFF, 0xBF},
        {Controller::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
         Controller::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE, CONFIGURATION_FLAGS, 0x00, 0x10},
        {Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
         Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED, CONFIGURATION_FLAGS, 0x00, 0x08},
        {Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
         Controller::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED, CONFIGURATION_FLAGS, 0xFF, 0xF7},
        {Controller::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, Controller::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED,
         CONFIGURATION_FLAGS, 0x00, 0x04},
        {Controller::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, Controller::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE,
         CONFIGURATION_FLAGS, 0x00, 0x80},
        {Controller::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, Controller::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE,
         CONFIGURATION_FLAGS, 0xFF, 0x7F},
        {Controller::ATTR_NAME_FAIL_DRIVES_WITH_RERAV_ERRORS, Controller::ATTR_VALUE_FAIL_DRIVES_WITH_RERAV_ERRORS_ENABLED,
         DRIVE_FLAGS, 0x01, 0x41},
        {Controller::ATTR_NAME_ELEVATOR_SORT, Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED, ELEVATOR, 0x05, 0x00},
        {Controller::ATTR_NAME_ELEVATOR_SORT, "", ELEVATOR, 0x00, 0x01},
        {Controller::ATTR_NAME_ELEVATOR_SORT, Controller::ATTR_VALUE_ELEVATOR_SORT_DISABLED, ELEVATOR, 0x07, 0x01},
    };
    for (const Case& item : cases) {
        Bytes sensed = patternBlock();
        sensed[item.offset] = item.before;
        controller = TestSupport::ScriptedTOLKDevice();
        senseAnswers(sensed);
        ASSERT_TRUE(run({{item.name, item.value}}).IsSuccess()) << item.name;
        Bytes expected = sensed;
        expected[item.offset] = item.after;
        EXPECT_EQ(written(), expected) << item.name << " = " << item.value;
    }
}

TEST_F(AdvancedParametersRun, QueueDepthOutsideTheTableIsAutomatic)
{
    const std::map<std::string, std::uint16_t> cases = {
        {Controller::ATTR_VALUE_QUEUE_DEPTH_2, 2},   {Controller::ATTR_VALUE_QUEUE_DEPTH_8, 8},
        {Controller::ATTR_VALUE_QUEUE_DEPTH_32, 32}, {Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, 0xFFFF},
        {"64", 0xFFFF},                              {"", 0xFFFF},
        {"ATTR_VALUE_QUEUE_DEPTH_16 ", 0xFFFF},
    };
    for (const auto& [value, depth] : cases) {
        controller = TestSupport::ScriptedTOLKDevice();
        senseAnswers(patternBlock());
        ASSERT_TRUE(run({{Controller::ATTR_NAME_QUEUE_DEPTH, value}}).IsSuccess());
        EXPECT_EQ(wordAt(written(), QUEUE_DEPTH), depth) << value;
    }
}

// An argument already holding the controller's setting still writes the whole block.
TEST_F(AdvancedParametersRun, UnchangedSettingStillWritesTheBlock)
{
    Bytes sensed = patternBlock();
    sensed[ELEVATOR] = 0;
    senseAnswers(sensed);
    ASSERT_TRUE(run({{Controller::ATTR_NAME_ELEVATOR_SORT, Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED}}).IsSuccess());
    EXPECT_EQ(written(), sensed);
}

TEST_F(AdvancedParametersRun, DelayIsItsLeadingNumberCappedAtADay)
{
    const std::map<std::string, std::uint16_t> cases = {
        {"30", 30}, {"2000", 1440}, {"-1", 1440}, {"  45 minutes", 45}, {"none", 0}, {"", 0}, {"1440", 1440},
    };
    for (const auto& [value, delay] : cases) {
        controller = TestSupport::ScriptedTOLKDevice();
        ASSERT_TRUE(run({{Controller::ATTR_NAME_MNP_DELAY, value}}).IsSuccess());
        ASSERT_EQ(controller.sent.size(), 2u) << value;
        const Bytes& record = controller.sent[1].data;
        ASSERT_EQ(record.size(), sizeof(MNP_DELAY));
        EXPECT_EQ(wordAt(record, 0), delay) << value;
        EXPECT_TRUE(std::all_of(record.begin() + 2, record.end(), [](std::uint8_t b) { return b == 0; })) << value;
    }
}

// A controller that answers the sense with a longer block gets the same length back.
TEST_F(AdvancedParametersRun, LongerSensedBlockIsWrittenWhole)
{
    controller.transferSizes[SENSE] = 600;
    senseAnswers(patternBlock(600));
    ASSERT_TRUE(run({{Controller::ATTR_NAME_QUEUE_DEPTH, Controller::ATTR_VALUE_QUEUE_DEPTH_4}}).IsSuccess());
    Bytes expected = patternBlock(600);
    expected[QUEUE_DEPTH] = 4;
    expected[QUEUE_DEPTH + 1] = 0;
    EXPECT_EQ(written(), expected);
}

TEST_F(AdvancedParametersRun, AFailureStopsTheCommandsAfterIt)
{
    const Arguments both = {{Controller::ATTR_NAME_ELEVATOR_SORT, Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED},
                            {Controller::ATTR_NAME_MNP_DELAY, "10"}};
    const TestSupport::ScriptedReply failure = TestSupport::ScriptedReply::transportFailure(5);
    // The failing command's place among sense, set, delay.
    for (std::size_t failing = 0; failing < 3; ++failing) {
        controller = TestSupport::ScriptedTOLKDevice();
        for (std::size_t i = 0; i < 3; ++i)
            controller.script.add(i == failing ? failure : TestSupport::ScriptedReply());
        EXPECT_FALSE(run(both).IsSuccess()) << failing;
        EXPECT_EQ(controller.sent.size(), failing + 1) << failing;
    }
}

// The availability test: each case changes a configured local controller that offers the
// settings; the first failing test decides.
TEST(AdvancedParametersAvailability, TheFirstFailingTestDecides)
{
    struct Case {
        const char* name;
        void (*change)(ConfiguredController&);
        const char* reason;
    };
    const Case cases[] = {
        {"offered", [](ConfiguredController&) {}, nullptr},
        {"remote before status",
         [](ConfiguredController& tree) {
             publishText(*tree.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
             publishText(*tree.controller, Controller::ATTR_NAME_STATUS, "failed");
         },
         Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"status", [](ConfiguredController& tree) { publishText(*tree.controller, Controller::ATTR_NAME_STATUS, "failed"); },
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"not configured",
         [](ConfiguredController& tree) {
             publishText(*tree.controller, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0");
         },
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
        {"no tuning options",
         [](ConfiguredController& tree) { tree.controller->UnpublishPrivateAttribute(Controller::ATTR_NAME_VOD_SUPPORTED); },
         Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_VOD_NOT_SUPPORTED},
    };
    for (const Case& item : cases) {
        ConfiguredController tree;
        publishPrivate(*tree.controller, Controller::ATTR_NAME_VOD_SUPPORTED, Controller::ATTR_VALUE_VOD_SUPPORTED_TRUE);
        item.change(tree);
        Operations::WriteManageAdvancedControllerParameters operation;
        const Core::FilterReturn result = operation.GetFilter()->Apply(tree.controller);
        EXPECT_EQ(result.m_available, item.reason == nullptr) << item.name;
        EXPECT_EQ(result.GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON), item.reason == nullptr ? "" : item.reason)
            << item.name;
    }
}

// One published class: its instances in order, "value*" marking the current, "value!" the
// default.
std::vector<std::string> instancesOf(const Common::shared_ptr<Core::Capability>& root, const char* name)
{
    for (auto argument = root->BeginCapability(); argument != root->EndCapability(); ++argument) {
        if ((*argument)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME) != name)
            continue;
        std::vector<std::string> instances;
        for (auto child = (*argument)->BeginCapability(); child != (*argument)->EndCapability(); ++child) {
            std::string text = (*child)->GetValueFor(name).c_str();
            if ((*child)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE))
                text += "!";
            if ((*child)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE))
                text += "*";
            instances.push_back(text);
        }
        return instances;
    }
    return {"absent"};
}

std::vector<std::string> classNames(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::string> names;
    for (auto argument = root->BeginCapability(); argument != root->EndCapability(); ++argument)
        names.push_back((*argument)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str());
    return names;
}

class AdvancedParametersCapabilities : public ::testing::Test {
protected:
    ~AdvancedParametersCapabilities() override { Masks::m_EnableZAMMasking = false; }

    Common::shared_ptr<Core::Capability> capabilities()
    {
        Operations::WriteManageAdvancedControllerParameters operation;
        return operation.GetCapability(tree.controller);
    }

    ReadsTest::ControllerTree tree;
};

TEST_F(AdvancedParametersCapabilities, BareControllerGetsTheAlwaysPublishedClassesWithTheirSecondChoiceCurrent)
{
    const auto root = capabilities();
    EXPECT_EQ(classNames(root), (std::vector<std::string>{Controller::ATTR_NAME_ELEVATOR_SORT,
                                                          Controller::ATTR_NAME_FAIL_DRIVES_WITH_RERAV_ERRORS,
                                                          Controller::ATTR_NAME_FIRMWARE_REQUEST_COALESCING}));
    EXPECT_EQ(instancesOf(root, Controller::ATTR_NAME_ELEVATOR_SORT),
              (std::vector<std::string>{std::string(Controller::ATTR_VALUE_ELEVATOR_SORT_ENABLED) + "!",
                                        std::string(Controller::ATTR_VALUE_ELEVATOR_SORT_DISABLED) + "*"}));
    EXPECT_EQ(instancesOf(root, Controller::ATTR_NAME_FIRMWARE_REQUEST_COALESCING),
              (std::vector<std::string>{std::string(Controller::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE) + "!",
                                        std::string(Controller::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE) + "*"}));
}

TEST_F(AdvancedParametersCapabilities, MaskingLeavesOutTheFirmwareSwitches)
{
    publishText(*tree.controller, Controller::ATTR_NAME_QUEUE_DEPTH, Controller::ATTR_VALUE_QUEUE_DEPTH_8);
    publishPrivate(*tree.controller, Controller::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
                   Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE);
    EXPECT_EQ(classNames(capabilities()).size(), 5u);
    Masks::m_EnableZAMMasking = true;
    EXPECT_EQ(classNames(capabilities()),
              (std::vector<std::string>{Controller::ATTR_NAME_ELEVATOR_SORT, Controller::ATTR_NAME_QUEUE_DEPTH}));
}

TEST_F(AdvancedParametersCapabilities, DelayOffersTheCurrentValueAndTheDefault)
{
    const std::map<std::string, std::vector<std::string>> cases = {
        {"60", {"60!*"}},
        {"30", {"30*", "60!"}},
    };
    for (const auto& [delay, instances] : cases) {
        publishText(*tree.controller, Controller::ATTR_NAME_MNP_DELAY, delay);
        const auto root = capabilities();
        EXPECT_EQ(instancesOf(root, Controller::ATTR_NAME_MNP_DELAY), instances) << delay;
    }
}

TEST_F(AdvancedParametersCapabilities, QueueDepthOfferedInOrderWithTheCurrentMarked)
{
    const std::string automatic = Controller::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC;
    const std::string d32 = Controller::ATTR_VALUE_QUEUE_DEPTH_32;
    const std::string d16 = Controller::ATTR_VALUE_QUEUE_DEPTH_16;
    const std::string d8 = Controller::ATTR_VALUE_QUEUE_DEPTH_8;
    const std::string d4 = Controller::ATTR_VALUE_QUEUE_DEPTH_4;
    const std::string d2 = Controller::ATTR_VALUE_QUEUE_DEPTH_2;
    publishText(*tree.controller, Controller::ATTR_NAME_QUEUE_DEPTH, d16);
    EXPECT_EQ(instancesOf(capabilities(), Controller::ATTR_NAME_QUEUE_DEPTH),
              (std::vector<std::string>{automatic + "!", d32, d16 + "*", d8, d4, d2}));
    publishText(*tree.controller, Controller::ATTR_NAME_QUEUE_DEPTH, "64");
    EXPECT_EQ(instancesOf(capabilities(), Controller::ATTR_NAME_QUEUE_DEPTH),
              (std::vector<std::string>{automatic + "!", d32, d16, d8, d4, d2}));
}

} // namespace
