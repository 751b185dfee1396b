// What the frame gives each of these device classes: its type value, its copies, its
// visitor dispatch and its refusal of devices of other classes.
#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/FailedArrayController.h"
#include "schema/Initiator.h"
#include "schema/PairedController.h"
#include "schema/RemoteVolume.h"
#include "schema/StorageEnclosure.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace Storage = Interface::StorageMod;
using Common::shared_ptr;

constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;
constexpr const char* STATUS = Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS;
constexpr const char* NOT_REACHABLE = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE;
constexpr const char* SUCCESS = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;

// How each class is built and which type value it carries.
struct FailedControllerKind {
    using Class = Schema::FailedArrayController;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class("7")); }
    static constexpr const char* type = Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;
};

struct InitiatorKind {
    using Class = Schema::Initiator;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class("50:01:43:80")); }
    static constexpr const char* type = Storage::Initiator::ATTR_VALUE_TYPE_INITIATOR;
};

struct PairedControllerKind {
    using Class = Schema::PairedController;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class); }
    static constexpr const char* type = Storage::PairedController::ATTR_VALUE_TYPE_PAIRED_CONTROLLER;
};

struct RemoteVolumeKind {
    using Class = Schema::RemoteVolume;
    static shared_ptr<Class> Make()
    {
        shared_ptr<Class> volume(new Class);
        volume->PublishAttribute(Core::Attribute(Storage::RemoteVolume::ATTR_NAME_VOLUME_DISK_ID, "sdb"));
        return volume;
    }
    static constexpr const char* type = Storage::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME;
};

struct StorageEnclosureKind {
    using Class = Schema::StorageEnclosure;
    static shared_ptr<Class> Make()
    {
        const std::uint8_t target = 0x25;
        shared_ptr<Class> enclosure(new Class(2, "SN1", "KEY1", &target));
        enclosure->addDriveCageAddress(Class::DriveCageAddress(1, 0));
        return enclosure;
    }
    static constexpr const char* type = Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
};

template <class Kind>
class SchemaClassFrame : public testing::Test {
protected:
    using Class = typename Kind::Class;
    using OwnVisit = SchemaTest::VisitingOperation<Class, "OPERATION_TEST_VISIT">;
    using ForeignVisit = SchemaTest::VisitingOperation<SchemaTest::PlainLeaf, "OPERATION_TEST_VISIT">;
};

using Kinds = testing::Types<FailedControllerKind, InitiatorKind, PairedControllerKind, RemoteVolumeKind,
                             StorageEnclosureKind>;
TYPED_TEST_SUITE(SchemaClassFrame, Kinds);

TYPED_TEST(SchemaClassFrame, PublishesItsTypeValue)
{
    EXPECT_EQ(TypeParam::Make()->GetValueFor(TYPE), TypeParam::type);
}

TYPED_TEST(SchemaClassFrame, CloneIsADetachedTwinWithTheSameAttributes)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    auto device = SchemaTest::Attach(tree.bottom(), TypeParam::Make());

    shared_ptr<Core::Device> copy = device->Clone();

    ASSERT_NE(dynamic_cast<typename TypeParam::Class*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), device.get());
    EXPECT_FALSE(copy->HasParent());
    EXPECT_TRUE(device->IsSameDevice(copy.get()));
    EXPECT_TRUE(copy->IsSameDevice(device.get()));
    EXPECT_EQ(copy->GetValueFor(TYPE), TypeParam::type);
}

TYPED_TEST(SchemaClassFrame, AcceptReachesOnlyVisitorsOfItsOwnClass)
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

TYPED_TEST(SchemaClassFrame, IsNeverTheSameAsNothingOrAnotherClass)
{
    auto device = TypeParam::Make();
    auto other = SchemaTest::Make<SchemaTest::PlainLeaf>("KEY1");

    EXPECT_FALSE(device->IsSameDevice(nullptr));
    EXPECT_FALSE(device->IsSameDevice(other.get()));
}

}  // namespace
