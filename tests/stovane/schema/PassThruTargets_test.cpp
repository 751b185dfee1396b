// The devices reached through an array controller's pass-through: expanders, external array
// controllers and enclosure processors. Their identity is their 8-byte LUN address, from
// which their numbers derive.
#include "OwnerTestDevices.h"
#include "PassThruTestAddress.h"
#include "SchemaTestDevices.h"
#include "common/PrintfText.h"
#include "interface/StorageModNames.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/PassThruAddress.h"
#include "schema/SEP.h"
#include "tests/stovane/transport/RecordingRouter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace Storage = Interface::StorageMod;
using Common::shared_ptr;
using PassThruTest::Address;
using PassThruTest::LunAddress;
using PassThruTest::LunEndingWith;

constexpr std::uint32_t HANDLE = 0x11223344;

template <class X>
shared_ptr<X> MakeAt(const Address& address)
{
    return shared_ptr<X>(new X(address.get()));
}

shared_ptr<Schema::SEP> NumberedSEP(std::uint16_t number)
{
    return shared_ptr<Schema::SEP>(new Schema::SEP(number));
}

TEST(PassThruAddress, ReadsTheTargetBytesInMemoryOrder)
{
    const Address address(HANDLE, LunAddress{1, 2, 3, 4, 5, 6, 7, 8});

    EXPECT_TRUE(Schema::PassThru::isReachable(address.get()));
    for (std::uint8_t index = 0; index < 8; ++index) {
        EXPECT_EQ(Schema::PassThru::addressByte(address.get(), 4 + index), index + 1);
    }
    EXPECT_FALSE(Schema::PassThru::isReachable(Address(0, LunAddress{1}).get()));
}

// The device number of the last two LUN address bytes; the same rule for expanders and
// addressed enclosure processors.
struct DeviceNumberCase {
    std::uint8_t byte6;
    std::uint8_t byte7;
    std::uint16_t number;
};

void PrintTo(const DeviceNumberCase& c, std::ostream* out) { *out << "bytes " << unsigned(c.byte6) << " and " << unsigned(c.byte7); }

class DeviceNumberFromAddress : public testing::TestWithParam<DeviceNumberCase> {};

TEST_P(DeviceNumberFromAddress, ExpanderAndProcessorAgree)
{
    const Address address(HANDLE, LunEndingWith(GetParam().byte6, GetParam().byte7));
    const Common::string text = Common::printfText("%u", unsigned{GetParam().number});

    auto expander = MakeAt<Schema::Expander>(address);
    auto processor = MakeAt<Schema::SEP>(address);

    EXPECT_EQ(expander->getDeviceNumber(), GetParam().number);
    EXPECT_EQ(expander->GetValueFor(Storage::Expander::ATTR_NAME_DEVICE_NUMBER), text);
    EXPECT_EQ(processor->getDeviceNumber(), GetParam().number);
    EXPECT_EQ(processor->GetValueFor(Storage::SEP::ATTR_NAME_DEVICE_NUMBER), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceNumberFromAddress,
                         testing::Values(DeviceNumberCase{0x05, 0x41, 5},
                                         DeviceNumberCase{0x00, 0x42, 256},
                                         // The two high bits of byte 7 never count.
                                         DeviceNumberCase{0x05, 0xC1, 5},
                                         // Below 256 the number wraps around.
                                         DeviceNumberCase{0x10, 0x00, 65296},
                                         DeviceNumberCase{0x05, 0x40, 65285},
                                         DeviceNumberCase{0xFF, 0x7F, 16127}));

TEST(ExternalArrayController, PortIsTheFirstLunAddressByte)
{
    auto controller = MakeAt<Schema::ExternalArrayController>(Address(HANDLE, LunEndingWith(9, 9, 0x02)));

    EXPECT_EQ(controller->getPort(), 2);
    EXPECT_EQ(controller->GetValueFor(Storage::ExternalArrayController::ATTR_NAME_DEVICE_NUMBER), "2");
}

// Two devices of one class built from addresses, and whether they are the same device.
struct AddressMatchCase {
    const char* name;
    std::uint32_t handle;
    LunAddress lun;
    std::uint32_t otherHandle;
    LunAddress otherLun;
    bool same;
};

const LunAddress LUN = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x41};

