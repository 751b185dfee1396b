#include "common/IPLTable.h"

#include <gtest/gtest.h>

#include "RomImage.h"

namespace {

using Collection::IPLTable;

class IPLTableTest : public ::testing::Test {
protected:
    TestSupport::ScratchHostIo host;
    IPLTable::Entries table;
};

TEST_F(IPLTableTest, ReadsTheEntriesAfterTheSignature)
{
    RomImage::write(host, {{0x0002, 1, 3, 0, "Embedded SATA"}, {0x0180, 4, 31, 7, "NIC 1"}, {0x0007, 0, 0, 0, ""}});
    IPLTable::load(table);
    ASSERT_EQ(table.size(), 3u);
    const IPLTable::IPL_TABLE_ENTRY& first = table[0];
    EXPECT_EQ(first.deviceType, 0x0002);
    EXPECT_STREQ(first.typeName.c_str(), "ATTR_VALUE_BOOT_DEVICE_ORDER_HD");
    EXPECT_STREQ(first.description.c_str(), "Embedded SATA");
    EXPECT_EQ(first.pciBus, 1);
    const IPLTable::IPL_TABLE_ENTRY& second = table[1];
    EXPECT_EQ(second.deviceType, 0x0180);
    EXPECT_STREQ(second.typeName.c_str(), "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE");
    EXPECT_EQ(second.pciBus, 4);
    EXPECT_EQ(second.pciDevice, 31);
    EXPECT_EQ(second.pciFunction, 7);
    EXPECT_STREQ(table[2].typeName.c_str(), "");
}

TEST_F(IPLTableTest, TypeNamesComeFromTheLowByte)
{
    struct Case {
        std::uint16_t type;
        const char* name;
    };
    const Case cases[] = {
        {0x00, "ATTR_VALUE_BOOT_DEVICE_ORDER_RESERVED"},   {0x01, "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY"},
        {0x03, "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"},      {0x04, "ATTR_VALUE_BOOT_DEVICE_ORDER_PCMCIA"},
        {0x05, "ATTR_VALUE_BOOT_DEVICE_ORDER_USB"},        {0x06, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
        {0x10, "ATTR_VALUE_BOOT_DEVICE_ORDER_TRSCONTROLLER"}, {0x80, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
        {0xFF, "ATTR_VALUE_BOOT_DEVICE_ORDER_UNKNOWN_DEVICE"}, {0x0305, "ATTR_VALUE_BOOT_DEVICE_ORDER_USB"},
        {0x07, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(IPLTable::typeName(c.type).c_str(), c.name) << c.type;
}

TEST_F(IPLTableTest, StopsAtTheSixteenthEntry)
{
    std::vector<RomImage::Device> devices(17, RomImage::Device{0x02, 0, 0, 0, "disk"});
    RomImage::write(host, devices);
    IPLTable::load(table);
    EXPECT_EQ(table.size(), 16u);
}

TEST_F(IPLTableTest, EntriesMustLieInsideTheImage)
{
    struct Case {
        std::uint32_t signatureOffset;
        std::size_t entries;
    };
    const Case cases[] = {{0xFFEC, 1}, {0xFFED, 0}, {0xFFFC, 0}};
    for (const Case& c : cases) {
        TestSupport::ScratchHostIo own;
        std::vector<std::uint8_t> image(0x10000, 0);
        std::copy_n("$IPL", 4, image.begin() + c.signatureOffset);
        if (c.signatureOffset + 4 < image.size())
            image[c.signatureOffset + 4] = 0x02;
        own.writePhysicalMemory(RomImage::base, image);
        IPLTable::Entries entries;
        IPLTable::load(entries);
        EXPECT_EQ(entries.size(), c.entries) << c.signatureOffset;
    }
}

TEST_F(IPLTableTest, DescriptionEndsAtTheImageEnd)
{
    std::vector<std::uint8_t> image(0x10000, 'x');
    std::copy_n("$IPL", 4, image.begin());
    std::fill_n(image.begin() + 4, 16, 0);
    image[4] = 0x01;
    image[12] = 0xFE;
    image[13] = 0xFF; // description at 0xFFFE: "xx" and then the end of the image
    image[20] = 0;
    image[21] = 0;
    host.writePhysicalMemory(RomImage::base, image);
    IPLTable::load(table);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_STREQ(table[0].description.c_str(), "xx");
}

TEST_F(IPLTableTest, UnreadableOrUnsignedImageLeavesTheMapAsItIs)
{
    table[5].deviceType = 9;
    IPLTable::load(table);
    host.writePhysicalMemory(RomImage::base, std::vector<std::uint8_t>(0x10000, 0));
    IPLTable::load(table);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[5].deviceType, 9);
}

TEST_F(IPLTableTest, NumbersPastTheTableNameTheLastEntry)
{
    RomImage::write(host, {{0x02, 0, 0, 0, "a"}, {0x03, 0, 0, 0, "b"}});
    IPLTable::load(table);
    EXPECT_STREQ(IPLTable::getEntry(table, 1).typeName.c_str(), "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM");
    EXPECT_STREQ(IPLTable::getEntry(table, 0xFF).typeName.c_str(), "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM");
    EXPECT_EQ(table.size(), 2u);

    IPLTable::Entries empty;
    EXPECT_STREQ(IPLTable::getEntry(empty, 0).typeName.c_str(), "");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty.begin()->first, 0xFFFFFFFFu);
}

} // namespace
