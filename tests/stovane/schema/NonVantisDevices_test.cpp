// Controllers outside the array-controller family and their drives: keys, unique IDs, the
// merge of rediscovered twins, and the handle that stands in for a drive without identifier.
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ModRoot.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace Storage = Interface::StorageMod;
using Common::shared_ptr;
using Schema::NonVantisController;
using Schema::NonVantisPhysicalDrive;

constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;
// Attributes as drive discovery publishes them.
constexpr const char* SERIAL = "ATTR_NAME_SERIAL_NUMBER";
constexpr const char* REVISION = "ATTR_NAME_FIRMWARE_REVISION";
constexpr const char* WWID = "ATTR_NAME_WWID";

shared_ptr<NonVantisController> Controller(const char* key, std::uint32_t handle = 0x10)
{
    return shared_ptr<NonVantisController>(new NonVantisController(handle, key));
}

shared_ptr<NonVantisPhysicalDrive> Drive(const char* wwid, std::uint32_t handle = 0x20)
{
    shared_ptr<NonVantisPhysicalDrive> drive(new NonVantisPhysicalDrive(handle));
    if (wwid != nullptr) {
        drive->setWWID(wwid);
    }
    return drive;
}

std::size_t ChildCount(Core::Device& parent)
{
    std::size_t count = 0;
    for (auto child = parent.BeginChild(); child != parent.EndChild(); ++child) {
        ++count;
    }
    return count;
}

struct KeyCase {
    std::uint8_t bus;
    std::uint8_t device;
    std::uint8_t function;
    std::uint32_t handle;
    const char* key;
};

TEST(NonVantisController, KeyIsThePciLocationElseTheHandle)
{
    const KeyCase cases[] = {
        {0x0A, 0x00, 0x01, 0x1, "0A0001"},
        {0x81, 0x1F, 0x07, 0x1, "811F07"},
        {0x00, 0x00, 0x01, 0x1, "000001"},
        {0x00, 0x00, 0x00, 0xABCD, "0000ABCD"},
        {0x00, 0x00, 0x00, 0xDEADBEEF, "DEADBEEF"},
    };
    for (const KeyCase& c : cases) {
        const Common::string key = NonVantisController::makeKey(c.bus, c.device, c.function, c.handle);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(Controller(key.c_str())->GetUniqueID(), Common::string("NONVTC:") + c.key);
    }
}

TEST(NonVantisController, PublishesItsTypeOnly)
{
    auto controller = Controller("0A0001");

    EXPECT_EQ(controller->GetValueFor(TYPE), Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER);
    EXPECT_EQ(controller->getKey(), "0A0001");
}

TEST(NonVantisController, KeysCompareAsText)
{
    EXPECT_TRUE(Controller("0A0001")->IsSameDevice(Controller("0A0001", 0x99).get()));
    EXPECT_FALSE(Controller("0A0001")->IsSameDevice(Controller("0a0001").get()));
    EXPECT_FALSE(Controller("0A0001")->IsSameDevice(Drive("0A0001").get()));
}

TEST(NonVantisController, RediscoveryReplacesTheAttributesAndKeepsTheChildren)
{
    auto root = (new Schema::ModRoot)->GetSharedPtr();
    auto kept = Controller("0A0001");
    kept->PublishAttribute(Core::Attribute(Storage::NonVantisController::ATTR_NAME_CONTROLLER_DEVICE_NAME, "sas0"));
    kept->PublishAttribute(Core::Attribute(Storage::NonVantisController::ATTR_NAME_CONTROLLER_DESCRIPTION, "old"));
    root->PublishDevice(kept);
    kept->PublishDevice(Drive("W1"));

    auto twin = Controller("0A0001", 0x99);
    twin->PublishAttribute(Core::Attribute(Storage::NonVantisController::ATTR_NAME_CONTROLLER_DESCRIPTION, "new"));
    root->PublishDevice(twin);

    EXPECT_EQ(ChildCount(*root), 1U);
    EXPECT_FALSE(kept->HasAttribute(Storage::NonVantisController::ATTR_NAME_CONTROLLER_DEVICE_NAME));
    EXPECT_EQ(kept->GetValueFor(Storage::NonVantisController::ATTR_NAME_CONTROLLER_DESCRIPTION), "new");
    EXPECT_EQ(kept->GetValueFor(TYPE), Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER);
    EXPECT_EQ(kept->GetUniqueID(), "NONVTC:0A0001");
    EXPECT_EQ(ChildCount(*kept), 1U);
}

TEST(NonVantisController, ACloneKeepsKeyAndHandles)
{
    auto copy = Controller("811F07", 0x31)->Clone();
    auto& controller = dynamic_cast<NonVantisController&>(*copy);

    EXPECT_EQ(controller.getKey(), "811F07");
    EXPECT_EQ(static_cast<ConcreteSCSIDevice&>(controller).getHandle(), 0x31U);
    EXPECT_EQ(static_cast<ConcreteIMDevice&>(controller).getHandle(), 0x31U);
}

struct DriveIDCase {
    const char* wwid;
    std::uint32_t handle;
    const char* id;
};

