#include "OperationTestFixture.h"

#include "CapabilityText.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/identification/CapabilityMaskSwitches.h"
#include "operations/identification/WriteSetCapabilityMask.h"
#include "schema/ArrayController.h"

namespace {

using namespace OperationTest;
namespace Status = Interface::MAVEMod::OperationReturn;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
using Operations::WriteSetCapabilityMask;

struct Argument {
    const char* name;
    const char* value;
    Core::DeviceOperation::EnAction action = Core::DeviceOperation::ACTION_SET;
};

// The switches in table order, as 0/1 digits.
std::string switches()
{
    std::string digits;
    for (const auto& entry : Operations::capabilityMaskSwitches()) {
        digits += entry.value->load() ? '1' : '0';
    }
    return digits;
}

class WriteSetCapabilityMaskTest : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        clearSwitches();
    }
    void TearDown() override
    {
        clearSwitches();
        OperationFixture::TearDown();
    }
    static void clearSwitches()
    {
        for (const auto& entry : Operations::capabilityMaskSwitches()) {
            entry.value->store(false);
        }
    }

    static Core::OperationReturn write(Core::Device& device, const std::vector<Argument>& arguments)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new WriteSetCapabilityMask);
        for (const Argument& argument : arguments) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                argument.action, Core::Attribute(argument.name, Core::AttributeValue(argument.value))));
        }
        return device.PerformOperation(operation);
    }
};

// Switch digits in the order experimental, ZAM, alignment, generic, offline, acoustic, KOLVEN.
TEST_F(WriteSetCapabilityMaskTest, ArgumentsSetTheirSwitchesInOrder)
{
    struct Case {
        const char* label;
        std::vector<Argument> arguments;
        const char* status;
        const char* after;
    };
    const Case cases[] = {
        {"no argument", {}, Status::ATTR_VALUE_STATUS_SUCCESS, "0000000"},
        {"experimental carries alignment",
         {{"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE"}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "1010000"},
        {"alignment turned off after experimental",
         {{"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_LD_ALIGNMENT", "ATTR_VALUE_CAPABILITY_MASK_LD_ALIGNMENT_DISABLE"}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "1000000"},
        {"unknown name stops the write, earlier switches stay",
         {{"ATTR_NAME_CAPABILITY_MASK_ZAM", "ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_BOGUS", "ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}},
         Status::ATTR_VALUE_STATUS_FAILURE, "0100000"},
        {"a value in other letter case changes nothing",
         {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "attr_value_capability_mask_offline_enable"}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "0000000"},
        {"a name with a trailing blank is unknown",
         {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE ", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}},
         Status::ATTR_VALUE_STATUS_FAILURE, "0000000"},
        {"an action other than set fails",
         {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE",
           Core::DeviceOperation::ACTION_MODIFY}},
         Status::ATTR_VALUE_STATUS_FAILURE, "0000000"},
        {"the later of two writes of one switch decides",
         {{"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_DISABLE"}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "0000000"},
        {"generic controller and KOLVEN debug",
         {{"ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE"},
          {"ATTR_NAME_CAPABILITY_MASK_KOLVEN_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_ENABLE"}},
         Status::ATTR_VALUE_STATUS_SUCCESS, "0001001"},
    };
    for (const Case& test : cases) {
        clearSwitches();
        const Core::OperationReturn result = write(*root, test.arguments);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), test.status) << test.label;
        EXPECT_EQ(switches(), test.after) << test.label;
    }
}

// The acoustic switch is the one the solid-state caching features read.
TEST_F(WriteSetCapabilityMaskTest, AcousticDebugIsTheSwitchTheCachingFeaturesRead)
{
    write(*root, {{"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE"}});
    EXPECT_TRUE(Mask::m_EnableDraskelDebug.load());
}

TEST_F(WriteSetCapabilityMaskTest, ALaterWriteKeepsTheSwitchesItDoesNotName)
{
    write(*root, {{"ATTR_NAME_CAPABILITY_MASK_ZAM", "ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE"}});
    write(*root, {{"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"}});
    EXPECT_EQ(switches(), "0100100");
}

TEST_F(WriteSetCapabilityMaskTest, OnlyTheRootIsReached)
{
    Schema::ArrayController& controller = addController(1);
    const Core::OperationReturn result =
        write(controller, {{"ATTR_NAME_CAPABILITY_MASK_ZAM", "ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE"}});
    EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_EQ(switches(), "0000000");
}

TEST_F(WriteSetCapabilityMaskTest, CapabilityListsEachSwitchOnThenOffWithTheOffValueDefault)
{
    const std::string fresh =
        "ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL[ ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE "
        "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_DISABLE*!]"
        "ATTR_NAME_CAPABILITY_MASK_ZAM[ ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE ATTR_VALUE_CAPABILITY_MASK_ZAM_DISABLE*!]"
        "ATTR_NAME_CAPABILITY_MASK_LD_ALIGNMENT[ ATTR_VALUE_CAPABILITY_MASK_LD_ALIGNMENT_ENABLE "
        "ATTR_VALUE_CAPABILITY_MASK_LD_ALIGNMENT_DISABLE*!]"
        "ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER[ ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE "
        "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_DISABLE*!]"
        "ATTR_NAME_CAPABILITY_MASK_OFFLINE[ ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE "
        "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_DISABLE*!]"
        "ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG[ ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE "
        "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_DISABLE*!]"
        "ATTR_NAME_CAPABILITY_MASK_KOLVEN_DEBUG[ ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_ENABLE "
        "ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_DISABLE*!]";
    WriteSetCapabilityMask operation;
    EXPECT_EQ(TransportTest::describe(*operation.GetCapability(root)), fresh);

    write(*root, {{"ATTR_NAME_CAPABILITY_MASK_KOLVEN_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_ENABLE"}});
    const std::string kolven = TransportTest::describe(*operation.GetCapability(root));
    EXPECT_NE(kolven.find("[ ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_ENABLE! ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_DISABLE*]"),
              std::string::npos)
        << kolven;
}

TEST_F(WriteSetCapabilityMaskTest, FilterIsAvailableEverywhere)
{
    EXPECT_TRUE(filter<WriteSetCapabilityMask>(root).m_available);
}

} // namespace
