/*
 * Checks the small attribute maps that point a diagnostic record at a physical drive, a logical
 * drive or another device, both as rendered text and by the type of the stored values.
 */
#include "diagnostics/records/DeviceAssociations.h"

#include "DumpTreeText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Diagnostics::AttributeMap;

std::string mapText(const AttributeMap& map)
{
    return TestSupport::treeText(Diagnostics::makeRecord("ASSOCIATION", map));
}

TEST(DeviceAssociations, NameADriveByItsNumber)
{
    const AttributeMap physical = Diagnostics::makePhysicalDriveAssociation(300);
    EXPECT_EQ(mapText(physical), "ASSOCIATION DEVICE_NUMBER=300\n");
    // GetAs gives null when the value is held as another type. The rendered text would look the
    // same for a wider integer, so the type is checked on its own.
    EXPECT_NE(physical.find(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER)->second.GetAs<unsigned short>(),
              nullptr);

    const AttributeMap logical = Diagnostics::makeLogicalDriveAssociation(7);
    EXPECT_EQ(mapText(logical), "ASSOCIATION DRIVE_NUMBER=7 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE\n");
    EXPECT_NE(logical.find(Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER)->second.GetAs<unsigned short>(),
              nullptr);
    EXPECT_NE(logical.find(Interface::MAVEMod::Device::ATTR_NAME_TYPE)->second.GetAs<const char*>(), nullptr);
}

TEST(DeviceAssociations, NameADeviceByItsUniqueId)
{
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    auto child = SchemaTest::Attach(*root, SchemaTest::Make<SchemaTest::Plain>("slot 2"));
    const std::string id(child->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).view());
    // An empty id would let the comparison below succeed without showing that the id was carried
    // over.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(mapText(Diagnostics::makeDeviceAssociation(*child)), "ASSOCIATION UNIQUE_ID=" + id + "\n");
}

} // namespace