const AddressMatchCase ADDRESS_MATCHES[] = {
    {"EqualLunAddresses", HANDLE, LUN, HANDLE, LUN, true},
    {"OtherHandleSameLun", HANDLE, LUN, 0x99, LUN, true},
    {"SameNumbersOtherLun", HANDLE, LUN, HANDLE, {0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05, 0x41}, false},
    {"DifferAfterFirstByte", HANDLE, LUN, HANDLE, {0x02, 0x00, 0x00, 0x00, 0x00, 0x07, 0x05, 0x41}, false},
    {"OtherDeviceNumber", HANDLE, LUN, HANDLE, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x41}, false},
};

template <class X>
class AddressIdentity : public testing::Test {};

using AddressedClasses = testing::Types<Schema::Expander, Schema::ExternalArrayController, Schema::SEP>;
TYPED_TEST_SUITE(AddressIdentity, AddressedClasses);

TYPED_TEST(AddressIdentity, SameDeviceExactlyWhenTheLunAddressesAreEqual)
{
    for (const AddressMatchCase& match : ADDRESS_MATCHES) {
        SCOPED_TRACE(match.name);
        auto device = MakeAt<TypeParam>(Address(match.handle, match.lun));
        auto other = MakeAt<TypeParam>(Address(match.otherHandle, match.otherLun));

        EXPECT_EQ(device->IsSameDevice(other.get()), match.same);
        EXPECT_EQ(other->IsSameDevice(device.get()), match.same);
    }
}

TYPED_TEST(AddressIdentity, MergesARediscoveredTwinIntoTheKeptDevice)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    auto kept = tree.attach(MakeAt<TypeParam>(Address(HANDLE, LUN)));
    auto twin = MakeAt<TypeParam>(Address(0x55, LUN));
    twin->PublishAttribute(Core::Attribute("ATTR_NAME_TEST", "new"));

    EXPECT_EQ(tree.attach(twin), kept);
    EXPECT_EQ(kept->GetValueFor("ATTR_NAME_TEST"), "new");
    EXPECT_NE(tree.attach(MakeAt<TypeParam>(Address(HANDLE, LunEndingWith(6, 0x41)))), kept);
}

// The unique ID: the owning controller of the parent, the class's tag and its number.
struct UniqueIDCase {
    const char* name;
    std::initializer_list<OwnerTest::Tree::Level> levels;
    const char* expander;
    const char* external;
    const char* processor;
};

const UniqueIDCase UNIQUE_IDS[] = {
    {"BelowTheController", {{OwnerTest::ARRAY_CONTROLLER, "AC:1"}}, "AC:1,E:5", "AC:1,EAC:2", "AC:1,S:5"},
    // An enclosure between is not part of the ID.
    {"BelowAnEnclosure",
     {{OwnerTest::ARRAY_CONTROLLER, "AC:1"}, {OwnerTest::ENCLOSURE, "AC:1,SE:K"}},
     "AC:1,E:5",
     "AC:1,EAC:2",
     "AC:1,S:5"},
    // A storage system is preferred to the array controller below it.
    {"BelowAStorageSystem",
     {{OwnerTest::STORAGE_SYSTEM, "SS:9"}, {OwnerTest::ARRAY_CONTROLLER, "AC:1"}},
     "SS:9,E:5",
     "SS:9,EAC:2",
     "SS:9,S:5"},
    // Without an owner the own part stands alone.
    {"WithoutAnOwner", {{OwnerTest::ENCLOSURE, "SE:K"}}, ",E:5", ",EAC:2", ",S:5"},
};

