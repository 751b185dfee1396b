/*
 * Tests the three selective presentation handlers from command parameters to the operations that
 * reach the model. Presentation starts with SSP disabled and two adapters below ss, and a test
 * enables SSP and offers just the operations it needs, so a missing operation or a disabled state
 * can be checked on its own. handleSelectivePresentation switches the state, handleMask writes
 * access lists on logical drives, and handleHostParameters changes names and host modes on the
 * adapters. Each check pairs the returned text with performs, since a refusal must both print its
 * message and send nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyArrayHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "schema/Initiator.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// ssp, mask/unmask and adapterid/connectionname/hostmode on the test model's storage system:
// its controller r1 holds array R with logical drive rld1, and two host adapters 10A (named
// hostA) and 10B sit below it.
namespace {

using namespace ModifyTest;
namespace Storage = StorageMod::StorageSystem;
namespace InitiatorNames = StorageMod::Initiator;
constexpr const char* SSP_STATE_OPERATION = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE;
constexpr const char* SSP_ACL_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MANAGE_SSP_ACL;
constexpr const char* NAME_OPERATION = Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_CONNECTION_NAME;
constexpr const char* HOST_MODE_OPERATION = Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_HOST_MODE;
// The key of an access-list argument. Users type an initiator id or a connection name, but the
// operation receives the unique id of the adapter.
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
constexpr auto ADD = Core::DeviceOperation::ACTION_ADD;
constexpr auto REMOVE = Core::DeviceOperation::ACTION_REMOVE;

using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;
const std::string SSP_NOT_ENABLED = "\n"
                                    "Error: SSP must be enabled in order to perform this operation.\n"
                                    "\n";
const std::string SEE_HELP = "\nError: See help for command usage.\n\n";


// Returns an owning copy of the value, so the string does not depend on what the view refers to.
std::string idOf(const DevicePtr& device) { return std::string(device->GetValueFor(UNIQUE_ID).view()); }

// The access operation is left out of the setup on purpose: tests offer it on the drives they
// choose, so that a drive without it can be checked for its refusal.
class Presentation : public ModifyFixture {
protected:
    void SetUp() override
    {
        // Builds the model that the following lines extend, so it has to run first.
        ModifyFixture::SetUp();
        publish(*model->ss, Storage::ATTR_NAME_SSP_STATE, Storage::ATTR_VALUE_SSP_STATE_DISABLED);
        offer(model->ss, SSP_STATE_OPERATION);
        arrayR = addArray(model->r1, "R", 0, "A");
        rld1 = addLogicalDrive(arrayR, "rld1", 0, "600508B1001C00R1");
        rld2 = addLogicalDrive(arrayR, "rld2", 1, "600508B1001C00R2");
        hostA = addAdapter("i1", "10A", "hostA");
        hostB = addAdapter("i2", "10B", "");
    }

    // An empty name leaves the connection name attribute unpublished, so hostB is an adapter
    // without a name and not one with an empty name.
    DevicePtr addAdapter(const std::string& label, const std::string& id, const std::string& name)
    {
        const DevicePtr adapter = addInitiator(model->ss, label);
        publish(*adapter, InitiatorNames::ATTR_NAME_INITIATOR_ID, id);
        if (!name.empty()) {
            publish(*adapter, InitiatorNames::ATTR_NAME_CONNECTION_NAME, name);
        }
        return adapter;
    }

    // The stand-in of the operation on a host adapter (the fixture's offer knows no adapters).
    StandInOperation& offerOnAdapter(const DevicePtr& adapter, const std::string& name, CapabilityPtr capability = {})
    {
        auto* operation = new StandInOperation(name, performs);
        operation->capability = capability;
        // The cast to a reference throws if the device is not a scripted initiator, so a wrong
        // device cannot go unnoticed.
        dynamic_cast<Scripted<Schema::Initiator>&>(*adapter).addOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
        return *operation;
    }

    // Writes the state straight onto the model and performs no operation, so it leaves no entry in
    // the performs log.
    void enableSSP() { publish(*model->ss, Storage::ATTR_NAME_SSP_STATE, Storage::ATTR_VALUE_SSP_STATE_ENABLED); }

    // Builds the single operation expected on one drive, with an argument per adapter in the order
    // given. Withdrawals therefore have to be listed where the handler puts them, before the
    // grants.
    Perform access(const std::string& drive, const std::vector<std::pair<std::uint32_t, DevicePtr>>& adapters) const
    {
        Perform perform{drive, SSP_ACL_OPERATION, {}};
        for (const auto& [action, adapter] : adapters) {
            perform.arguments.push_back({action, UNIQUE_ID, idOf(adapter)});
        }
        return perform;
    }

    DevicePtr arrayR, rld1, rld2, hostA, hostB;
};

// A controller is only a way to name its storage system: the operation lands on "ss" whether r1 or
// ss is the target. Switching on is given forced here, while switching off works without it.
TEST_F(Presentation, SspSwitchesTheStorageSystemOfAControllerOrItself)
{
    const Perform switchedOn = performed("ss", SSP_STATE_OPERATION, {{Storage::ATTR_NAME_SSP_STATE, Storage::ATTR_VALUE_SSP_STATE_ENABLED}});
    EXPECT_EQ(call(Modify::handleSelectivePresentation, {model->r1}, {{"ssp", "on"}}, true), "");
    EXPECT_EQ(performs, PerformLog{switchedOn});
    EXPECT_EQ(call(Modify::handleSelectivePresentation, {model->ss}, {{"ssp", "on"}}, true), "");
    EXPECT_EQ(performs, PerformLog{switchedOn});
    // An "off" is sent only if SSP is on at that moment; on a disabled system it would end
    // silently, as the "already off" case below shows.
    enableSSP();
    EXPECT_EQ(call(Modify::handleSelectivePresentation, {model->r1}, {{"ssp", "off"}}), "");
    EXPECT_EQ(performs, (PerformLog{performed("ss", SSP_STATE_OPERATION,
                                              {{Storage::ATTR_NAME_SSP_STATE, Storage::ATTR_VALUE_SSP_STATE_DISABLED}})}));
}

// The values are matched exactly and in lower case, so "ON" is an error and "?" is no query for
// this setting. Switching off where nothing is on succeeds without output, even on the local
// controller c1, whereas switching on there is refused as the wrong kind of device.
TEST_F(Presentation, SspRefusals)
{
    const struct {
        const char* name;
        DevicePtr target;
        CLI_HELPERS::ParameterList parameters;
        bool forced;
        std::string output;
    } cases[] = {
        {"no value", model->r1, {{"ssp", ""}}, true, "\nError: Syntax error at \"ssp\"\n\n"},
        {"upper case", model->r1, {{"ssp", "ON"}}, true, "\nError: ON\n\n"},
        {"query", model->r1, {{"ssp", "?"}}, true, "\nError: ?\n\n"},
        {"on without forced", model->r1, {{"ssp", "on"}}, false, FORCED_REFUSAL},
        {"leftover", model->r1, {{"ssp", "off"}, {"raid", "5"}}, true,
         "\nCommand Line Entered: \n   modify\n\nError: \"raid\"  See help for usage.\n\n"},
        {"already off", model->r1, {{"ssp", "off"}}, false, ""},
        {"local controller on", model->c1, {{"ssp", "on"}}, true,
         "\n"
         "Error: An incorrect device was specified for this operation. See help for\n"
         "       usage.\n"
         "\n"},
        {"local controller off", model->c1, {{"ssp", "off"}}, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleSelectivePresentation, {c.target}, c.parameters, c.forced), c.output) << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

// A storage system that keeps an SSP state but cannot switch it says so instead of
// passing over the request in silence.
TEST_F(Presentation, ASwitchTheStorageSystemCannotMakeIsReported)
{
    // The node gets an SSP state but no offer() of the switch operation, and that is the
    // difference from ss.
    const StorageSystemNode bare = addStorageSystem(root, "bare", "CSN2",
                                                    {{Storage::ATTR_NAME_SSP_STATE, Storage::ATTR_VALUE_SSP_STATE_DISABLED}});
    EXPECT_EQ(call(Modify::handleSelectivePresentation, {bare}, {{"ssp", "on"}}, true), UNSUPPORTED);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// The table is built before a fixture exists, so a case names its adapters by index and the test
// maps 0 to hostA and 1 to hostB once the model is there.
struct AccessCase {
    // Also used as the gtest parameter name, so it is limited to letters, digits and underscores
    // and must not repeat within the table.
    const char* name;
    CLI_HELPERS::ParameterList parameters;
    bool forced;
    std::string output;
    std::vector<std::pair<std::uint32_t, int>> sent;  // action and adapter (0: 10A, 1: 10B)
};

// Lets gtest show the case name in a failure instead of the bytes of the struct.
void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

class AccessLists : public Presentation, public ::testing::WithParamInterface<AccessCase> {};

// Both lists end up in one operation: mask=10A with unmask=10B gives REMOVE for 10A followed by
// ADD for 10B. What counts for forced is the effect and not the keyword, so mask=none grants and
// runs without it, while unmask=none withdraws and needs it.
TEST_P(AccessLists, WithdrawBeforeTheyGrantAndNeedForcedToWithdraw)
{
    const AccessCase& c = GetParam();
    enableSSP();
    offer(rld1, SSP_ACL_OPERATION);
    EXPECT_EQ(call(Modify::handleMask, {rld1}, c.parameters, c.forced), c.output);
    // Turns the indices of the case into the devices this fixture created.
    std::vector<std::pair<std::uint32_t, DevicePtr>> adapters;
    for (const auto& [action, index] : c.sent) {
        adapters.push_back({action, index == 0 ? hostA : hostB});
    }
    // With no expected adapters the log itself must be empty; an operation without arguments would
    // fail the check.
    EXPECT_EQ(performs, adapters.empty() ? PerformLog{} : PerformLog{access("rld1", adapters)});
}

// "none" and "all" act as keywords only when they are the whole value; in "all,10A" the word is
// looked up as an id and not found. An item may be an id or a connection name, so "hostA,10A"
// resolves twice to the same adapter and gives one argument. Unknown items are detected in both
// lists before anything is sent, which keeps the valid list from being applied alone.
INSTANTIATE_TEST_SUITE_P(
    Mask, AccessLists,
    ::testing::Values(
        AccessCase{"MaskNoneGrantsEveryAdapter", {{"mask", "none"}}, false, "", {{ADD, 0}, {ADD, 1}}},
        AccessCase{"UnmaskAllGrantsEveryAdapter", {{"unmask", "all"}}, false, "", {{ADD, 0}, {ADD, 1}}},
        AccessCase{"MaskAllNeedsForced", {{"mask", "all"}}, false, FORCED_REFUSAL, {}},
        AccessCase{"MaskAllWithdrawsEveryAdapter", {{"mask", "all"}}, true, "", {{REMOVE, 0}, {REMOVE, 1}}},
        AccessCase{"UnmaskNoneNeedsForced", {{"unmask", "none"}}, false, FORCED_REFUSAL, {}},
        AccessCase{"UnmaskNoneWithdrawsEveryAdapter", {{"unmask", "none"}}, true, "", {{REMOVE, 0}, {REMOVE, 1}}},
        AccessCase{"AnIdListNeedsForced", {{"mask", "10A"}}, false, FORCED_REFUSAL, {}},
        AccessCase{"BothListsGoInOneOperation", {{"mask", "10A"}, {"unmask", "10B"}}, true, "", {{REMOVE, 0}, {ADD, 1}}},
        AccessCase{"AConnectionNameStandsForItsAdapter", {{"unmask", "hostA,10A"}}, false, "", {{ADD, 0}}},
        AccessCase{"TrailingBlanksDoNotMatter", {{"unmask", "10B  "}}, false, "", {{ADD, 1}}},
        // Half of the change is not made: an unknown adapter in either list sends nothing.
        AccessCase{"AnUnknownIdInTheMaskListSendsNothing",
                   {{"mask", "zz"}, {"unmask", "10B"}},
                   true,
                   "\n"
                   "Error: The adapterid zz was not found. SSP operation was not performed.\n"
                   "\n",
                   {}},
        AccessCase{"AnUnknownIdInTheUnmaskListSendsNothing",
                   {{"mask", "10A"}, {"unmask", "10B,yy"}},
                   true,
                   "\n"
                   "Error: The adapterid yy was not found. SSP operation was not performed.\n"
                   "\n",
                   {}},
        AccessCase{"AllInAListIsAMember",
                   {{"mask", "all,10A"}},
                   true,
                   "\n"
                   "Error: The adapterid all was not found. SSP operation was not performed.\n"
                   "\n",
                   {}},
        AccessCase{"ALeftoverSendsNothing",
                   {{"unmask", "all"}, {"raid", "5"}},
                   false,
                   "\nCommand Line Entered: \n   modify\n\nError: \"raid\"  See help for usage.\n\n",
                   {}}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

// The name takes precedence over the keyword. mask=all would otherwise withdraw 10A and 10B, but
// with hostB named "all" it withdraws 10B only. The lists are resolved anew for each drive, hence
// the warning appears twice for two drives.
TEST_F(Presentation, AConnectionNamedAllIsTakenAsANameWithAWarningPerDrive)
{
    enableSSP();
    publish(*hostB, InitiatorNames::ATTR_NAME_CONNECTION_NAME, "all");
    offer(rld1, SSP_ACL_OPERATION);
    offer(rld2, SSP_ACL_OPERATION);
    const std::string warning = "\n"
                                "Warning: \"all\" has been detected as an existing connection name. The adapter\n"
                                "         id(s) that map to this connection name will be targeted. If you would \n"
                                "         like to use the specified value in a keyword context, please rename\n"
                                "         all connection names with the same name as the keyword to a value not \n"
                                "         used by SSP operations.\n"
                                "\n";
    EXPECT_EQ(call(Modify::handleMask, {rld1, rld2}, {{"mask", "all"}}, true), warning + warning);
    EXPECT_EQ(performs, (PerformLog{access("rld1", {{REMOVE, hostB}}), access("rld2", {{REMOVE, hostB}})}));
}

TEST_F(Presentation, ARefusedDriveDoesNotStopTheNext)
{
    enableSSP();
    // Only rld2 gets the operation. The refusal for rld1 is printed once and the loop goes on, so
    // the drives are independent of each other.
    offer(rld2, SSP_ACL_OPERATION);
    EXPECT_EQ(call(Modify::handleMask, {rld1, rld2}, {{"unmask", "all"}}), UNSUPPORTED);
    EXPECT_EQ(performs, (PerformLog{access("rld2", {{ADD, hostA}, {ADD, hostB}})}));
}

TEST_F(Presentation, MaskRefusalsPerDrive)
{
    // rld1 can perform the operation, so in the "ssp off" row the disabled state is the only
    // reason to refuse. rld2 stays without it for the last row.
    offer(rld1, SSP_ACL_OPERATION);
    const struct {
        const char* name;
        DevicePtr target;
        bool enabled;
        std::string output;
    } cases[] = {
        {"not a logical drive", model->r1, true, "\nError: The specified target must be a logicaldrive.\n\n"},
        {"ssp off", rld1, false, SSP_NOT_ENABLED},
        {"no access operation", rld2, true, UNSUPPORTED},
    };
    for (const auto& c : cases) {
        // A published state stays on the model, so each row sets its own instead of relying on the
        // row before.
        publish(*model->ss, Storage::ATTR_NAME_SSP_STATE,
                c.enabled ? Storage::ATTR_VALUE_SSP_STATE_ENABLED : Storage::ATTR_VALUE_SSP_STATE_DISABLED);
        EXPECT_EQ(call(Modify::handleMask, {c.target}, {{"unmask", "all"}}), c.output) << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

// The order of the two parameters does not matter, and a trailing blank after the adapter id is
// ignored. An empty name and the word "Unknown" both remove the connection name, which is sent as
// an empty value.
TEST_F(Presentation, ConnectionNamesAreSetAndRemoved)
{
    enableSSP();
    offerOnAdapter(hostA, NAME_OPERATION);
    // Samples of letters and digits, a blank and the punctuation that a name may hold; the doubled
    // backslash is a single one in the string. The name has to arrive unchanged.
    const char* allowed = "Az09 !@#*_()+\\:./,-";
    const struct {
        CLI_HELPERS::ParameterList parameters;
        const char* sent;
    } cases[] = {
        {{{"adapterid", "10A"}, {"connectionname", "web1"}}, "web1"},
        {{{"connectionname", allowed}, {"adapterid", "10A"}}, allowed},
        {{{"adapterid", "10A "}, {"connectionname", ""}}, ""},
        {{{"adapterid", "10A"}, {"connectionname", "Unknown"}}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleHostParameters, {model->r1}, c.parameters), "") << c.sent;
        EXPECT_EQ(performs, (PerformLog{performed("i1", NAME_OPERATION, {{InitiatorNames::ATTR_NAME_CONNECTION_NAME, c.sent}})}))
            << c.sent;
    }
}

TEST_F(Presentation, HostParameterRefusals)
{
    // hostA can perform both operations, so a refusal in the rows that use it comes from the
    // checks under test and not from a missing operation.
    offerOnAdapter(hostA, NAME_OPERATION);
    offerOnAdapter(hostA, HOST_MODE_OPERATION);
    // hostB carries a non-default host mode, which is what blocks the removal of its name in the
    // last row.
    publish(*hostB, InitiatorNames::ATTR_NAME_HOST_MODE, "Linux");
    offerOnAdapter(hostB, NAME_OPERATION);
    const struct {
        const char* name;
        std::vector<DevicePtr> targets;
        CLI_HELPERS::ParameterList parameters;
        bool enabled;
        std::string output;
    } cases[] = {
        {"two controllers", {model->r1, model->c1}, {{"adapterid", "10A"}, {"hostmode", "Linux"}}, true,
         "\n"
         "Error: Only one controller can be specified for this operation.\n"
         "\n"},
        {"not a controller", {rld1}, {{"adapterid", "10A"}, {"hostmode", "Linux"}}, true,
         "\nError: The specified target must be a controller.\n\n"},
        {"adapter id alone", {model->r1}, {{"adapterid", "10A"}}, true, SEE_HELP},
        {"name alone", {model->r1}, {{"connectionname", "web1"}}, true, SEE_HELP},
        {"host mode alone", {model->r1}, {{"hostmode", "Linux"}}, true, SEE_HELP},
        {"all three of one length", {model->r1}, {{"adapterid", "10A"}, {"connectionname", "web"}, {"hostmode", "Linux"}},
         true, SEE_HELP},
        {"leftover", {model->r1}, {{"adapterid", "10A"}, {"connectionname", "web1"}, {"raid", "5"}}, true,
         "\nCommand Line Entered: \n   modify\n\nError: \"raid\"  See help for usage.\n\n"},
        {"ssp off", {model->r1}, {{"adapterid", "10A"}, {"connectionname", "web1"}}, false, SSP_NOT_ENABLED},
        {"dollar", {model->r1}, {{"adapterid", "10A"}, {"connectionname", "a$b;"}}, true,
         "\n"
         "Error: Syntax error at '$' is not a valid connectionname character.\n"
         "\n"},
        {"unknown adapter", {model->r1}, {{"adapterid", "10C"}, {"connectionname", "web1"}}, true,
         "\n"
         "Error: The adapter id was not found. Therefore the connection name was not\n"
         "       changed.\n"
         "\n"},
        {"removal under a host mode", {model->r1}, {{"adapterid", "10B"}, {"connectionname", ""}}, true,
         "\n"
         "Error: The connectionname cannot be removed when the hostmode has a non-default\n"
         "       value. To restore the default hostmode type: <controller> modify\n"
         "       ai=<adapterid> hostmode=\"Default\".\n"
         "\n"},
    };
    for (const auto& c : cases) {
        // Set for every row, because the "ssp off" row would otherwise leave SSP disabled for the
        // rows after it.
        publish(*model->ss, Storage::ATTR_NAME_SSP_STATE,
                c.enabled ? Storage::ATTR_VALUE_SSP_STATE_ENABLED : Storage::ATTR_VALUE_SSP_STATE_DISABLED);
        EXPECT_EQ(call(Modify::handleHostParameters, c.targets, c.parameters), c.output) << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

// Extends Presentation with SSP enabled and a host mode operation on both adapters. The capability
// lists the accepted modes, with "Default" marked as current and default.
class HostModes : public Presentation {
protected:
    void SetUp() override
    {
        // Creates the adapters used below and leaves SSP disabled, so it has to run before
        // enableSSP().
        Presentation::SetUp();
        enableSSP();
        const CapabilityPtr modes = capabilityTree(
            {choices(InitiatorNames::ATTR_NAME_HOST_MODE, {{"Default", true, true}, {"Linux"}, {"OpenVMS"}})});
        offerOnAdapter(hostA, HOST_MODE_OPERATION, modes);
        offerOnAdapter(hostB, HOST_MODE_OPERATION, modes);
    }

    // Takes the label of the adapter, such as "i1", because the log names devices by label and not
    // by initiator id.
    Perform modeSet(const std::string& adapter, const std::string& mode) const
    {
        return performed(adapter, HOST_MODE_OPERATION, {{InitiatorNames::ATTR_NAME_HOST_MODE, mode}});
    }
};

// A list is worked off in the order typed: "10B,hostA" sets i2 first and then i1, one operation
// each. If an id stands next to a longer name, the id selects the adapter and the name is ignored,
// so "10B" with "hostA" changes only i2. An empty name beside an id does not disturb the host mode
// change either.
TEST_F(HostModes, AdaptersAreNamedByIdOrConnectionName)
{
    const struct {
        const char* name;
        CLI_HELPERS::ParameterList parameters;
        PerformLog sent;
    } cases[] = {
        {"by id", {{"adapterid", "10A"}, {"hostmode", "Linux"}}, {modeSet("i1", "Linux")}},
        {"by name", {{"hostmode", "OpenVMS"}, {"connectionname", "hostA"}}, {modeSet("i1", "OpenVMS")}},
        {"a list", {{"adapterid", "10B,hostA"}, {"hostmode", "Linux"}}, {modeSet("i2", "Linux"), modeSet("i1", "Linux")}},
        {"id wins over a longer name", {{"adapterid", "10B"}, {"connectionname", "hostA"}, {"hostmode", "Linux"}},
         {modeSet("i2", "Linux")}},
        {"empty name", {{"adapterid", "10B"}, {"connectionname", ""}, {"hostmode", "Default"}}, {modeSet("i2", "Default")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleHostParameters, {model->r1}, c.parameters), "") << c.name;
        EXPECT_EQ(performs, c.sent) << c.name;
    }
}

// Modes are matched exactly, so "linux" is refused and the options are listed as for a query. For
// "10A,zz" nothing is sent although 10A exists: the specifiers are resolved before the first
// adapter is changed, so a typing error cannot leave the list half done.
TEST_F(HostModes, QueriesAndRefusedModesChangeNothing)
{
    const std::string options = "\nAvailable options are:\n   Default (current value) (default value)\n   Linux\n   OpenVMS\n";
    const struct {
        const char* name;
        CLI_HELPERS::ParameterList parameters;
        std::string output;
    } cases[] = {
        {"query", {{"adapterid", "10A"}, {"hostmode", "?"}}, options + "\n"},
        {"unknown mode", {{"adapterid", "10A"}, {"hostmode", "linux"}},
         "\nError: \"hostmode=linux\" is not a valid option for Unknown Controller\n" + options + "\n"},
        {"one unknown specifier stops the rest", {{"adapterid", "10A,zz"}, {"hostmode", "Linux"}},
         "\n"
         "Error: Specifier zz was not found. Could not change hostmode.\n"
         "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleHostParameters, {model->r1}, c.parameters), c.output) << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

TEST_F(HostModes, AnAdapterWithoutTheOperationIsRefused)
{
    // This adapter is added after the setup and gets no host mode operation, while SSP is enabled,
    // so the missing operation is the only cause of the refusal. The message is specific to host
    // modes and differs from the general UNSUPPORTED text.
    addAdapter("i3", "10C", "");
    EXPECT_EQ(call(Modify::handleHostParameters, {model->r1}, {{"adapterid", "10C"}, {"hostmode", "Linux"}}),
              "\n"
              "Error: This controller does not have host mode modification capability.\n"
              "\n");
}

} // namespace
