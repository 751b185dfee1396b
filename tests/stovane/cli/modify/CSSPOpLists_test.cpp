/*
 * Exercises the adapter side of selective presentation at two levels. The string helpers and the
 * CSSPOp lookups are called directly and their results compared, while the mask and host-parameter
 * handlers run through call() and are judged by the text they return and by the operations logged
 * in performs. The Adapters fixture supplies two host adapters below ss, and tests add more where
 * they need duplicate ids, a loop of names or a second storage system. performs reflects the
 * latest call, so it is compared right after the call it belongs to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/CSSPOp.h"
#include "cli/modify/ModifyArrayHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "schema/Initiator.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"

// The adapter lists of selective presentation: the text helpers, the adapter lookups, the
// expansion of connection names in access lists, the access-list writes that name no adapter,
// and the host-mode rules, on the test model's storage system ss with its controller r1,
// array R and logical drive rld1.
namespace {

using Common::CompoundAttributeValue;
using namespace ModifyTest;
namespace Storage = StorageMod::StorageSystem;
namespace InitiatorNames = StorageMod::Initiator;
constexpr const char* SSP_STATE_OPERATION = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE;
constexpr const char* SSP_ACL_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MANAGE_SSP_ACL;
constexpr const char* HOST_MODE_OPERATION = Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_HOST_MODE;
// Access-list arguments identify an adapter by this attribute, not by the initiator id the user
// types.
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
constexpr auto ADD = Core::DeviceOperation::ACTION_ADD;
constexpr auto REMOVE = Core::DeviceOperation::ACTION_REMOVE;

// Flattens a list into one string for comparison. An empty member shows only as a bare comma, so
// "hostA," means hostA followed by an empty name.
std::string members(const CompoundAttributeValue& list)
{
    return list.join(",").c_str();
}

// Splitting keeps empty pieces and blanks, so joining the pieces gives back the exact text: "a,,b"
// becomes "a", "", "b" and returns as "a,,b". Even the empty text yields one empty piece, not an
// empty vector.
TEST(SSPListText, SplitJoinAndTrimKeepWhatTheyMust)
{
    const struct {
        std::string text;
        std::vector<std::string> pieces;
    } splits[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {", a", {"", " a"}},
    };
    for (const auto& item : splits) {
        EXPECT_EQ(splitString(item.text, ","), item.pieces) << item.text;
        EXPECT_EQ(joinStringList(item.pieces.begin(), item.pieces.end(), ","), item.text) << item.text;
    }
    const std::vector<std::string> none;
    EXPECT_EQ(joinStringList(none.begin(), none.end(), ","), "");
    // The separator is matched as a whole string, not as a set of characters.
    EXPECT_EQ(splitString("a*-*b", "*-*"), (std::vector<std::string>{"a", "b"}));

    // Only blanks at the end are cut. Leading and inner blanks stay, and so does a trailing tab.
    const struct {
        const char* text;
        const char* trimmed;
    } trims[] = {{"ABC  ", "ABC"}, {" ABC", " ABC"}, {"   ", ""}, {"", ""}, {"A B ", "A B"}, {"AB\t", "AB\t"}};
    for (const auto& item : trims) {
        EXPECT_EQ(trimTrailingBlanks(item.text), item.trimmed) << item.text;
    }
}

// Enables SSP and offers the access operation on rld1, so that the outcome of a mask command
// depends on how the adapters are resolved. hostB is deliberately awkward: its stored id "10B "
// ends in a blank and it has no connection name.
class Adapters : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        publish(*model->ss, Storage::ATTR_NAME_SSP_STATE, Storage::ATTR_VALUE_SSP_STATE_ENABLED);
        offer(model->ss, SSP_STATE_OPERATION);
        arrayR = addArray(model->r1, "R", 0, "A");
        rld1 = addLogicalDrive(arrayR, "rld1", 0, "600508B1001C00R1");
        offer(rld1, SSP_ACL_OPERATION);
        hostA = addAdapter(model->ss, "i1", "10A", "hostA");
        hostB = addAdapter(model->ss, "i2", "10B ", nullptr);
    }

    // A null name leaves the connection name attribute unpublished, whereas "" publishes it empty;
    // the lookups have to treat both as the empty name.
    DevicePtr addAdapter(const DevicePtr& parent, const std::string& label, const std::string& id, const char* name)
    {
        const DevicePtr adapter = addInitiator(parent, label);
        publish(*adapter, InitiatorNames::ATTR_NAME_INITIATOR_ID, id);
        if (name != nullptr) {
            publish(*adapter, InitiatorNames::ATTR_NAME_CONNECTION_NAME, name);
        }
        return adapter;
    }

    // Builds the one operation expected on rld1, with an argument per adapter in the order given,
    // so a write to several adapters is a single entry in the log.
    Perform access(const std::vector<std::pair<std::uint32_t, DevicePtr>>& adapters) const
    {
        Perform perform{"rld1", SSP_ACL_OPERATION, {}};
        for (const auto& [action, adapter] : adapters) {
            perform.arguments.push_back({action, UNIQUE_ID, std::string(adapter->GetValueFor(UNIQUE_ID).view())});
        }
        return perform;
    }

    DevicePtr arrayR, rld1, hostA, hostB;
};

// A lookup by id returns the id as stored, so "10B" finds "10B ", while case and leading blanks
// must match. The id lookups start at the parent of the device passed in, which is why r1 finds
// adapters that sit beside it; getConnectionNames starts at the device itself, so ss gives names
// and r1 gives none.
TEST_F(Adapters, LookupsIgnoreOnlyTrailingBlanksAndSearchBelowTheParent)
{
    CSSPOp presentation("", "", &std::cout);
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"10A  ", "10A"}, {"10a", ""}, {" 10A", ""}, {"10B", "10B "}, {"", ""}, {"hostA", ""},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(presentation.findAdapterId(model->r1, item.text), item.found) << item.text;
    }
    addAdapter(model->ss, "i3", "10C", "hostA");
    // Repeats the id 10A with an empty name. The id list must still hold 10A once, while the
    // search for the empty name now finds it along with "10B ".
    addAdapter(model->ss, "i4", "10A", "");
    EXPECT_EQ(members(presentation.getAdapterIds(model->r1)), "10A,10B ,10C");
    EXPECT_EQ(members(presentation.getAdapterIdsForConnectionName(model->r1, "hostA")), "10A,10C");
    EXPECT_EQ(members(presentation.getAdapterIdsForConnectionName(model->r1, "")), "10B ,10A");
    EXPECT_EQ(members(presentation.getConnectionNames(model->ss)), "hostA,");
    EXPECT_EQ(members(presentation.getConnectionNames(model->r1)), "");
    EXPECT_EQ(members(presentation.getAdapterIds(model->ss->GetParent())), "");
}

// In "hostA,10A  " the name expands to 10A and the second item matches 10A without its blanks, so
// both fold into one ADD argument. In "10A, 10B" the second item is " 10B", which matches nothing,
// and the known 10A is then not written either.
TEST_F(Adapters, AccessListItemsResolveToAdapters)
{
    const struct {
        const char* name;
        CLI_HELPERS::ParameterList parameters;
        std::string output;
        std::vector<std::pair<std::uint32_t, int>> sent;  // action and adapter (0: 10A, 1: 10B)
    } cases[] = {
        {"a name and its id give one argument", {{"unmask", "hostA,10A  "}}, "", {{ADD, 0}}},
        {"keywords are matched exactly", {{"unmask", "ALL"}}, "\n"
                                                              "Error: The adapterid ALL was not found. SSP operation was not performed.\n"
                                                              "\n", {}},
        {"items keep their leading blank", {{"unmask", "10A, 10B"}}, "\n"
                                                                     "Error: The adapterid  10B was not found. SSP operation was not performed.\n"
                                                                     "\n", {}},
        {"a keyword only works alone", {{"unmask", "all,10A"}}, "\n"
                                                                "Error: The adapterid all was not found. SSP operation was not performed.\n"
                                                                "\n", {}},
        {"mask none grants every adapter", {{"mask", "none"}}, "", {{ADD, 0}, {ADD, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleMask, {rld1}, c.parameters, true), c.output) << c.name;
        std::vector<std::pair<std::uint32_t, DevicePtr>> adapters;
        for (const auto& [action, index] : c.sent) {
            adapters.push_back({action, index == 0 ? hostA : hostB});
        }
        // No expected adapters means that no operation was sent at all, not that one was sent
        // without arguments.
        EXPECT_EQ(performs, adapters.empty() ? PerformLog{} : PerformLog{access(adapters)}) << c.name;
    }
}

TEST_F(Adapters, ConnectionNamesThatLeadBackToEachOtherAreExpandedOnce)
{
    // The name "grp" stands for the adapter 10A, whose id is itself the name of the adapter
    // "grp", whose id leads back to the first name.
    publish(*hostA, InitiatorNames::ATTR_NAME_CONNECTION_NAME, "grp");
    const DevicePtr loop = addAdapter(model->ss, "i3", "grp", "10A");
    CSSPOp presentation("", "grp", &std::cout);
    CompoundAttributeValue items(false);
    items.add("grp");
    items.add("10B");
    // "grp" leads to 10A, and 10A leads to the id "grp", which has been expanded already and
    // therefore stays. Without that stop the expansion would go round for ever.
    presentation.expandConnectionNames(model->ss, items);
    EXPECT_EQ(members(items), "10B,grp");

    EXPECT_EQ(call(Modify::handleMask, {rld1}, {{"unmask", "grp"}}), "");
    // The grant goes to the adapter whose id is "grp", not to hostA, which only carries that name.
    EXPECT_EQ(performs, (PerformLog{access({{ADD, loop}})}));
}

TEST_F(Adapters, AnAccessListWriteWithoutAnAdapterIsNotSent)
{
    // The adapter id list is taken below the storage system's parent: an adapter of another
    // storage system is known, but it is no initiator of this one.
    const StorageSystemNode other = addStorageSystem(root, "ss2", "CSN2", {});
    addAdapter(other, "j1", "20A", nullptr);
    // The output is empty too: 20A passes the check for unknown ids but yields no argument, and an
    // operation left without arguments is not performed.
    EXPECT_EQ(call(Modify::handleMask, {rld1}, {{"unmask", "20A"}}), "");
    EXPECT_TRUE(performs.empty());
    // The foreign id is dropped without a message and the remaining adapter is still granted.
    EXPECT_EQ(call(Modify::handleMask, {rld1}, {{"unmask", "20A,10A"}}), "");
    EXPECT_EQ(performs, (PerformLog{access({{ADD, hostA}})}));
}

TEST_F(Adapters, ARemovedNameIsRefusedOnlyForANonDefaultHostMode)
{
    CSSPOp presentation("", "", &std::cout);
    const struct {
        const char* hostMode;
        bool nonDefault;
    } cases[] = {
        {nullptr, false}, {"Default", false}, {"", false}, {"default", true}, {"Linux", true},
    };
    // The order of the rows matters: a published host mode stays on hostA, so the row without any
    // mode has to come first. The comparison is exact, which makes "default" a non-default mode.
    for (const auto& item : cases) {
        if (item.hostMode != nullptr) {
            publish(*hostA, InitiatorNames::ATTR_NAME_HOST_MODE, item.hostMode);
        }
        EXPECT_EQ(presentation.hasNonDefaultHostMode(model->r1, "10A"), item.nonDefault) << (item.hostMode ? item.hostMode : "none");
    }
    // hostA still has the mode "Linux" from the last row, so the false result can only come from
    // the id. Unlike findAdapterId, this check does not ignore trailing blanks.
    EXPECT_FALSE(presentation.hasNonDefaultHostMode(model->r1, "10A ")) << "the stored id is compared exactly";
}

TEST_F(Adapters, HostModesOfTheSameAdapterAreSetOnce)
{
    const CapabilityPtr modes =
        capabilityTree({choices(InitiatorNames::ATTR_NAME_HOST_MODE, {{"Default", true, true}, {"Linux"}})});
    auto* operation = new StandInOperation(HOST_MODE_OPERATION, performs);
    operation->capability = modes;
    // The capability is set before the shared pointer takes over the operation. The cast to a
    // reference throws if the adapter is not a scripted initiator, so a wrong device fails the
    // test at once.
    dynamic_cast<Scripted<Schema::Initiator>&>(*hostA).addOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
    // Both specifiers resolve to the adapter i1, and the repeated one must not cause a second
    // write.
    EXPECT_EQ(call(Modify::handleHostParameters, {model->r1}, {{"adapterid", "10A,hostA"}, {"hostmode", "Linux"}}), "");
    EXPECT_EQ(performs, (PerformLog{performed("i1", HOST_MODE_OPERATION, {{InitiatorNames::ATTR_NAME_HOST_MODE, "Linux"}})}));
}

TEST_F(Adapters, AHostModeTargetThatIsNoControllerIsRefusedAfterTheSSPCheck)
{
    const struct {
        bool enabled;
        std::string output;
    } cases[] = {
        {true, "\nError: The specified target must be a controller.\n\n"},
        {false, "\nError: The specified target must be a controller.\n\n\n"
                                                                      "Error: SSP must be enabled in order to perform this operation.\n"
                                                                      "\n"},
    };
    for (const auto& item : cases) {
        publish(*model->ss, Storage::ATTR_NAME_SSP_STATE,
                item.enabled ? Storage::ATTR_VALUE_SSP_STATE_ENABLED : Storage::ATTR_VALUE_SSP_STATE_DISABLED);
        // setHostMode is called directly and not through call(), so the loop clears the error code
        // and collects the printed text itself. The target error does not end the method: with SSP
        // disabled, the second message follows the first.
        CError::m_nErrorCode = 0;
        CSSPOp presentation("", "", &std::cout);
        presentation.setHostMode(rld1, "10A", "Linux");
        EXPECT_EQ(takeOutput(), item.output);
        EXPECT_TRUE(performs.empty());
    }
}

} // namespace
