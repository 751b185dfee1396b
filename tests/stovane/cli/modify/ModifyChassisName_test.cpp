#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "interface/ConfigModNames.h"
#include "tests/stovane/cli/modify/ModifyBootFixture.h"

// The chassisname setting of modify on the test model: the checks of a new name in their
// order (the name's characters, the present name, the names of the other storage systems,
// the published maximum length), the device that takes the name, and the handler's loop
// over the targets with the re-enumeration after it.
namespace {

using namespace ModifyBootTest;

constexpr const char* MANAGE_BOX_NAME = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_BOX_NAME;
constexpr const char* BOX_NAME = StorageMod::StorageSystem::ATTR_NAME_BOX_NAME;


// The capability the box-name operation publishes: names of 0 to the maximum characters.
CapabilityPtr nameLength(const std::string& maximum)
{
    return capabilityTree({capabilityNode({{Capability::ATTR_NAME_ATTRIBUTE_NAME, BOX_NAME},
                                           {Capability::ATTR_NAME_MINIMUM_VALUE, "0"},
                                           {Capability::ATTR_NAME_MAXIMUM_VALUE, maximum}})});
}

Perform named(const std::string& device, const std::string& name)
{
    return performed(device, MANAGE_BOX_NAME, {{BOX_NAME, name}});
}

// Beside the model's storage system [ss] "Lab C" with its controller r1: r1's partner [r1b],
// a storage system [ss2] "Lab D" with controller r2 and one [ss3] without a name, with r3.
class ChassisNameTest : public BootFixture {
protected:
    void SetUp() override
    {
        BootFixture::SetUp();
        r1b = addController(model->ss, "r1b", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1B"}});
        ss2 = addStorageSystem(root, "ss2", "CSN2", {{BOX_NAME, "Lab D"}});
        addController(ss2, "r2", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R2"}});
        ss3 = addStorageSystem(root, "ss3", "CSN3", {{BOX_NAME, ""}});
        r3 = addController(ss3, "r3", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R3"}});
    }

    std::string rename(const DevicePtr& target, const std::string& value)
    {
        CError::m_nErrorCode = 0;
        performs.clear();
        utils().modifyChassisName(target, value);
        return takeOutput();
    }

    std::string handle(const std::vector<DevicePtr>& targets, const std::string& value,
                       CLI_HELPERS::ParameterList more = {})
    {
        CLI_HELPERS::ParameterList parameters{{"chassisname", value}};
        parameters.insert(parameters.end(), more.begin(), more.end());
        takeJournal();
        return call(Modify::handleChassisName, targets, parameters);
    }

    ControllerNode r1b, r3;
    StorageSystemNode ss2, ss3;
};

struct NameCase {
    const char* name;
    std::string value;
    std::string refusal;  // empty: the name is sent
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }


class ChassisNames : public ChassisNameTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ChassisNames, AreCheckedBeforeTheyAreSent)
{
    const NameCase& c = GetParam();
    offer(model->ss, MANAGE_BOX_NAME, nameLength("20"));
    EXPECT_EQ(rename(model->r1, c.value), c.refusal);
    EXPECT_EQ(performs, c.refusal.empty() ? PerformLog{named("ss", c.value)} : PerformLog{});
    EXPECT_EQ(CError::m_nErrorCode, c.refusal.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ChassisNames,
    ::testing::Values(
        NameCase{"LettersDigitsAndMarks", "Rack 7-(A)", ""},
        NameCase{"TheEndsOfTheLetterAndDigitRanges", "AZaz09", ""},
        NameCase{"EveryAllowedMark", " !#()*+,-./:@\\_", ""},
        NameCase{"TwentyCharacters", "ABCDEFGHIJKLMNOPQRST", ""},
        NameCase{"TwentyOneCharacters", "ABCDEFGHIJKLMNOPQRSTU", "\nError: \"ABCDEFGHIJKLMNOPQRSTU\" has more than the maximum allowed 20 characters.\n\n"},
        // Only the first bad byte is reported.
        NameCase{"ASemicolonThenAPercentSign", "Lab;C%", "\nError: ';' is not a valid chassisname character.\n\n"},
        // The error reporter shows the byte escaped.
        NameCase{"AByteAbove127", "Caf\xe9", "\nError: '\\xe9' is not a valid chassisname character.\n\n"},
        // A name refused for a character is still measured.
        NameCase{"TooLongWithASemicolon", "ABCDEFGHIJ;KLMNOPQRSTUVWX",
                 "\nError: ';' is not a valid chassisname character.\n\n"
                 "\nError: \"ABCDEFGHIJ;KLMNOPQRSTUVWX\" has more than the maximum allowed 20\n"
                 "       characters.\n\n"},
        NameCase{"ThePresentName", "Lab C", "\n"
                                            "Error: \"Lab C\" is already set as the chassisname for this controller\n"
                                            "\n"},
        NameCase{"ThePresentNameInOtherCase", "lab c", ""},
        NameCase{"AnotherStorageSystemsName", "Lab D", "\nError: \"Lab D\" is already in use by another controller\n\n"},
        NameCase{"AnotherStorageSystemsNameInOtherCase", "lab d", ""},
        // Another storage system without a name does not make the empty name taken.
        NameCase{"TheEmptyName", "", ""}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Every printable ASCII mark outside the allowed fifteen is refused.
TEST_F(ChassisNameTest, OtherMarksAreRefused)
{
    offer(model->ss, MANAGE_BOX_NAME, nameLength("20"));
    for (const char mark : std::string("\"$%&';<=>?[]^`{|}~\t")) {
        const std::string value = std::string("Lab") + mark;
        EXPECT_EQ(rename(model->r1, value), "\nError: '" + std::string(1, mark) + "' is not a valid chassisname character.\n\n")
            << value;
    }
    EXPECT_EQ(performs, PerformLog{});
}

TEST_F(ChassisNameTest, TheEmptyNameIsAlreadySetWhereThereIsNone)
{
    offer(ss3, MANAGE_BOX_NAME, nameLength("20"));
    EXPECT_EQ(rename(r3, ""), "\n"
                              "Error: \"\" is already set as the chassisname for this controller\n"
                              "\n");
    EXPECT_EQ(performs, PerformLog{});
}

TEST_F(ChassisNameTest, AControllerOutsideAStorageSystemHasNoChassisName)
{
    offer(model->c1, MANAGE_BOX_NAME, nameLength("20"));
    EXPECT_EQ(rename(model->c1, "Lab;E"), "\nError: Vantis Tuvell in Slot 1 does not have a chassisname.\n\n");
    EXPECT_EQ(performs, PerformLog{});
}

TEST_F(ChassisNameTest, TheStorageSystemMustOfferTheOperation)
{
    offer(model->r1, MANAGE_BOX_NAME, nameLength("20"));
    EXPECT_EQ(rename(model->r1, "Lab E"), UNSUPPORTED);
    markUnavailable(model->ss, MANAGE_BOX_NAME,
                    Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    // The reason is the storage system's.
    EXPECT_EQ(rename(model->r1, "Lab E"), UNSUPPORTED.substr(0, UNSUPPORTED.size() - 1) + "Reason: Not applicable\n\n");
    EXPECT_EQ(performs, PerformLog{});
}

// The limit is what the operation publishes, not a number of the setting's own.
TEST_F(ChassisNameTest, TheMaximumIsTheOneTheOperationPublishes)
{
    offer(model->ss, MANAGE_BOX_NAME, nameLength("8"));
    EXPECT_EQ(rename(model->r1, "Rack 1234"),
              "\n"
              "Error: \"Rack 1234\" has more than the maximum allowed 8 characters.\n"
              "\n");
    EXPECT_EQ(rename(model->r1, "Rack 123"), "");
    EXPECT_EQ(performs, PerformLog{named("ss", "Rack 123")});
}

TEST_F(ChassisNameTest, AFailedOperationIsReported)
{
    offer(model->ss, MANAGE_BOX_NAME, nameLength("20")).status = Result::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(rename(model->r1, "Lab E"), INCOMPLETE);
    EXPECT_EQ(performs, PerformLog{named("ss", "Lab E")});
}

// Every target is handled whatever became of the one before, then the tree is enumerated
// again, once.
TEST_F(ChassisNameTest, TheHandlerNamesEveryTargetAndRescansOnce)
{
    offer(model->ss, MANAGE_BOX_NAME, nameLength("20"));
    EXPECT_EQ(handle({model->c1, model->r1, r1b}, "Lab E"), "\nError: Vantis Tuvell in Slot 1 does not have a chassisname.\n\n");
    // The operation leaves the storage system's name to the re-enumeration, so the partner
    // writes the name again.
    EXPECT_EQ(performs, (PerformLog{named("ss", "Lab E"), named("ss", "Lab E")}));
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"TopLevel root"}));
}

TEST_F(ChassisNameTest, ALeftoverParameterEndsTheHandlerBeforeAnyTarget)
{
    offer(model->ss, MANAGE_BOX_NAME, nameLength("20"));
    EXPECT_EQ(handle({model->r1}, "Lab E", {{"ssp", "on"}}), leftoverLines("modify") + leftoverError("ssp"));
    EXPECT_EQ(performs, PerformLog{});
    EXPECT_EQ(takeJournal(), std::vector<std::string>{});
}

} // namespace
