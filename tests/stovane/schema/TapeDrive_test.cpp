#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/TapeDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Names = Interface::StorageMod::TapeDrive;
namespace ResultNames = Interface::MAVEMod::OperationReturn;

using Schema::TapeDrive;
using TapePtr = Common::shared_ptr<TapeDrive>;

TapePtr makeTape(std::uint16_t number, IMHandle handle = 0x31)
{
    return TapePtr(new TapeDrive(handle, number));
}

TEST(TapeDriveTest, PublishesTypeAndDeviceNumber)
{
    const struct {
        std::uint16_t number;
        const char* text;
    } cases[] = {{0, "0"}, {65535, "65535"}};
    for (const auto& c : cases) {
        TapePtr tape = makeTape(c.number);
        EXPECT_EQ(std::string(tape->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE).c_str()),
                  Names::ATTR_VALUE_TYPE_TAPE_DRIVE);
        EXPECT_EQ(std::string(tape->GetValueFor(Names::ATTR_NAME_DEVICE_NUMBER).c_str()), c.text);
        EXPECT_EQ(tape->getDeviceNumber(), c.number);
    }
}

TEST(TapeDriveTest, SameDeviceByNumberAmongTapeDrivesOnly)
{
    TapePtr tape = makeTape(3);
    // Another class carrying the same type and number attributes.
    auto other = SchemaTest::Make<SchemaTest::PlainLeaf>("3");
    other->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_TAPE_DRIVE));
    other->PublishAttribute(Core::Attribute(Names::ATTR_NAME_DEVICE_NUMBER, "3"));

    EXPECT_TRUE(tape->IsSameDevice(makeTape(3, 0x99).get()));
    EXPECT_FALSE(tape->IsSameDevice(makeTape(4).get()));
    EXPECT_FALSE(tape->IsSameDevice(other.get()));
    EXPECT_FALSE(tape->IsSameDevice(nullptr));
}

TEST(TapeDriveTest, UniqueIdIsOwnerThenNumber)
{
    for (const OwnerTest::OwnerPlacement& place : OwnerTest::OWNER_PLACEMENTS) {
        OwnerTest::Tree tree = place.tree();
        auto tape = tree.attach(makeTape(65535));
        EXPECT_EQ(std::string(tape->GetUniqueID().c_str()), std::string(place.ownerId) + ",TD:65535") << place.name;
    }
    EXPECT_EQ(std::string(makeTape(2)->GetUniqueID().c_str()), ",TD:2");
}

TEST(TapeDriveTest, CloneKeepsAttributesNumberAndHandleWithoutParent)
{
    OwnerTest::Tree tree({{OwnerTest::ARRAY_CONTROLLER, "AC:1"}});
    auto placed = tree.attach(makeTape(9, 0x66));
    Common::shared_ptr<Core::Device> copy = placed->Clone();
    auto* clone = dynamic_cast<TapeDrive*>(copy.get());

    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getDeviceNumber(), 9);
    EXPECT_EQ(clone->getHandle(), 0x66u);
    EXPECT_FALSE(clone->HasParent());
    EXPECT_EQ(std::string(clone->GetValueFor(Names::ATTR_NAME_DEVICE_NUMBER).c_str()), "9");
    EXPECT_EQ(copy.use_count(), 1u);
}

using TapeVisit = SchemaTest::VisitingOperation<TapeDrive, "VisitTapeDrive">;
using OtherVisit = SchemaTest::VisitingOperation<SchemaTest::Plain, "VisitPlain">;

TEST(TapeDriveTest, AcceptsOnlyTapeDriveVisitors)
{
    TapePtr tape = makeTape(1);
    TapeVisit visit;
    OtherVisit other;
    tape->Accept(&visit);
    EXPECT_EQ(visit.visits, 1);
    EXPECT_EQ(std::string(tape->Accept(&other).GetValueFor(ResultNames::ATTR_NAME_STATUS).c_str()),
              ResultNames::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_EQ(std::string(tape->Accept(nullptr).GetValueFor(ResultNames::ATTR_NAME_STATUS).c_str()),
              ResultNames::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
}

TEST(TapeDriveTest, ControllerCommandsWithoutParentAreNotSent)
{
    TapePtr tape = makeTape(1);
    TolkRequest request{};
    EXPECT_FALSE(static_cast<TOLKDevice&>(*tape).sendRequest(request));
}

}  // namespace