TEST(PassThruTargetUniqueID, IsTheOwnersIDTheTagAndTheNumber)
{
    const Address address(HANDLE, LUN);
    for (const UniqueIDCase& expected : UNIQUE_IDS) {
        SCOPED_TRACE(expected.name);
        OwnerTest::Tree tree(expected.levels);
        EXPECT_EQ(tree.attach(MakeAt<Schema::Expander>(address))->GetUniqueID(), expected.expander);
        EXPECT_EQ(tree.attach(MakeAt<Schema::ExternalArrayController>(address))->GetUniqueID(), expected.external);
        EXPECT_EQ(tree.attach(MakeAt<Schema::SEP>(address))->GetUniqueID(), expected.processor);
    }
}

TEST(PassThruTargetUniqueID, ADetachedDeviceHasItsOwnPartOnly)
{
    EXPECT_EQ(MakeAt<Schema::Expander>(Address(HANDLE, LUN))->GetUniqueID(), ",E:5");
    EXPECT_EQ(NumberedSEP(7)->GetUniqueID(), ",S:7");
}

TEST(PassThruTargetClone, KeepsTheAddress)
{
    const Address address(HANDLE, LUN);
    auto expander = MakeAt<Schema::Expander>(address);
    auto processor = NumberedSEP(12);

    auto expanderCopy = expander->Clone();
    auto processorCopy = processor->Clone();

    EXPECT_EQ(dynamic_cast<Schema::Expander&>(*expanderCopy).getDeviceNumber(), 5);
    EXPECT_TRUE(expanderCopy->IsSameDevice(MakeAt<Schema::Expander>(address).get()));
    EXPECT_EQ(dynamic_cast<Schema::SEP&>(*processorCopy).getDeviceNumber(), 12);
    EXPECT_TRUE(processorCopy->IsSameDevice(NumberedSEP(12).get()));
}

TEST(SEP, KnownByNumberPublishesTheNumber)
{
    auto processor = NumberedSEP(7);

    EXPECT_EQ(processor->getDeviceNumber(), 7);
    EXPECT_EQ(processor->GetValueFor(Storage::SEP::ATTR_NAME_DEVICE_NUMBER), "7");
}

TEST(SEP, AnAddressWithoutHandleHasNoDeviceNumber)
{
    auto processor = MakeAt<Schema::SEP>(Address(0, LUN));

    EXPECT_EQ(processor->getDeviceNumber(), Schema::SEP::NO_DEVICE_NUMBER);
    EXPECT_EQ(processor->GetValueFor(Storage::SEP::ATTR_NAME_DEVICE_NUMBER), "65535");
}

TEST(SEP, SameDeviceTestAsksByTheAskersKind)
{
    auto byNumber = NumberedSEP(5);
    auto byAddress = MakeAt<Schema::SEP>(Address(HANDLE, LunEndingWith(0x05, 0x41)));
    auto otherAddress = MakeAt<Schema::SEP>(Address(HANDLE, LunEndingWith(0x05, 0x41, 0x01)));

    // A processor known by number compares device numbers, one known by address compares
    // addresses.
    EXPECT_TRUE(byNumber->IsSameDevice(byAddress.get()));
    EXPECT_FALSE(byAddress->IsSameDevice(byNumber.get()));
    EXPECT_TRUE(byNumber->IsSameDevice(otherAddress.get()));
    EXPECT_FALSE(byAddress->IsSameDevice(otherAddress.get()));
    EXPECT_FALSE(byNumber->IsSameDevice(NumberedSEP(6).get()));
}

constexpr std::uint32_t PASS_THROUGH_CONTROL = 0x8005;

// One inquiry through the device's SCSI channel; the outcome of the send.
bool SendInquiry(SCSIDevice& device)
{
    static const std::uint8_t cdb[6] = {0x12, 0, 0, 0, 0x24, 0};
    ScsiRequest request;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    return device.sendRequest(request);
}

template <class X>
class PassThruRouting : public testing::Test {};

TYPED_TEST_SUITE(PassThruRouting, AddressedClasses);

