/*
 * Tests the capability trees built for RAID levels with their stripe sizes and for a storage
 * system's host modes. Each test sets up a ControllerStub for the replies and a small device tree
 * whose published attributes steer the result, then asks a builder or an operation's GetCapability
 * for a tree. Most tests flatten that tree with describe() and compare the text, so the order of
 * the nodes and the default marks count as well as the values. The host mode tests also count the
 * SCSI requests, because a refused request is followed by a second one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/controller_info/ReadStorageSystemInfo.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Cap = Interface::MAVEMod::Capability;
using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::ControllerStub;
using ReadsTest::ControllerTree;

// The tree as text: each RAID level with its sizes, "*" after the default one.
std::string describe(const Common::shared_ptr<Core::Capability>& root)
{
    // The root is dereferenced without a check, so the builders must return a node even when they
    // have nothing to report; a root without children gives an empty string.
    std::string text;
    for (auto levels = root->BeginCapability(); levels != root->EndCapability(); ++levels) {
        // A class node names the attribute that its children carry. That name is the key for
        // reading each child's value below, which lets one walk serve both RAID levels and host
        // modes.
        const std::string attribute = (*levels)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str();
        text += attribute + ":";
        for (auto level = (*levels)->BeginCapability(); level != (*levels)->EndCapability(); ++level) {
            text += std::string(" ") + (*level)->GetValueFor(attribute.c_str()).c_str() + "[";
            // The brackets are written outside this loop, so a level with no sizes still shows up
            // as "[]" and differs from a level that is missing.
            for (auto sizes = (*level)->BeginCapability(); sizes != (*level)->EndCapability(); ++sizes) {
                const std::string sizeName = (*sizes)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str();
                for (auto size = (*sizes)->BeginCapability(); size != (*sizes)->EndCapability(); ++size) {
                    text += std::string((*size)->GetValueFor(sizeName.c_str()).c_str());
                    // Only the innermost nodes get a mark: a default of 32 among 16, 32 and 64
                    // reads "16 32* 64 ". The trailing space is part of the expected strings. A
                    // default set on the level itself does not appear here.
                    text += (*size)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE) ? "* " : " ";
                }
            }
            text += "]";
        }
        text += ";";
    }
    return text;
}

void setFamily(Core::Device& controller, const char* family)
{
    controller.PublishPrivateAttribute(
        Core::PrivateAttribute(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Common::Any(Common::string(family))));
}

IDENTIFY_CONTROLLER limits(std::uint16_t mirror, std::uint16_t raid5, std::uint16_t raid6)
{
    // Value initialisation zeroes the fields not set below, so a test that wants another flag sets
    // it on the returned copy.
    IDENTIFY_CONTROLLER identify{};
    identify.wMaximumRAID01StripeSize = mirror;
    identify.wMaximumRAID45StripeSize = raid5;
    identify.wMaximumRAID6StripeSize = raid6;
    return identify;
}

struct CapabilityCase {
    // Also becomes the suffix of the generated test name, so it must be unique among the cases and
    // hold only characters that googletest accepts there.
    const char* name;
    const char* controllerName;
    const char* family;
    IDENTIFY_CONTROLLER identify;
    bool raid6;
    bool multipleGroups;
    std::string expected;
};

// googletest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of dumping the bytes of the struct.
void PrintTo(const CapabilityCase& c, std::ostream* out) { *out << c.name; }

class RaidLevelCapabilityTest : public ::testing::TestWithParam<CapabilityCase> {};

TEST_P(RaidLevelCapabilityTest, DescribesTheLevelsAndStripeSizes)
{
    const CapabilityCase& c = GetParam();
    ControllerStub stub;
    ControllerTree tree(c.controllerName);
    setFamily(*tree.controller, c.family);
    // This flag is left unpublished when raid6 is false, whereas the two private flags below are
    // published either way, with false as an explicit value.
    if (c.raid6)
        Operations::Publish::flag(*tree.controller, Names::FLAG_IS_VLQ_SUPPORTED, true);
    Operations::Publish::privateFlag(*tree.controller, Names::FLAG_MPG_SUPPORTED, c.multipleGroups);
    Operations::Publish::privateFlag(*tree.controller, Names::FLAG_RAID_50_ENABLED, c.multipleGroups);
    // The limits reach the builder through this stubbed reply, so it has to be in place before the
    // build call.
    stub.answer(CONTROLLER_HANDLE, 0x11, ReadsTest::bytesOf(c.identify));
    EXPECT_EQ(describe(Operations::buildRaidLevelCapabilities(tree.controller)), c.expected);
}

// The Fixed cases pass limits of 0 and still expect full size lists, so those lists do not come
// from the reply. In the Derived cases the limit cuts the list: 300 keeps 16 to 256, while 8 and
// 15 lie below the smallest size and leave "[]". A mirror limit of 4096 ends at 2048 for one
// controller and at 512 for the other. A default may be absent, as with 300, while 256 marks 128.
// With a RAID 6 limit of 15, RAID 50 is listed but RAID 60 is not.
INSTANTIATE_TEST_SUITE_P(
    Models, RaidLevelCapabilityTest,
    ::testing::Values(
        CapabilityCase{"FixedNarrow", Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, "", limits(0, 0, 0), false, false,
                       "ATTR_NAME_RAID: ATTR_VALUE_RAID_0[16 32 64 128 256* 512 ] ATTR_VALUE_RAID_1[16 32 64 128 256* 512 ] "
                       "ATTR_VALUE_RAID_10[16 32 64 128 256* 512 ] ATTR_VALUE_RAID_5[16 32* 64 128 ];"},
        CapabilityCase{"FixedWideRaid5OnlyWithParityGroups", Names::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN, "", limits(0, 0, 0), true, true,
                       "ATTR_NAME_RAID: ATTR_VALUE_RAID_0[16 32 64 128 256* 512 ] ATTR_VALUE_RAID_1[16 32 64 128 256* 512 ] "
                       "ATTR_VALUE_RAID_10[16 32 64 128 256* 512 ] ATTR_VALUE_RAID_5[16 32 64 128* 256 512 ] "
                       "ATTR_VALUE_RAID_6[16 32* 64 128 ] ATTR_VALUE_RAID_50[16 32* 64 128 256 512 ] ATTR_VALUE_RAID_60[16 32* 64 128 ];"},
        CapabilityCase{"DerivedLargeStripes", Names::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN,
                       limits(4096, 300, 8), false, false,
                       "ATTR_NAME_RAID: ATTR_VALUE_RAID_0[16 32 64 128 256 512* 1024 2048 ] "
                       "ATTR_VALUE_RAID_1[16 32 64 128 256 512* 1024 2048 ] ATTR_VALUE_RAID_10[16 32 64 128 256 512* 1024 2048 ] "
                       "ATTR_VALUE_RAID_5[16 32 64 128 256 ];"},
        CapabilityCase{"DerivedWithoutTheLargeLimit", Names::ATTR_VALUE_CONTROLLER_NAME_TROVA, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN,
                       limits(4096, 4096, 15), true, true,
                       "ATTR_NAME_RAID: ATTR_VALUE_RAID_0[16 32 64 128 256 512* ] ATTR_VALUE_RAID_1[16 32 64 128 256 512* ] "
                       "ATTR_VALUE_RAID_10[16 32 64 128 256 512* ] ATTR_VALUE_RAID_5[16 32 64 128 256 512* 1024 2048 ] "
                       "ATTR_VALUE_RAID_6[] ATTR_VALUE_RAID_50[16 32 64 128 256 512* 1024 2048 ];"},
        CapabilityCase{"DerivedTinyMirrorLimit", Names::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE,
                       limits(8, 256, 0), false, false,
                       "ATTR_NAME_RAID: ATTR_VALUE_RAID_0[] ATTR_VALUE_RAID_1[] ATTR_VALUE_RAID_10[] "
                       "ATTR_VALUE_RAID_5[16 32 64 128* 256 ];"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaidLevelCapabilities, WithoutRaid5TheListEndsAfterRaid10)
{
    ControllerStub stub;
    ControllerTree tree;
    IDENTIFY_CONTROLLER identify = limits(0, 0, 0);
    // The same structure goes to the controller object and into the stubbed reply, so both sources
    // agree. RAID 6 stays out of the expected list although its flag is published below.
    identify.dwYetMoreControllerFlags = 1;
    tree.controller->setIdentifyFlags(identify);
    Operations::Publish::flag(*tree.controller, Names::FLAG_IS_VLQ_SUPPORTED, true);
    stub.answer(CONTROLLER_HANDLE, 0x11, ReadsTest::bytesOf(identify));
    EXPECT_EQ(describe(Operations::buildRaidLevelCapabilities(tree.controller)),
              "ATTR_NAME_RAID: ATTR_VALUE_RAID_0[16 32 64 128 256* 512 ] ATTR_VALUE_RAID_1[16 32 64 128 256* 512 ] "
              "ATTR_VALUE_RAID_10[16 32 64 128 256* 512 ];");
}

TEST(RaidLevelCapabilities, AControllerThatDoesNotAnswerHasNoLevels)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.fail(CONTROLLER_HANDLE, 0x11);
    EXPECT_EQ(describe(Operations::buildRaidLevelCapabilities(tree.controller)), "");
    // The operation is run against the same failing stub, to show that its GetCapability also
    // returns an empty root rather than a null pointer.
    Operations::ReadArrayControllerInfo operation;
    EXPECT_EQ(describe(operation.GetCapability(tree.controller)), "");
}

TEST(RaidLevelCapabilities, ADeviceWithoutAController)
{
    ControllerStub stub;
    auto plain = SchemaTest::Make<SchemaTest::Plain>("alone");
    EXPECT_EQ(describe(Operations::buildRaidLevelCapabilities(plain)), "");
    // The empty text alone could also come from a failed request, so the stub's record is checked
    // as well.
    EXPECT_TRUE(stub.tolk.empty());
}

// A storage system holding one array controller.
struct SystemTree {
    // One handle value is given to both the storage system and its controller.
    static constexpr IMHandle BOX = 0x61;

    // The body can attach to root because default member initialisers run before it. The name and
    // firmware version published here are the starting point that later tests override or remove.
    SystemTree()
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX;
        storageSystem = SchemaTest::Attach(
            *root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(path, 32, 128, "BOX1", "", "")));
        ReadsTest::publish(*storageSystem, Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                           Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
        ReadsTest::publish(*storageSystem, Interface::StorageMod::StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME,
                           Interface::StorageMod::StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN);
        controller = SchemaTest::Attach(*storageSystem, Common::shared_ptr<Schema::ArrayController>(
                                                            new Schema::ArrayController(BOX, 1, 32, 128, "A")));
        ReadsTest::publish(*controller, Names::ATTR_NAME_CONTROLLER_NAME, Names::ATTR_VALUE_CONTROLLER_NAME_MALVORTH);
        ReadsTest::publish(*controller, Names::ATTR_NAME_FIRMWARE_VERSION, "1.00");
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> storageSystem;
    Common::shared_ptr<Schema::ArrayController> controller;
};

// A Report Host Modes reply listing the modes by number.
ReadsTest::StubReply hostModes(const std::vector<std::pair<std::uint8_t, std::string>>& modes)
{
    // The reply is an 8-byte header followed by one 20-byte descriptor per mode: the number in
    // byte 0 and the name from byte 4, padded with zeros. A name must therefore fit in 16 bytes,
    // since the copy takes its full length.
    ReadsTest::Bytes reply(8, 0);
    for (const auto& [number, name] : modes) {
        ReadsTest::Bytes descriptor(20, 0);
        descriptor[0] = number;
        std::memcpy(descriptor.data() + 4, name.data(), name.size());
        reply.insert(reply.end(), descriptor.begin(), descriptor.end());
    }
    // The length leaves out its own four bytes and is stored with the high byte first. Three modes
    // make 8 + 60 = 68 bytes, so the field holds 64.
    const auto length = static_cast<std::uint32_t>(reply.size() - 4);
    reply[0] = static_cast<std::uint8_t>(length >> 24);
    reply[1] = static_cast<std::uint8_t>(length >> 16);
    reply[2] = static_cast<std::uint8_t>(length >> 8);
    reply[3] = static_cast<std::uint8_t>(length);
    ReadsTest::StubReply stubReply;
    stubReply.data = reply;
    return stubReply;
}

TEST(HostModeCapabilities, TheBoxesModesFollowItsRaidLevelsInNumberOrder)
{
    ControllerStub stub;
    SystemTree tree;
    // The modes are given as 3, 0, 7 so that the expected order 0, 3, 7 can only come from
    // sorting.
    stub.scsi = [](IMHandle, const ReadsTest::Bytes&) { return hostModes({{3, "Windows"}, {0, "Default"}, {7, "Linux"}}); };
    Operations::ReadStorageSystemInfo operation;
    const std::string described = describe(operation.GetCapability(tree.storageSystem));
    EXPECT_NE(described.find("ATTR_NAME_RAID:"), std::string::npos);
    EXPECT_NE(described.find("ATTR_NAME_HOST_MODE: Default[0 ] Windows[3 ] Linux[7 ];"), std::string::npos) << described;
}

// A class keeps one instance per value, so two numbers of one name leave the later one.
TEST(HostModeCapabilities, TheLowestNameIsTheDefaultAndABoxRefusingTheCodeIsAskedWithout)
{
    ControllerStub stub;
    SystemTree tree;
    int asked = 0;
    stub.scsi = [&](IMHandle, const ReadsTest::Bytes&) -> std::optional<ReadsTest::StubReply> {
        // Only the first request is refused; the second gets the list, which is why exactly two
        // are expected below.
        if (++asked == 1)
            return ReadsTest::StubReply::checkCondition(5, 0x24);
        return hostModes({{2, "Linux"}, {5, "Linux"}, {6, "Other"}});
    };
    Operations::ReadStorageSystemInfo operation;
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(tree.storageSystem);
    EXPECT_EQ(asked, 2);
    EXPECT_NE(describe(root).find("ATTR_NAME_HOST_MODE: Linux[5 ] Other[6 ];"), std::string::npos) << describe(root);
    // describe() marks defaults on the innermost nodes only, while a host mode carries its mark
    // one level higher, so the modes are inspected directly here. The expected pair says that
    // Linux is the default and Other is not.
    std::vector<bool> defaults;
    for (auto top = root->BeginCapability(); top != root->EndCapability(); ++top) {
        if (!((*top)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME) == Interface::StorageMod::Initiator::ATTR_NAME_HOST_MODE))
            continue;
        EXPECT_EQ((*top)->GetValueFor(Cap::ATTR_NAME_ACTION), Cap::ATTR_VALUE_ACTION_ABSOLUTE);
        for (auto mode = (*top)->BeginCapability(); mode != (*top)->EndCapability(); ++mode)
            defaults.push_back((*mode)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE));
    }
    EXPECT_EQ(defaults, (std::vector<bool>{true, false}));
}

TEST(HostModeCapabilities, ABoxAnsweringNeitherWayGivesAnEmptyHostModeClass)
{
    ControllerStub stub;
    SystemTree tree;
    stub.scsi = [](IMHandle, const ReadsTest::Bytes&) { return ReadsTest::StubReply::checkCondition(5, 0x24); };
    Operations::ReadStorageSystemInfo operation;
    // The class itself must survive with no modes in it, hence the colon followed directly by the
    // semicolon. The count of two shows that there is no third attempt.
    EXPECT_NE(describe(operation.GetCapability(tree.storageSystem)).find("ATTR_NAME_HOST_MODE:;"), std::string::npos);
    EXPECT_EQ(stub.scsiSent.size(), 2U);
}

TEST(HostModeCapabilities, NoHostModeClassWithoutAControllerOrWithoutHostModes)
{
    ControllerStub stub;
    SystemTree tree;
    // Taking away the name published by SystemTree is enough to drop the class, and the empty SCSI
    // record shows that this is settled before any mode request goes out.
    tree.storageSystem->UnpublishAttribute(Interface::StorageMod::StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME);
    Operations::ReadStorageSystemInfo operation;
    EXPECT_EQ(describe(operation.GetCapability(tree.storageSystem)).find("HOST_MODE"), std::string::npos);
    EXPECT_TRUE(stub.scsiSent.empty());
}

TEST(HostModeCapabilities, TrivaneELTakesHostModesFromFirmware215)
{
    const struct {
        const char* firmware;
        // Whether the class is expected at all. The versions sit on both sides of the boundary,
        // and "3" checks that a version without a minor part counts as newer than 2.15.
        bool hostModes;
    } cases[] = {{"2.14", false}, {"2.15", true}, {"3", true}};
    for (const auto& c : cases) {
        // A fresh stub and tree for each version keep attributes and recorded requests from
        // carrying over.
        ControllerStub stub;
        SystemTree tree;
        // Publishing again replaces the name set by SystemTree; the controller's own name is
        // changed to match below.
        tree.storageSystem->PublishAttribute(Core::Attribute(Interface::StorageMod::StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME,
                                                             Interface::StorageMod::StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL));
        ReadsTest::publish(*tree.controller, Names::ATTR_NAME_CONTROLLER_NAME, Names::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL);
        ReadsTest::publish(*tree.controller, Names::ATTR_NAME_FIRMWARE_VERSION, c.firmware);
        Operations::ReadStorageSystemInfo operation;
        // No mode reply is set up here, so the check covers only the presence of the class and not
        // its contents.
        EXPECT_EQ(describe(operation.GetCapability(tree.storageSystem)).find("HOST_MODE") != std::string::npos, c.hostModes)
            << c.firmware;
    }
}

} // namespace
