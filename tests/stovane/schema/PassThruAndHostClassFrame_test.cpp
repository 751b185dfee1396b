// What the frame gives the device classes with device-access mixins of their own: their type
// value, their copies, their visitor dispatch and their refusal of devices of other classes;
// and, for those behind a controller, controller commands forwarded to the parent.
#include "ClassFrameTests.h"
#include "OwnerTestDevices.h"
#include "PassThruTestAddress.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/ModRoot.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "schema/SEP.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace Storage = Interface::StorageMod;
using Common::shared_ptr;


const PassThruTest::Address ADDRESS(0x11223344, PassThruTest::LunEndingWith(0x05, 0x41, 0x02));

struct ExpanderKind {
    using Class = Schema::Expander;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class(ADDRESS.get())); }
    static constexpr const char* type = Storage::Expander::ATTR_VALUE_TYPE_EXPANDER;
};

struct ExternalControllerKind {
    using Class = Schema::ExternalArrayController;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class(ADDRESS.get())); }
    static constexpr const char* type = Storage::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER;
};

struct NumberedSEPKind {
    using Class = Schema::SEP;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class(std::uint16_t{7})); }
    static constexpr const char* type = Storage::SEP::ATTR_VALUE_TYPE_SEP;
};

struct AddressedSEPKind {
    using Class = Schema::SEP;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class(ADDRESS.get())); }
    static constexpr const char* type = Storage::SEP::ATTR_VALUE_TYPE_SEP;
};

struct HostBusAdapterKind {
    using Class = Schema::HostBusAdapter;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class(0x1234)); }
    static constexpr const char* type = Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
};

struct NonVantisControllerKind {
    using Class = Schema::NonVantisController;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class(0x1234, "0A0001")); }
    static constexpr const char* type = Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER;
};

struct NonVantisDriveKind {
    using Class = Schema::NonVantisPhysicalDrive;
    static shared_ptr<Class> Make()
    {
        shared_ptr<Class> drive(new Class(0x1234));
        drive->setWWID("5000C500A1B2C3D4");
        return drive;
    }
    static constexpr const char* type = Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE;
};

using Kinds = testing::Types<ExpanderKind, ExternalControllerKind, NumberedSEPKind, AddressedSEPKind,
                             HostBusAdapterKind, NonVantisControllerKind, NonVantisDriveKind>;
INSTANTIATE_TYPED_TEST_SUITE_P(MixinClasses, ClassFrame, Kinds);

template <class Kind>
class ForwardsControllerCommands : public testing::Test {};

using ForwardingKinds = testing::Types<ExpanderKind, ExternalControllerKind, NumberedSEPKind, AddressedSEPKind>;
TYPED_TEST_SUITE(ForwardsControllerCommands, ForwardingKinds);

TYPED_TEST(ForwardsControllerCommands, ToTheControllerAbove)
{
    auto root = (new Schema::ModRoot)->GetSharedPtr();
    auto controller = SchemaTest::Attach(*root, SchemaTest::Make<SchemaTest::Controller>("AC"));
    auto enclosure = SchemaTest::Attach(*controller, SchemaTest::Make<SchemaTest::Forwarder>("SE"));
    auto device = SchemaTest::Attach(*enclosure, TypeParam::Make());
    SchemaTest::TolkChannel(*controller).physicalDriveLimit = 512;
    TolkRequest request;
    request.opcode = 0x15;

    TOLKDevice& channel = *device;
    EXPECT_EQ(channel.getMaxPhysicalDrives(), 512);
    EXPECT_TRUE(channel.sendRequest(request));
    ASSERT_EQ(SchemaTest::TolkChannel(*controller).sent.size(), 1U);
    EXPECT_EQ(SchemaTest::TolkChannel(*controller).sent[0].request.opcode, 0x15);
}

TYPED_TEST(ForwardsControllerCommands, NowhereWithoutAParent)
{
    TolkRequest request;
    auto device = TypeParam::Make();
    TOLKDevice& channel = *device;

    EXPECT_FALSE(channel.sendRequest(request));
    EXPECT_EQ(channel.getMaxPhysicalDrives(), 0);
}

}  // namespace
