/*
 * Checks how a drive index is turned into a device number: index / 7 is the port and index % 7 the
 * place on it, so the number is port * drives per port + place, kept to 16 bits. The tests build
 * small device trees, because the drives-per-port text comes from an array controller found from
 * the device passed in. Without such a controller, or without the attribute, seven drives per port
 * apply and the index comes back unchanged. The last test checks the association map that wraps
 * the converted number.
 */
#include "diagnostics/DriveIndexAssociation.h"

#include "DumpTreeText.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
using DevicePtr = Common::shared_ptr<Core::Device>;

DevicePtr deviceOfType(Core::Device& parent, const char* key, const char* type)
{
    auto device = SchemaTest::Attach(parent, SchemaTest::Make<SchemaTest::Plain>(key));
    device->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type));
    return device;
}

// An empty optional leaves the attribute unpublished, which is not the same as the text "0": the
// first converts with seven drives per port, the second with none.
DevicePtr arrayController(Core::Device& parent, const char* key, std::optional<const char*> drivesPerPort)
{
    DevicePtr controller = deviceOfType(parent, key, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (drivesPerPort) {
        controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_DRIVES_PER_PORT, *drivesPerPort));
    }
    return controller;
}

// 6 and 7, and 13 and 14, lie on either side of a port boundary; 31 is place 3 on port 4.
constexpr std::uint16_t INDEXES[] = {0, 6, 7, 13, 14, 31};

// The device numbers of the indexes above, for one drives-per-port text on the controller.
struct ConversionCase {
    const char* title;
    std::optional<const char*> drivesPerPort;
    bool withController;
    std::vector<std::uint16_t> numbers;
};

void PrintTo(const ConversionCase& c, std::ostream* out)
{
    *out << c.title;
}

class DriveIndexConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(DriveIndexConversion, PacksSevenDrivesToAPort)
{
    const ConversionCase& c = GetParam();
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    // Without a controller the drives-per-port text of the case is not published anywhere, so the
    // "16" there has no effect.
    DevicePtr owner = c.withController
                          ? arrayController(*root, "ctrl", c.drivesPerPort)
                          : deviceOfType(*root, "hba", Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
    DevicePtr volume = deviceOfType(*owner, "ld", Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    for (std::size_t n = 0; n < std::size(INDEXES); ++n) {
        EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(INDEXES[n], owner), c.numbers[n]) << "index " << INDEXES[n];
        // A device below the controller converts the same way.
        EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(INDEXES[n], volume), c.numbers[n]) << "index " << INDEXES[n];
    }
}

// For index 31 = 4 * 7 + 3, sixteen drives per port give 4 * 16 + 3 = 67 and eight give 35. The
// text is read like a leading number: blanks and a plus sign are skipped and trailing words
// ignored. Text without digits counts as 0, which leaves only the place, 3.
INSTANTIATE_TEST_SUITE_P(
    DrivesPerPort, DriveIndexConversion,
    ::testing::Values(ConversionCase{"sixteen", "16", true, {0, 6, 16, 22, 32, 67}},
                      ConversionCase{"eight", "8", true, {0, 6, 8, 14, 16, 35}},
                      ConversionCase{"seven", "7", true, {0, 6, 7, 13, 14, 31}},
                      ConversionCase{
                          "padded with blanks and followed by text", " +16 drives", true, {0, 6, 16, 22, 32, 67}},
                      ConversionCase{"zero", "0", true, {0, 6, 0, 6, 0, 3}},
                      ConversionCase{"no digits", "abc", true, {0, 6, 0, 6, 0, 3}},
                      ConversionCase{"attribute absent", std::nullopt, true, {0, 6, 7, 13, 14, 31}},
                      ConversionCase{"no array controller", "16", false, {0, 6, 7, 13, 14, 31}}),
    [](const auto& info) {
        std::string name = info.param.title;
        for (char& ch : name) {
            // Test names allow only letters, digits and underscores, so blanks are replaced. The
            // cast matters because isalnum is undefined for negative char values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(DriveIndexConversion, WrapsAProductBeyondSixteenBits)
{
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    DevicePtr controller = arrayController(*root, "ctrl", "65535");
    // 15 is port 2, place 1: 2 * 65535 + 1 = 131071, which is 65535 modulo 65536. Below, 65535 is
    // port 9362, place 1, and 9362 * 65535 + 1 leaves 56175.
    EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(std::uint16_t{15}, controller), 65535u);
    EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(std::uint16_t{65535}, controller), 56175u);
}

// A storage system answers for its controllers: the first one below it, depth first, decides,
// even for a drive of the second.
TEST(DriveIndexConversion, AStorageSystemTakesItsFirstController)
{
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    DevicePtr system =
        deviceOfType(*root, "system", Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    DevicePtr enclosure = deviceOfType(*system, "box", "ATTR_VALUE_TYPE_OTHER");
    // This controller sits one level deeper than the second but in the branch attached first. A
    // search level by level would find the second and give 16 instead of 8.
    arrayController(*enclosure, "first", "8");
    DevicePtr second = arrayController(*system, "second", "16");
    DevicePtr drive =
        deviceOfType(*second, "drive", Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(std::uint16_t{7}, system), 8u);
    EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(std::uint16_t{7}, drive), 8u);
}

// An array controller that owns the device decides, not one below it.
TEST(DriveIndexConversion, TheOwningControllerItselfComesFirst)
{
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    DevicePtr outer = arrayController(*root, "outer", "16");
    arrayController(*outer, "inner", "8");
    // Index 7 is place 0 on port 1, so the result is the drives-per-port value itself: 16 from the
    // outer controller, 8 from the inner.
    EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(std::uint16_t{7}, outer), 16u);
}

TEST(DriveIndexConversion, ADeviceOfNoControllerKeepsItsIndex)
{
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    arrayController(*root, "ctrl", "16");
    DevicePtr stray = deviceOfType(*root, "stray", "ATTR_VALUE_TYPE_OTHER");
    // Had the controller beside it been used, 9 would become 16 + 2 = 18. A null device keeps its
    // index in the same way.
    EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(std::uint16_t{9}, stray), 9u);
    EXPECT_EQ(Diagnostics::driveIndexToDeviceNumber(std::uint16_t{9}, DevicePtr()), 9u);
}

TEST(DriveIndexAssociation, NamesTheConvertedDeviceNumberAlone)
{
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    DevicePtr controller = arrayController(*root, "ctrl", "16");
    const Diagnostics::AttributeMap map =
        Diagnostics::makePhysicalDriveAssociationFromDriveIndex(std::uint16_t{9}, controller);
    ASSERT_EQ(map.size(), 1u);
    const Core::AttributeValue& number = map.begin()->second;
    EXPECT_EQ(std::string(map.begin()->first.view()), Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
    ASSERT_NE(number.GetAs<unsigned short>(), nullptr);
    EXPECT_EQ(*number.GetAs<unsigned short>(), 18u);
}

} // namespace
