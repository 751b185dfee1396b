/*
 * Runs the boot-volume write operation against a stub controller and a small device tree, then
 * compares the commands sent, the result attributes, the filter answer and the capability tree
 * with exact expectations. Each test gets a fresh stub and tree from the fixture, which scripts
 * the parameter read and publishes the attributes the filter looks for. A test adds arrays or
 * volumes where it needs them, then goes through perform, reason or render, which turn the outcome
 * into plain values to compare. The stub keeps its scripted replies and its log of commands
 * between calls, so loops clear the log before each case.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/BootSettingNames.h"
#include "interface/BootVolumeNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/WriteSetBootVolume.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

// Setting a controller's boot volumes: the parameter record read and written back with only
// the chosen identifier changed, the arguments refused before anything is sent, the filter's
// answers and the tree of choices.
namespace {

namespace BootVolume = Interface::ConfigMod::ArrayController;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Logical = Interface::StorageMod::LogicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
using ReadsTest::Bytes;
using ReadsTest::publish;
using ReadsTest::textOf;

// The stub is scripted by these opcodes and its log is checked against them. The read has to come
// first, because the write sends a whole record back and the untouched bytes can come from nowhere
// else.
constexpr std::uint8_t SENSE = 0x64;
constexpr std::uint8_t SET = 0x63;
// Offsets come from the layout struct, so the expected records follow it if fields move.
constexpr std::size_t PRIMARY_AT = offsetof(CONTROLLER_PARAMETERS, sPrimaryBootLUN);
constexpr std::size_t SECONDARY_AT = offsetof(CONTROLLER_PARAMETERS, sSecondaryBootLUN);
constexpr char IDENTIFIER[] = "600508B1001C2D3E4F5A6B7C8D9E0F11";
// The bytes IDENTIFIER stands for: each pair of digits is one byte and the order is kept, so "60"
// becomes the first byte 0x60 and "11" the last one, 0x11.
const Bytes IDENTIFIER_BYTES = {0x60, 0x05, 0x08, 0xB1, 0x00, 0x1C, 0x2D, 0x3E, 0x4F, 0x5A, 0x6B, 0x7C, 0x8D, 0x9E, 0x0F, 0x11};

// A parameter record whose every byte differs from its neighbours.
Bytes patternRecord()
{
    Bytes record(sizeof(CONTROLLER_PARAMETERS));
    // The step of 7 wraps at 256: byte 0 is 1, byte 1 is 8 and byte 37 is 260 - 256 = 4. A field
    // written one byte off, or a part sent back as zeros, therefore shows up in the comparison.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return record;
}

// Takes the record by value, so the caller's record stays as it was. The copy doesn't grow the
// record: at plus the field's length must lie within it.
Bytes with(Bytes record, std::size_t at, const Bytes& field)
{
    std::copy(field.begin(), field.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
    return record;
}

class BootVolumeTest : public ::testing::Test {
protected:
    // The write tests run on this bare tree, which has no array or volume. The filter answers "not
    // configured" for it, so those tests rely on the operation being performed without that answer
    // standing in the way.
    void SetUp() override
    {
        publish(*tree.controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        // It matters here that the attribute is present: the filter test withdraws it and then
        // expects "not applicable".
        publish(*tree.controller, Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY, "");
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE, patternRecord());
    }

    // An empty optional leaves the argument out altogether, which lets the tests tell a missing
    // argument from an invalid one.
    Core::OperationReturn perform(std::optional<const char*> identifier, std::optional<const char*> precedence)
    {
        // A new operation for each call, so no argument carries over from an earlier case.
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteSetBootVolume);
        if (identifier)
            set(*operation, Result::ATTR_NAME_UNIQUE_ID, *identifier);
        if (precedence)
            set(*operation, BootVolume::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, *precedence);
        return tree.controller->PerformOperation(operation);
    }

    static void set(Core::DeviceOperation& operation, const char* name, const char* value)
    {
        operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                              Core::Attribute(name, Core::AttributeValue(Common::string(value)))));
    }

    // Arrays and volumes here are plain devices that differ by their published type and not by
    // their C++ class. The key names the device under its parent.
    Common::shared_ptr<SchemaTest::Plain> addDevice(Core::Device& parent, const char* key, const char* type)
    {
        auto device = SchemaTest::Attach(parent, SchemaTest::Make<SchemaTest::Plain>(key));
        publish(*device, ATTR_NAME_TYPE, type);
        return device;
    }

    // A null status leaves the attribute unpublished. That differs from a bad status in the tree,
    // though the filter test expects neither kind of array to count as good.
    Common::shared_ptr<SchemaTest::Plain> addArray(const char* key, const char* status)
    {
        auto array = addDevice(*tree.controller, key, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
        if (status != nullptr)
            publish(*array, Interface::StorageMod::Array::ATTR_NAME_STATUS, status);
        return array;
    }

    // The identifier serves as device key and as published volume identifier, so the rendered tree
    // shows which devices were offered. Null status or volume type leaves that attribute out; the
    // tree test expects a volume with neither, such as DD, to be offered all the same.
    void addVolume(Core::Device& parent, const char* type, const char* identifier, const char* status = nullptr,
                   const char* volumeType = nullptr)
    {
        auto volume = addDevice(parent, identifier, type);
        publish(*volume, Logical::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, identifier);
        if (status != nullptr)
            publish(*volume, Logical::ATTR_NAME_STATUS, status);
        if (volumeType != nullptr)
            publish(*volume, Logical::ATTR_NAME_LOGICAL_DRIVE_TYPE, volumeType);
    }

    // Returns the filter's reason, or an empty optional when the operation is available.
    std::optional<std::string> reason(const Common::shared_ptr<Core::Device>& device)
    {
        Operations::WriteSetBootVolume operation;
        const Core::FilterReturn answer = operation.GetFilter()->Apply(device);
        // Availability and a reason must exclude each other. Checking it here covers each filter
        // answer the tests ask for.
        EXPECT_EQ(answer.m_available, !answer.HasAttribute(ATTR_NAME_UNAVAILABLE_REASON));
        return textOf(answer, ATTR_NAME_UNAVAILABLE_REASON);
    }

    // Declared before the tree, so it exists when the tree is built and is destroyed after it.
    ReadsTest::ControllerStub stub;
    ReadsTest::ControllerTree tree;
};

// One accepted write: the arguments to pass and the complete record expected in the write command,
// not just the changed field.
struct WriteCase {
    const char* name;
    const char* identifier;
    std::optional<const char*> precedence;
    Bytes expected;
};

TEST_F(BootVolumeTest, OnlyTheChosenIdentifierChangesInTheRecordWrittenBack)
{
    // The first case leaves the precedence out and must give the same record as an explicit
    // primary. Clearing is a write too: the identifier for "no boot volume" puts sixteen zero
    // bytes in the field. Lower-case digits decode to the same bytes as upper-case ones.
    const std::vector<WriteCase> cases = {
        {"no precedence", IDENTIFIER, std::nullopt, with(patternRecord(), PRIMARY_AT, IDENTIFIER_BYTES)},
        {"primary", IDENTIFIER, BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY,
         with(patternRecord(), PRIMARY_AT, IDENTIFIER_BYTES)},
        {"secondary", IDENTIFIER, BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY,
         with(patternRecord(), SECONDARY_AT, IDENTIFIER_BYTES)},
        {"secondary cleared", BootVolume::NO_BOOT_VOLUME_IDENTIFIER, BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY,
         with(patternRecord(), SECONDARY_AT, Bytes(16, 0))},
        {"lower-case digits", "600508b1001c2d3e4f5a6b7c8d9e0f11", std::nullopt, with(patternRecord(), PRIMARY_AT, IDENTIFIER_BYTES)},
    };
    for (const WriteCase& item : cases) {
        // Drops the commands of the previous case, so the opcode list below holds one read and one
        // write. The scripted read reply from SetUp stays and serves each round.
        stub.tolk.clear();
        const Core::OperationReturn result = perform(item.identifier, item.precedence);
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS) << item.name;
        EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE, SET})) << item.name;
        const std::vector<ReadsTest::TolkSent> writes = stub.sentWith(SET);
        // Stops the test when there is no write, since front() on an empty vector is undefined.
        ASSERT_EQ(writes.size(), 1u) << item.name;
        // Compares the whole record, so a change outside the 16-byte field fails as well as a
        // wrong identifier.
        EXPECT_EQ(writes.front().data, item.expected) << item.name;
    }
}

// One refusal: status is the expected result status and argument the name of the argument the
// result must blame.
struct RefusedCase {
    const char* name;
    std::optional<const char*> identifier;
    std::optional<const char*> precedence;
    const char* status;
    const char* argument;
};

// A missing identifier, one that is not 16 bytes of hexadecimal digit pairs, or a precedence
// of neither kind ends the operation before it reads the parameters.
TEST_F(BootVolumeTest, BadArgumentsAreRefusedBeforeAnythingIsSent)
{
    // Each case has a single fault, so the blamed argument is unambiguous. The short identifier
    // has 8 digits (4 bytes) and the long one 34 (17 bytes), against the 32 required. The one
    // ending in ZZ has the right length and fails on its last pair alone, which shows that the
    // digits are checked to the end.
    const std::vector<RefusedCase> cases = {
        {"no identifier", std::nullopt, BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
         Result::ATTR_NAME_UNIQUE_ID},
        {"short identifier", "600508B1", std::nullopt, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Result::ATTR_NAME_UNIQUE_ID},
        {"long identifier", "600508B1001C2D3E4F5A6B7C8D9E0F1122", std::nullopt, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Result::ATTR_NAME_UNIQUE_ID},
        {"not hexadecimal", "600508B1001C2D3E4F5A6B7C8D9E0FZZ", std::nullopt, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Result::ATTR_NAME_UNIQUE_ID},
        {"empty identifier", "", std::nullopt, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Result::ATTR_NAME_UNIQUE_ID},
        {"unknown precedence", IDENTIFIER, "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_TERTIARY", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         BootVolume::ATTR_NAME_BOOT_VOLUME_PRECEDENCE},
    };
    for (const RefusedCase& item : cases) {
        stub.tolk.clear();
        const Core::OperationReturn result = perform(item.identifier, item.precedence);
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), item.status) << item.name;
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_ARGUMENT_NAME), item.argument) << item.name;
        // Not even the read may appear in the log, so the arguments have to be checked before the
        // first command.
        EXPECT_TRUE(stub.tolk.empty()) << item.name;
    }
}

TEST_F(BootVolumeTest, AFailedReadSendsNoWriteAndAFailedWriteIsReported)
{
    // With no record to start from, the operation must stop: the log holds the failed read and
    // nothing after it.
    stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE);
    Core::OperationReturn result = perform(IDENTIFIER, std::nullopt);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE}));
    // The sense key of the stub's failure reply has to reach the caller through the result.
    EXPECT_EQ(textOf(result, Result::ATTR_NAME_SCSI_SENSE_KEY), "5");

    stub.tolk.clear();
    // Scripts a good read again in place of the failure set above, so that the second run gets as
    // far as the write and fails there.
    stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE, patternRecord());
    stub.fail(ReadsTest::CONTROLLER_HANDLE, SET);
    result = perform(IDENTIFIER, std::nullopt);
    EXPECT_FALSE(result.IsSuccess());
    // The write is sent once; a failure doesn't lead to a second attempt.
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE, SET}));
}

// The steps build on one tree, so their order matters. Arrays are added until the filter accepts
// the controller, then one condition at a time is broken and restored, so that each refusal has a
// single cause.
TEST_F(BootVolumeTest, FilterNeedsAControllerThatReportsBootVolumesAndAVolumeThatCanBoot)
{
    EXPECT_EQ(reason(tree.controller), Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    // A failed array and one without a status: the controller now counts as configured, but no
    // array is good, so the reason changes.
    addArray("A", Logical::ATTR_VALUE_STATUS_FAILED);
    addArray("B", nullptr);
    EXPECT_EQ(reason(tree.controller), Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    // One good array is enough, even with the failed array and the one without a status still in
    // the tree.
    addArray("C", "ATTR_VALUE_STATUS_OK");
    EXPECT_EQ(reason(tree.controller), std::nullopt);

    publish(*tree.controller, Controller::ATTR_NAME_BUS_TYPE, Controller::ATTR_VALUE_BUS_TYPE_FIBRE);
    EXPECT_EQ(reason(tree.controller), ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    // Withdrawn again, or the location check below would be refused because of the bus type and
    // prove nothing.
    tree.controller->UnpublishAttribute(Common::string(Controller::ATTR_NAME_BUS_TYPE));

    publish(*tree.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
    EXPECT_EQ(reason(tree.controller), ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    // Back to local, so that the missing boot volume attribute is the sole cause of the last
    // refusal.
    publish(*tree.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL);

    tree.controller->UnpublishAttribute(Common::string(Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY));
    EXPECT_EQ(reason(tree.controller), ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);

    // The root is answered without a test.
    EXPECT_EQ(reason(tree.root), std::nullopt);
}

TEST_F(BootVolumeTest, ARemoteVolumeIsEnoughWithoutArrays)
{
    // The same controller without this volume is answered "not configured". The volume has no
    // status, so a missing status doesn't rule it out.
    addVolume(*tree.controller, Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, "RV1");
    EXPECT_EQ(reason(tree.controller), std::nullopt);
}

// The tree as text: a class as NAME[children], an instance as its value (kept under its
// class's argument name), * when default, + when current, and its children in parentheses.
std::string render(Core::Capability& node, const std::string& argument = "")
{
    // The class name is handed down in the recursion because an instance stores its value under
    // its class's argument name and can't be read without it. A class must carry its attribute
    // name, as the optional is dereferenced directly.
    const bool isClass = node.GetType() == Cap::ATTR_NAME_CAPABILITY_CLASS;
    const std::string name = isClass ? *textOf(node, Cap::ATTR_NAME_ATTRIBUTE_NAME) : argument;
    std::string children;
    for (auto child = node.BeginCapability(); child != node.EndCapability(); ++child)
        children += (children.empty() ? "" : " ") + render(**child, name);
    if (isClass)
        return name + "[" + children + "]";
    // A node that is neither class nor instance, such as a bare root, adds no text of its own and
    // passes its children's text up.
    if (node.GetType() != Cap::ATTR_NAME_CAPABILITY_INSTANCE)
        return children;
    // An instance without a value under that name shows as "?", so it fails the comparison visibly
    // instead of vanishing from the text.
    std::string out = textOf(node, argument.c_str()).value_or("?");
    if (node.HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE))
        out += "*";
    if (node.HasAttribute(Cap::ATTR_NAME_CURRENT_VALUE))
        out += "+";
    return children.empty() ? out : out + "(" + children + ")";
}

TEST_F(BootVolumeTest, ChoicesOfferTheVolumesThatMayBootAndMarkTheCurrentOnes)
{
    // The two current volumes differ, so the current mark must fall on DD under primary and on AA
    // under secondary. Marks that ignored the precedence would fail.
    publish(*tree.controller, Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY, "DD");
    publish(*tree.controller, Controller::ATTR_NAME_BOOT_VOLUME_SECONDARY, "AA");
    auto array = addArray("A", "ATTR_VALUE_STATUS_OK");
    addVolume(*array, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AA", "ATTR_VALUE_STATUS_OK");
    // BB is left out for its cache type and CC for being ejected, while DD, without a status,
    // stays in. Among the remote volumes EE is offered and the failed FF is not.
    addVolume(*array, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "BB", nullptr, Logical::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
    addVolume(*array, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "CC", Logical::ATTR_VALUE_STATUS_EJECTED);
    addVolume(*array, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "DD");
    addVolume(*tree.controller, Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, "EE");
    addVolume(*tree.controller, Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME, "FF",
              Logical::ATTR_VALUE_STATUS_FAILED);
    Operations::WriteSetBootVolume operation;
    // The two markers stand behind AA and DD, the places where the current mark differs between
    // the precedences.
    const std::string volumes = "ATTR_NAME_VOLUME_LOCATION[ATTR_VALUE_VOLUME_LOCATION_LOCAL*(ATTR_NAME_UNIQUE_ID[AA%s DD%s]) "
                                "ATTR_VALUE_VOLUME_LOCATION_REMOTE(ATTR_NAME_UNIQUE_ID[EE])]";
    // The first replacement removes its marker, so the second search finds the one behind DD. For
    // example, filled("", "+") gives "AA DD+".
    auto filled = [&](const char* a, const char* d) {
        std::string text = volumes;
        text.replace(text.find("%s"), 2, a);
        text.replace(text.find("%s"), 2, d);
        return text;
    };
    EXPECT_EQ(render(*operation.GetCapability(tree.controller)),
              "ATTR_NAME_BOOT_VOLUME_PRECEDENCE[ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY*(" + filled("", "+") +
                  ") ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY(" + filled("+", "") + ")]");
}

TEST_F(BootVolumeTest, OnTheRootTheVolumeClassesStayEmpty)
{
    // A good array with a volume sits below the root, so the empty classes expected here don't
    // come from a tree without volumes.
    auto array = addArray("A", "ATTR_VALUE_STATUS_OK");
    addVolume(*array, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AA");
    Operations::WriteSetBootVolume operation;
    // Both precedences and both locations are still there, with local as default, but no volume
    // and no current mark.
    const std::string volumes =
        "(ATTR_NAME_VOLUME_LOCATION[ATTR_VALUE_VOLUME_LOCATION_LOCAL*(ATTR_NAME_UNIQUE_ID[]) "
        "ATTR_VALUE_VOLUME_LOCATION_REMOTE(ATTR_NAME_UNIQUE_ID[])])";
    EXPECT_EQ(render(*operation.GetCapability(tree.root)), "ATTR_NAME_BOOT_VOLUME_PRECEDENCE[ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY*" +
                                                               volumes + " ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY" + volumes + "]");
}

} // namespace