TYPED_TEST(PassThruRouting, SCSICommandsGoThroughTheControllerToTheLunAddress)
{
    TestSupport::RecordingRouter router;
    auto device = MakeAt<TypeParam>(Address(HANDLE, LUN));

    EXPECT_TRUE(SendInquiry(*device));

    const TestSupport::RoutedCall& call = router.control();
    EXPECT_EQ(call.handle, HANDLE);
    EXPECT_EQ(call.code, PASS_THROUGH_CONTROL);
    ASSERT_GE(call.bytes.size(), LUN.size());
    EXPECT_EQ(std::vector<std::uint8_t>(call.bytes.begin(), call.bytes.begin() + LUN.size()),
              std::vector<std::uint8_t>(LUN.begin(), LUN.end()));
}

TEST(SEP, AProcessorKnownByNumberSendsNoSCSICommand)
{
    TestSupport::RecordingRouter router;
    auto processor = NumberedSEP(5);

    EXPECT_FALSE(SendInquiry(*processor));
    EXPECT_TRUE(router.calls.empty());
}

TEST(SEP, DecodesTheProcessorType)
{
    struct Case {
        std::uint8_t code;
        const char* value;
    };
    const Case cases[] = {
        {0, Storage::SEP::ATTR_VALUE_SEP_TYPE_SIMPLE},
        {1, Storage::SEP::ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO},
        {2, Storage::SEP::ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP},
        {3, Storage::SEP::ATTR_VALUE_SEP_TYPE_SSP},
        {4, Storage::SEP::ATTR_VALUE_SEP_TYPE_DIRECT_I2C},
        {5, Storage::SEP::ATTR_VALUE_SEP_TYPE_SIMPLE},
        {255, Storage::SEP::ATTR_VALUE_SEP_TYPE_SIMPLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Schema::SEP::decodeSepType(&c.code), c.value) << unsigned{c.code};
    }
    EXPECT_EQ(Schema::SEP::decodeSepType(nullptr), Storage::SEP::ATTR_VALUE_SEP_TYPE_SIMPLE);
}

// Whether a processor with the given product id and firmware revision (null: not
// published) offers zoning and configuration mode.
struct SupportCase {
    const char* productId;
    const char* revision;
    bool zoning;
    bool configurationMode;
};

const SupportCase SUPPORT[] = {
    {"VANTIS SAS ENC A", "3.1", true, false},
    {"VANTIS SAS ENC B", "3.10", true, false},
    {"VANTIS SAS ENC C", "4.02", true, false},
    {"VANTIS SAS ENC A", "3.09", false, false},
    {"VANTIS SAS ENC A", "3.0", false, false},
    // The identifiers compare exactly: one space more, or another case, is another product.
    {"VANTIS SAS ENC A ", "3.1", false, false},
    {"vantis sas enc a", "3.1", false, false},
    {"VANTIS JBOD 12G ", "2.0", false, true},
    {"VANTIS JBOD 24G ", "2.5abc", false, true},
    {"VANTIS JBOD 24G ", "1.99", false, false},
    // A revision that is no number converts to 0.
    {"VANTIS JBOD 12G ", "x2.0", false, false},
    {"VANTIS SAS ENC A", "", false, false},
    {"VANTIS SAS ENC A", nullptr, false, false},
    {nullptr, "3.1", false, false},
    {"OTHER ENCLOSURE ", "9.9", false, false},
};

TEST(SEP, OffersZoningAndConfigurationModeOnlyToListedProductsWithNewEnoughFirmware)
{
    for (const SupportCase& support : SUPPORT) {
        SCOPED_TRACE(testing::Message() << (support.productId ? support.productId : "(none)") << " / "
                                        << (support.revision ? support.revision : "(none)"));
        auto processor = NumberedSEP(1);
        if (support.productId != nullptr) {
            processor->PublishAttribute(Core::Attribute(Storage::SEP::ATTR_NAME_PRODUCT_ID, support.productId));
        }
        if (support.revision != nullptr) {
            processor->PublishAttribute(Core::Attribute(Storage::SEP::ATTR_NAME_FIRMWARE_REVISION, support.revision));
        }

        EXPECT_EQ(processor->isZoningSupported(), support.zoning);
        EXPECT_EQ(processor->isConfigurationModeSupported(), support.configurationMode);
    }
}

}  // namespace
