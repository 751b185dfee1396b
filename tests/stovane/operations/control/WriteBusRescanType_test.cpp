/*
 * Runs the bus rescan policy write against a modelled library and checks the two switches behind
 * it: a setting for rescans after configuration and a library option for rescans at discovery. A
 * test first scripts the model's option result and value, then calls write() or capability(), and
 * last compares the setting and the option calls the model logged. The setting is reached through
 * static functions and not through the model, so the tests that check it set it themselves first.
 */
#include "OperationTestFixture.h"

#include "CapabilityText.h"
#include "operations/control/WriteBusRescanType.h"
#include "schema/BusRescanSetting.h"

namespace {

using namespace OperationTest;
namespace Root = Interface::StorageMod::ModRoot;
namespace Status = Interface::MAVEMod::OperationReturn;
using Operations::BusRescanSetting;
using Operations::WriteBusRescanType;

// As the model's option result this makes reads and writes of the option fail, whatever
// optionValue holds.
constexpr std::uint32_t OPTION_UNSUPPORTED = 0x80000004;

class WriteBusRescanTypeTest : public OperationFixture {
protected:
    // Performs the operation on the root, with the policy when one is given.
    Core::OperationReturn write(const char* policy)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new WriteBusRescanType);
        // A null policy leaves the operation without its argument, which is how the
        // missing-argument case is reached.
        if (policy != nullptr) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Root::ATTR_NAME_BUS_RESCAN_TYPE, Core::AttributeValue(policy))));
        }
        return root->PerformOperation(operation);
    }

    // The option writes the operation made, by the value written.
    std::vector<std::int32_t> optionWrites() const
    {
        std::vector<std::int32_t> values;
        for (const auto& call : model->calls) {
            // Direction 1 is a write and its index field carries the value written; reads are
            // passed over, so an operation that only looked at the option gives an empty list.
            if (call.function == "ReveVadOption" && call.direction == 1)
                values.push_back(call.index);
        }
        return values;
    }

    std::string capability()
    {
        WriteBusRescanType operation;
        return TransportTest::describe(*operation.GetCapability(root));
    }
};

TEST_F(WriteBusRescanTypeTest, EachPolicySetsBothSwitches)
{
    struct Case {
        const char* policy;
        std::uint32_t optionBefore;
        bool afterConfiguration;
        std::vector<std::int32_t> writes;
    };
    // The last column is the exact list of writes: the option is written only when its value
    // differs from the one the policy wants. All-enabled over 0 writes 1, while over 1 it writes
    // nothing. Discovery-disabled is the one policy that drives the two switches apart.
    const Case cases[] = {
        {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, 0, true, {1}},
        {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, 1, true, {}},
        {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, 1, false, {0}},
        {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, 0, false, {}},
        {Root::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, 1, true, {0}},
    };
    for (const Case& item : cases) {
        model->reset();
        model->optionResult = 0;
        model->optionValue = item.optionBefore;
        // Starts from the opposite of the expected value, so the check below can pass only if the
        // operation really changed the setting.
        BusRescanSetting::setRescanAfterConfigurationEnabled(!item.afterConfiguration);
        const Core::OperationReturn result = write(item.policy);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << item.policy;
        EXPECT_EQ(WriteBusRescanType::isRescanAfterConfigurationEnabled(), item.afterConfiguration) << item.policy;
        EXPECT_EQ(optionWrites(), item.writes) << item.policy << " over " << item.optionBefore;
    }
}

// This system's library answers no option: the read counts as enabled, a write is tried
// and its failure changes nothing.
TEST_F(WriteBusRescanTypeTest, AnOptionTheLibraryRefusesIsReadAsEnabled)
{
    model->optionResult = OPTION_UNSUPPORTED;
    EXPECT_TRUE(WriteBusRescanType::isDiscoveryRescanEnabled());
    EXPECT_TRUE(write(Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED).IsSuccess());
    // The refused read already counts as enabled, so there is nothing to write here, while
    // all-disabled below differs from it and tries one write of 0.
    EXPECT_TRUE(optionWrites().empty());
    EXPECT_TRUE(write(Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED).IsSuccess());
    EXPECT_EQ(optionWrites(), std::vector<std::int32_t>{0});
    // The setter itself reports the refusal, although the operation above succeeded with the same
    // refused write.
    EXPECT_FALSE(WriteBusRescanType::setDiscoveryRescanEnabled(false));
}

TEST_F(WriteBusRescanTypeTest, AMissingOrUnknownPolicyChangesNothing)
{
    struct Case {
        const char* policy;
        const char* status;
    };
    // A policy name in lower case and one cut short are both invalid: names must match in full and
    // in case.
    const Case cases[] = {
        {nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"attr_value_bus_rescan_type_all_enabled", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"ATTR_VALUE_BUS_RESCAN_TYPE_ALL", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& item : cases) {
        model->reset();
        model->optionResult = 0;
        // False is the value that a policy wrongly taken as all-enabled would overturn.
        BusRescanSetting::setRescanAfterConfigurationEnabled(false);
        const Core::OperationReturn result = write(item.policy);
        const char* shown = item.policy != nullptr ? item.policy : "(none)";
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), item.status) << shown;
        EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), Root::ATTR_NAME_BUS_RESCAN_TYPE) << shown;
        EXPECT_FALSE(WriteBusRescanType::isRescanAfterConfigurationEnabled()) << shown;
        EXPECT_TRUE(optionWrites().empty()) << shown;
    }
}

TEST_F(WriteBusRescanTypeTest, TheCapabilityMarksThePolicyInForce)
{
    const std::string name = Root::ATTR_NAME_BUS_RESCAN_TYPE;
    const std::string off = Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED;
    const std::string on = Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED;
    const std::string discoveryOff = Root::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED;
    model->optionResult = OPTION_UNSUPPORTED;
    BusRescanSetting::setRescanAfterConfigurationEnabled(true);
    // The exclamation mark follows the policy in force; the star stays on all-enabled in each of
    // the four expectations below.
    EXPECT_EQ(capability(), name + "[ " + off + " " + on + "*! " + discoveryOff + "]");
    // Rescans after configuration off while discovery still rescans: no policy gives that.
    BusRescanSetting::setRescanAfterConfigurationEnabled(false);
    EXPECT_EQ(capability(), name + "[ " + off + " " + on + "* " + discoveryOff + "]");
    model->optionResult = 0;
    model->optionValue = 0;
    EXPECT_EQ(capability(), name + "[ " + off + "! " + on + "* " + discoveryOff + "]");
    BusRescanSetting::setRescanAfterConfigurationEnabled(true);
    // With the option at 0, the setting alone decides between all-disabled and discovery-disabled.
    EXPECT_EQ(capability(), name + "[ " + off + " " + on + "* " + discoveryOff + "!]");
}

} // namespace
