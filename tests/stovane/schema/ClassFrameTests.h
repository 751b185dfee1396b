#pragma once

// What the frame gives every device class, as one typed suite that each class group
// instantiates with its own kinds: its type value, its copies, its visitor dispatch and its
// refusal of devices of other classes. A kind names the class (Class), builds one (Make) and
// gives the type value it publishes (type).
#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"

#include <gtest/gtest.h>

namespace {

inline constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;
inline constexpr const char* STATUS = Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS;
inline constexpr const char* NOT_REACHABLE = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE;
inline constexpr const char* SUCCESS = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;

template <class Kind>
class ClassFrame : public testing::Test {
protected:
    using Class = typename Kind::Class;
    using OwnVisit = SchemaTest::VisitingOperation<Class, "OPERATION_TEST_VISIT">;
    using ForeignVisit = SchemaTest::VisitingOperation<SchemaTest::PlainLeaf, "OPERATION_TEST_VISIT">;
};

TYPED_TEST_SUITE_P(ClassFrame);

TYPED_TEST_P(ClassFrame, PublishesItsTypeValue)
{
    EXPECT_EQ(TypeParam::Make()->GetValueFor(TYPE), TypeParam::type);
}

TYPED_TEST_P(ClassFrame, CloneIsADetachedTwinWithTheSameAttributes)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    auto device = SchemaTest::Attach(tree.bottom(), TypeParam::Make());

    Common::shared_ptr<Core::Device> copy = device->Clone();

    ASSERT_NE(dynamic_cast<typename TypeParam::Class*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), device.get());
    EXPECT_FALSE(copy->HasParent());
    EXPECT_TRUE(device->IsSameDevice(copy.get()));
    EXPECT_TRUE(copy->IsSameDevice(device.get()));
    EXPECT_EQ(copy->GetValueFor(TYPE), TypeParam::type);
}

TYPED_TEST_P(ClassFrame, AcceptReachesOnlyVisitorsOfItsOwnClass)
{
    auto device = TypeParam::Make();
    typename TestFixture::OwnVisit own;
    typename TestFixture::ForeignVisit foreign;

    EXPECT_EQ(own.Visit(device.get()).GetValueFor(STATUS), SUCCESS);
    EXPECT_EQ(own.visits, 1);
    EXPECT_EQ(foreign.Visit(device.get()).GetValueFor(STATUS), NOT_REACHABLE);
    EXPECT_EQ(foreign.visits, 0);
    EXPECT_EQ(device->Accept(nullptr).GetValueFor(STATUS), NOT_REACHABLE);
}

TYPED_TEST_P(ClassFrame, IsNeverTheSameAsNothingOrAnotherClass)
{
    auto device = TypeParam::Make();
    auto other = SchemaTest::Make<SchemaTest::PlainLeaf>("KEY1");

    EXPECT_FALSE(device->IsSameDevice(nullptr));
    EXPECT_FALSE(device->IsSameDevice(other.get()));
}

REGISTER_TYPED_TEST_SUITE_P(ClassFrame, PublishesItsTypeValue, CloneIsADetachedTwinWithTheSameAttributes,
                            AcceptReachesOnlyVisitorsOfItsOwnClass, IsNeverTheSameAsNothingOrAnotherClass);

} // namespace
