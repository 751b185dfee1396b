#include "common/BootOrder.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "FakeSystemEVLibrary.h"
#include "RomImage.h"

namespace {

using Bytes = FakeSystemEVLibrary::Bytes;
using Common::BootOrder;

constexpr char hd[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_HD";
constexpr char cdrom[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM";
constexpr char usb[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_USB";

class BootOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset();
        RomImage::write(host, {{0x02, 0, 1, 0, "Disk"}, {0x03, 0, 2, 0, "CD"}, {0x05, 0, 3, 0, "USB"}});
    }
    void TearDown() override { reset(); }

    static void reset()
    {
        std::fill(std::begin(BootOrder::m_THQIPLTable), std::end(BootOrder::m_THQIPLTable), 0);
        BootOrder::m_THQIPLTable[0] = BootOrder::freePlace;
        BootOrder::m_THQIPLTableLength = 0;
        BootOrder::m_bootDevicesTableValid = false;
        BootOrder::m_systemIPLTable.clear();
    }

    static std::vector<std::string> bootDevices()
    {
        std::vector<std::string> names;
        for (const Common::string& name : BootOrder::getBootDevices())
            names.emplace_back(name.c_str());
        return names;
    }

    void setOrder(const Bytes& order) { library.variables["TQHIPL"] = order; }

    TestSupport::ScratchHostIo host;
    FakeSystemEVLibrary library;
};

TEST_F(BootOrderTest, ListsTheDevicesInBootOrderWithoutFreePlaces)
{
    Bytes order(16, BootOrder::freePlace);
    order[0] = 2;
    order[1] = 0;
    setOrder(order);
    EXPECT_EQ(bootDevices(), (std::vector<std::string>{usb, hd}));
}

// An order longer than the table is read only as far as the table reaches: the read offers
// no more room than the table has.
TEST_F(BootOrderTest, ALongerOrderIsReadOnlyToTheTablesEnd)
{
    Bytes order(BootOrder::tableSize + 4, BootOrder::freePlace);
    order[0] = 2;
    order[BootOrder::tableSize] = 0;
    setOrder(order);
    EXPECT_EQ(bootDevices(), (std::vector<std::string>{usb}));
    EXPECT_EQ(library.largestReadLength, BootOrder::tableSize);
    EXPECT_EQ(BootOrder::m_THQIPLTableLength, BootOrder::tableSize);
}

TEST_F(BootOrderTest, UnreadableOrderHasNoDevices)
{
    EXPECT_TRUE(bootDevices().empty());
    EXPECT_FALSE(BootOrder::setFirstBootDevice(hd));
    EXPECT_TRUE(library.writes.empty());
}

TEST_F(BootOrderTest, MovesTheNamedDeviceToTheFront)
{
    setOrder({0, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(BootOrder::setFirstBootDevice(usb));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].name, "TQHIPL");
    EXPECT_EQ(library.writes[0].bytes,
              (Bytes{2, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bootDevices(), (std::vector<std::string>{usb, hd, cdrom}));
}

TEST_F(BootOrderTest, NameMustMatchExactly)
{
    setOrder({0, 1, 2});
    EXPECT_FALSE(BootOrder::setFirstBootDevice("attr_value_boot_device_order_usb"));
    EXPECT_FALSE(BootOrder::setFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"));
    EXPECT_TRUE(library.writes.empty());
}

TEST_F(BootOrderTest, FreePlacesAreNeverMovedToTheFront)
{
    // A free place names the last entry of the IPL table (USB) when looked up, but it
    // is no device: the real USB entry further on is the one moved.
    setOrder({0xFF, 0, 2, 1});
    EXPECT_TRUE(BootOrder::setFirstBootDevice(usb));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].bytes, (Bytes{2, 0xFF, 0, 1}));
}

TEST_F(BootOrderTest, ShorterOrderGetsNoStaleBytes)
{
    setOrder({0, 1, 2, 0xFF});
    EXPECT_EQ(bootDevices().size(), 3u);
    setOrder({1, 2});
    BootOrder::m_bootDevicesTableValid = false;
    EXPECT_TRUE(BootOrder::setFirstBootDevice(usb));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].bytes, (Bytes{2, 1}));
}

TEST_F(BootOrderTest, FailedWriteKeepsTheOrder)
{
    setOrder({0, 1, 2});
    EXPECT_EQ(bootDevices().size(), 3u);
    library.writesFail = true;
    library.readsFail = true;
    EXPECT_FALSE(BootOrder::setFirstBootDevice(usb));
    EXPECT_EQ(bootDevices(), (std::vector<std::string>{hd, cdrom, usb}));
}

TEST_F(BootOrderTest, BringDeviceToFrontKeepsTheOthersInOrder)
{
    setOrder({5, 3, 9});
    BootOrder::load();
    BootOrder::bringDeviceToFront(2);
    EXPECT_EQ(Bytes(BootOrder::m_THQIPLTable, BootOrder::m_THQIPLTable + 3), (Bytes{9, 5, 3}));
    BootOrder::bringDeviceToFront(0);
    EXPECT_EQ(Bytes(BootOrder::m_THQIPLTable, BootOrder::m_THQIPLTable + 3), (Bytes{9, 5, 3}));
}

TEST_F(BootOrderTest, WithoutRomTableNamesAreEmpty)
{
    TestSupport::ScratchHostIo bareHost;
    setOrder({0, 1});
    EXPECT_EQ(bootDevices(), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(BootOrder::setFirstBootDevice(hd));
}

} // namespace
