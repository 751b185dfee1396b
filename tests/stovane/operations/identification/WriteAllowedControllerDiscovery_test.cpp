#include "OperationTestFixture.h"

#include "CapabilityText.h"
#include "operations/identification/WriteAllowedControllerDiscovery.h"

namespace {

using namespace OperationTest;
namespace Root = Interface::StorageMod::ModRoot;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
using Operations::WriteAllowedControllerDiscovery;

constexpr const char* QUINDEL = "ATTR_VALUE_CONTROLLER_NAME_QUINDEL";
constexpr const char* FARIS = "ATTR_VALUE_CONTROLLER_NAME_FARIS";
constexpr const char* TRIVANE_CL = "ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL";

struct Argument {
    const char* name;
    const char* value;
    Core::DeviceOperation::EnAction action = Core::DeviceOperation::ACTION_SET;
};

class WriteAllowedControllerDiscoveryTest : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        restoreStartState();
    }
    void TearDown() override
    {
        restoreStartState();
        OperationFixture::TearDown();
    }
    static void restoreStartState()
    {
        WriteAllowedControllerDiscovery::replaceAllowedList(Root::ATTR_VALUE_MASK_TYPE_DISABLED, {}, {});
    }

    Core::OperationReturn write(const std::vector<Argument>& arguments)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new WriteAllowedControllerDiscovery);
        for (const Argument& argument : arguments) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                argument.action, Core::Attribute(argument.name, Core::AttributeValue(argument.value))));
        }
        return root->PerformOperation(operation);
    }

    // Which of the names the controller test admits, as 0/1 digits.
    static std::string controllersAllowed(const std::vector<const char*>& names)
    {
        std::string digits;
        for (const char* name : names) {
            digits += WriteAllowedControllerDiscovery::isControllerNameAllowed(Common::string(name)) ? '1' : '0';
        }
        return digits;
    }
};

TEST_F(WriteAllowedControllerDiscoveryTest, BeforeAnyWriteEveryNameIsAllowed)
{
    EXPECT_EQ(controllersAllowed({QUINDEL, FARIS, ""}), "111");
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isStorageSystemNameAllowed(Common::string("")));
}

// Digits for QUINDEL, FARIS, the empty name, QUINDEL in lower case and with a trailing blank.
TEST_F(WriteAllowedControllerDiscoveryTest, TheMaskTypeDecidesHowTheSetIsRead)
{
    struct Case {
        const char* label;
        std::vector<Argument> arguments;
        const char* allowed;
    };
    const Case cases[] = {
        {"enabled", {{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED}, {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL}}, "10000"},
        {"disabled", {{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_DISABLED}, {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL}}, "01111"},
        {"no mask type", {{Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL}}, "00000"},
        {"mask type in lower case", {{Root::ATTR_NAME_MASK_TYPE, "attr_value_mask_type_enabled"}, {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL}}, "00000"},
        {"shortened mask type", {{Root::ATTR_NAME_MASK_TYPE, "ATTR_VALUE_MASK_TYPE_ENABLE"}, {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL}}, "00000"},
        {"a name given with another action is skipped",
         {{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED},
          {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL, Core::DeviceOperation::ACTION_MODIFY}},
         "00000"},
        {"the mask type counts whatever its action",
         {{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED, Core::DeviceOperation::ACTION_MODIFY},
          {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL}},
         "10000"},
    };
    const std::vector<const char*> names = {QUINDEL, FARIS, "", "attr_value_controller_name_quindel",
                                            "ATTR_VALUE_CONTROLLER_NAME_QUINDEL "};
    for (const Case& test : cases) {
        const Core::OperationReturn result = write(test.arguments);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << test.label;
        EXPECT_EQ(controllersAllowed(names), test.allowed) << test.label;
    }
}

TEST_F(WriteAllowedControllerDiscoveryTest, EachWriteReplacesBothSets)
{
    write({{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED},
           {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL},
           {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, TRIVANE_CL}});
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isStorageSystemNameAllowed(Common::string(TRIVANE_CL)));
    EXPECT_FALSE(WriteAllowedControllerDiscovery::isStorageSystemNameAllowed(Common::string(QUINDEL)));

    write({{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED},
           {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, TRIVANE_CL}});
    EXPECT_EQ(controllersAllowed({QUINDEL}), "0");
    EXPECT_TRUE(WriteAllowedControllerDiscovery::isStorageSystemNameAllowed(Common::string(TRIVANE_CL)));
}

TEST_F(WriteAllowedControllerDiscoveryTest, OnlyTheRootIsReachedAndTheListStays)
{
    write({{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED}, {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL}});
    Schema::ArrayController& controller = addController(1);
    Common::shared_ptr<Core::DeviceOperation> operation(new WriteAllowedControllerDiscovery);
    const Core::OperationReturn result = controller.PerformOperation(operation);
    EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_EQ(controllersAllowed({QUINDEL, FARIS}), "10");
}

// The capability lists every name of the identification tables once, the stored ones current.
TEST_F(WriteAllowedControllerDiscoveryTest, CapabilityMarksTheStoredNamesCurrent)
{
    write({{Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED},
           {Controller::ATTR_NAME_CONTROLLER_NAME, QUINDEL},
           {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, TRIVANE_CL}});
    WriteAllowedControllerDiscovery operation;
    const Common::shared_ptr<Core::Capability> capability = operation.GetCapability(root);
    const std::string described = TransportTest::describe(*capability);
    EXPECT_EQ(described.rfind("ATTR_NAME_MASK_TYPE[ ATTR_VALUE_MASK_TYPE_DISABLED* ATTR_VALUE_MASK_TYPE_ENABLED!]"
                              "ATTR_NAME_STORAGE_SYSTEM_NAME[",
                              0),
              0u)
        << described;
    EXPECT_NE(described.find(" ATTR_VALUE_CONTROLLER_NAME_QUINDEL!"), std::string::npos);
    EXPECT_NE(described.find(" ATTR_VALUE_CONTROLLER_NAME_FARIS "), std::string::npos);
    EXPECT_NE(described.find(" ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL!"), std::string::npos);
    EXPECT_EQ(described.find("GENERIC"), std::string::npos);

    std::vector<std::size_t> counts;
    for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child) {
        counts.push_back(static_cast<std::size_t>(std::distance((*child)->BeginCapability(), (*child)->EndCapability())));
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 7, 43}));
}

} // namespace