TEST(NonVantisPhysicalDrive, UniqueIDIsTheIdentifierElseTheHandle)
{
    const DriveIDCase cases[] = {
        {"5000C500A1B2C3D4", 0x20, "NONVTPD:5000C500A1B2C3D4"},
        {"naa.600508b1001c", 0x20, "NONVTPD:naa.600508b1001c"},
        {nullptr, 0x20, "NONVTPD:HANDLE:00000020"},
        {"", 0xABCD, "NONVTPD:HANDLE:0000ABCD"},
    };
    for (const DriveIDCase& c : cases) {
        EXPECT_EQ(Drive(c.wwid, c.handle)->GetUniqueID(), c.id);
    }
}

TEST(NonVantisPhysicalDrive, UniqueIDHasNoParentPart)
{
    auto controller = Controller("0A0001");
    auto drive = Drive("W");
    controller->PublishDevice(drive);

    EXPECT_EQ(drive->GetUniqueID(), "NONVTPD:W");
}

TEST(NonVantisPhysicalDrive, IdentifierStartsEmptyAndIsNotPublished)
{
    auto drive = Drive(nullptr);
    EXPECT_TRUE(drive->getWWID().empty());

    drive->setWWID("W");

    EXPECT_EQ(drive->getWWID(), "W");
    EXPECT_EQ(drive->GetValueFor(TYPE), Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE);
    EXPECT_FALSE(drive->HasAttribute(WWID));
}

struct DriveMatchCase {
    const char* name;
    const char* wwid;
    std::uint32_t handle;
    const char* otherWwid;
    std::uint32_t otherHandle;
    bool same;
};

const DriveMatchCase DRIVE_MATCHES[] = {
    {"SameIdentifierOtherHandle", "W1", 0x20, "W1", 0x21, true},
    {"OtherIdentifier", "W1", 0x20, "W2", 0x20, false},
    {"IdentifiersCompareAsText", "abc", 0x20, "ABC", 0x20, false},
    // Drives without identifier are told apart by their handles, never merged blindly.
    {"NoIdentifiersOtherHandles", "", 0x20, "", 0x21, false},
    {"NoIdentifiersSameHandle", "", 0x20, "", 0x20, true},
    {"OneWithoutIdentifier", "W1", 0x20, "", 0x20, false},
};

TEST(NonVantisPhysicalDrive, SameDeviceRules)
{
    for (const DriveMatchCase& match : DRIVE_MATCHES) {
        SCOPED_TRACE(match.name);
        auto drive = Drive(match.wwid, match.handle);
        auto other = Drive(match.otherWwid, match.otherHandle);
        EXPECT_EQ(drive->IsSameDevice(other.get()), match.same);
        EXPECT_EQ(other->IsSameDevice(drive.get()), match.same);
    }
}

TEST(NonVantisPhysicalDrive, TwoDrivesWithoutIdentifierStayTwoChildren)
{
    auto controller = Controller("0A0001");
    controller->PublishDevice(Drive("", 0x20));
    controller->PublishDevice(Drive("", 0x21));

    EXPECT_EQ(ChildCount(*controller), 2U);
}

TEST(NonVantisPhysicalDrive, RediscoveryReplacesAttributesAndPrivateAttributes)
{
    auto controller = Controller("0A0001");
    auto kept = Drive("W1", 0x20);
    kept->PublishAttribute(Core::Attribute(SERIAL, "S-OLD"));
    kept->PublishAttribute(Core::Attribute(REVISION, "1.0"));
    kept->PublishPrivateAttribute(Core::PrivateAttribute("PRIVATE_OLD", Common::Any(Common::string("x"))));
    controller->PublishDevice(kept);

    auto twin = Drive("W1", 0x21);
    twin->PublishAttribute(Core::Attribute(SERIAL, "S-NEW"));
    twin->PublishPrivateAttribute(Core::PrivateAttribute("PRIVATE_NEW", Common::Any(Common::string("y"))));
    controller->PublishDevice(twin);

    EXPECT_EQ(ChildCount(*controller), 1U);
    EXPECT_EQ(kept->GetValueFor(SERIAL), "S-NEW");
    EXPECT_FALSE(kept->HasAttribute(REVISION));
    EXPECT_FALSE(kept->HasPrivateAttribute("PRIVATE_OLD"));
    EXPECT_TRUE(kept->HasPrivateAttribute("PRIVATE_NEW"));
    EXPECT_EQ(kept->getWWID(), "W1");
    EXPECT_EQ(static_cast<ConcreteSCSIDevice&>(*kept).getHandle(), 0x20U);
}

TEST(NonVantisPhysicalDrive, ACloneKeepsIdentifierAndHandles)
{
    auto copy = Drive("W9", 0x55)->Clone();
    auto& drive = dynamic_cast<NonVantisPhysicalDrive&>(*copy);

    EXPECT_EQ(drive.getWWID(), "W9");
    EXPECT_EQ(static_cast<ConcreteSCSIDevice&>(drive).getHandle(), 0x55U);
    EXPECT_EQ(static_cast<ConcreteIMDevice&>(drive).getHandle(), 0x55U);
}

}  // namespace
