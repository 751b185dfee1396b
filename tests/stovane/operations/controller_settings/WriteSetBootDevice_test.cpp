/*
 * Follows a device name through the two inputs that give it meaning: a ROM image listing the
 * devices, and the TQHIPL variable, whose bytes are positions in that list in boot order. The
 * fixture writes the image, turns on the experimental features and clears the static tables of
 * BootOrder, so that each test starts from its own data. Results are read from the variable, the
 * number of writes and the returned attributes; the last two tests query the filter and the
 * offered choices without performing the operation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/BootOrder.h"
#include "interface/BootSettingNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_settings/WriteSetBootDevice.h"
#include "schema/ModRoot.h"
#include "tests/stovane/common/FakeSystemEVLibrary.h"
#include "tests/stovane/common/RomImage.h"
#include "tests/stovane/operations/ControllerStub.h"

// Choosing the first device of the boot device order: the order written, the status, the
// filter's switches and the names offered.
namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Result = Interface::MAVEMod::OperationReturn;
using Bytes = FakeSystemEVLibrary::Bytes;
using Common::BootOrder;
using Interface::ConfigMod::ModRoot::ATTR_NAME_BOOT_DEVICE_ORDER;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
using ReadsTest::textOf;

constexpr char HD[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_HD";
constexpr char CDROM[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM";
constexpr char USB[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_USB";
constexpr std::uint8_t FREE = BootOrder::freePlace;

// The ROM lists a disk (0), a CD-ROM (1), a USB device (2) and a second disk (3).
class BootDeviceTest : public ::testing::Test {
protected:
    // A row's position in the image is the index the order uses. Both disks carry 0x02 as their
    // first number and answer to the same name, which the move test relies on. The experimental
    // switch is a static that the filter consults, so TearDown turns it off again.
    void SetUp() override
    {
        reset();
        RomImage::write(host, {{0x02, 0, 1, 0, "Disk"}, {0x03, 0, 2, 0, "CD"}, {0x05, 0, 3, 0, "USB"}, {0x02, 0, 4, 0, "Disk 2"}});
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = true;
    }
    void TearDown() override
    {
        reset();
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = false;
    }

    // Zero is the index of the first disk, so a zeroed table would still name a device; the first
    // place therefore gets the free mark. Length, valid flag and the device list are cleared as
    // well, so nothing from the previous case is taken as current.
    static void reset()
    {
        std::fill(std::begin(BootOrder::m_THQIPLTable), std::end(BootOrder::m_THQIPLTable), 0);
        BootOrder::m_THQIPLTable[0] = BootOrder::freePlace;
        BootOrder::m_THQIPLTableLength = 0;
        BootOrder::m_bootDevicesTableValid = false;
        BootOrder::m_systemIPLTable.clear();
    }

    // With nullopt the argument is left out altogether, which is a different case from passing a
    // name that matches no device.
    std::optional<std::string> perform(std::optional<const char*> device)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteSetBootDevice);
        if (device) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(ATTR_NAME_BOOT_DEVICE_ORDER, Core::AttributeValue(Common::string(*device)))));
        }
        last = root->PerformOperation(operation);
        return textOf(last, Result::ATTR_NAME_STATUS);
    }

    Bytes& order() { return library.variables["TQHIPL"]; }

    TestSupport::ScratchHostIo host;
    FakeSystemEVLibrary library;
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    Core::OperationReturn last;
};

struct OrderCase {
    const char* name;
    Bytes before;
    const char* device;
    Bytes after;
};

TEST_F(BootDeviceTest, TheChosenDeviceMovesToTheFrontAndTheOthersKeepTheirOrder)
{
    // In the last case both disks, 3 and 0, answer to HD. Index 3 stands earlier in the order, so
    // it is the one moved: {1, 3, 2, 0} becomes {3, 1, 2, 0} and disk 0 stays at the end. In the
    // first case the free place keeps its position behind the devices.
    const std::vector<OrderCase> cases = {
        {"last to first", {0, 1, 2, FREE}, USB, {2, 0, 1, FREE}},
        {"already first", {0, 1, 2}, HD, {0, 1, 2}},
        {"first of two of a name", {1, 3, 2, 0}, HD, {3, 1, 2, 0}},
    };
    for (const OrderCase& item : cases) {
        reset();
        library.writes.clear();
        order() = item.before;
        EXPECT_EQ(perform(item.device), Result::ATTR_VALUE_STATUS_SUCCESS) << item.name;
        EXPECT_EQ(order(), item.after) << item.name;
        // One write is expected even when the device is already first and the bytes do not change.
        EXPECT_EQ(library.writes.size(), 1u) << item.name;
    }
}

TEST_F(BootDeviceTest, FailuresLeaveTheOrderAsItWas)
{
    // The ROM lists the USB device as index 2, but this order holds only 0 and 1, so it cannot be
    // chosen. The lower-case "usb" fails because it is not one of the attribute values.
    order() = {0, 1};
    EXPECT_EQ(perform(USB), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(perform("usb"), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(perform(std::nullopt), Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_FALSE(last.HasAttribute(Result::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(library.writes.empty());

    // The CD-ROM is in the order, so the request itself is good and the failure comes from the
    // write alone; the bytes must still be the old ones.
    library.writesFail = true;
    EXPECT_EQ(perform(CDROM), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(order(), (Bytes{0, 1}));

    library.writesFail = false;
    library.supported = false;
    EXPECT_EQ(perform(CDROM), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(order(), (Bytes{0, 1}));
}

// Each switch is turned off while the other is on, so either one is enough to withdraw the
// operation. Both give the same reason.
TEST_F(BootDeviceTest, FilterNeedsVariableAccessAndTheExperimentalFeatures)
{
    Operations::WriteSetBootDevice operation;
    EXPECT_TRUE(operation.GetFilter()->Apply(root).m_available);
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = false;
    EXPECT_EQ(textOf(operation.GetFilter()->Apply(root), ATTR_NAME_UNAVAILABLE_REASON),
              Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = true;
    library.supported = false;
    EXPECT_EQ(textOf(operation.GetFilter()->Apply(root), ATTR_NAME_UNAVAILABLE_REASON),
              Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
}

// Free places are not offered; a name listed twice is offered once, where its later device
// stands, and the first device's current mark goes with the earlier instance.
TEST_F(BootDeviceTest, ChoicesAreTheNamesOfTheOrderWithTheFirstCurrent)
{
    // Index 2 leads, so USB is expected first and marked current, followed by the CD-ROM and the
    // first disk.
    order() = {2, FREE, 1, 0};
    Operations::WriteSetBootDevice operation;
    // This local name hides the fixture's member, hence `this->root` for the device being asked.
    const auto root = operation.GetCapability(this->root);
    const auto order = *root->BeginCapability();
    EXPECT_EQ(textOf(*order, Cap::ATTR_NAME_ATTRIBUTE_NAME), ATTR_NAME_BOOT_DEVICE_ORDER);
    EXPECT_EQ(textOf(*order, Cap::ATTR_NAME_ACTION), Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    std::vector<std::string> offered;
    for (auto choice = order->BeginCapability(); choice != order->EndCapability(); ++choice) {
        // A "+" after the name records the current mark, so a single list comparison checks the
        // names, their sequence and which one is current.
        offered.push_back(textOf(**choice, ATTR_NAME_BOOT_DEVICE_ORDER).value_or("?") +
                          ((*choice)->HasAttribute(Cap::ATTR_NAME_CURRENT_VALUE) ? "+" : ""));
        EXPECT_FALSE((*choice)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE));
    }
    EXPECT_EQ(offered, (std::vector<std::string>{std::string(USB) + "+", CDROM, HD}));
}

} // namespace
