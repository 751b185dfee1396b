#include "cli/show/CShowOp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
using ShowTest::expectedText;
namespace Array = Interface::StorageMod::Array;

class ArrayViewTest : public DriveViewFixture {
protected:
    DevicePtr addSizedArray(const DevicePtr& controller, const std::string& label, std::uint16_t number, Attributes attributes)
    {
        const DevicePtr array = addArray(controller, label, number, label);
        publishAll(*array, {{Array::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS},
                            {Array::ATTR_NAME_FREE_BLOCKS, "2048000"},
                            {Array::ATTR_NAME_STATUS, Array::ATTR_VALUE_STATUS_OK}});
        publishAll(*array, attributes);
        return array;
    }
};

TEST_F(ArrayViewTest, OneLineFormUnderTheControllerHeadingOncePerController)
{
    const ControllerNode first = addLocalController(root, "c1", "1", "P1");
    const ControllerNode second = addLocalController(root, "c2", "2", "P2");
    const DevicePtr a = addSizedArray(first, "A", 0, {});
    const DevicePtr b = addSizedArray(first, "B", 1, {{Array::ATTR_NAME_ARRAY_TYPE, Array::ATTR_VALUE_ARRAY_TYPE_CACHE}});
    const DevicePtr c = addSizedArray(second, "C", 0, {});
    c->UnpublishAttribute(Array::ATTR_NAME_INTERFACE);
    CShowOp op = show();
    for (const DevicePtr& array : {a, b, c}) {
        op.showArray(array);
    }
    EXPECT_EQ(takePrinted(), expectedText("array/one-line.txt"));
}

TEST_F(ArrayViewTest, DetailedBlocks)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const DevicePtr spared = addSizedArray(controller, "A", 0,
                                           {{Array::ATTR_NAME_MULTI_DOMAIN_STATUS, Array::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK},
                                            {Array::ATTR_NAME_ARRAY_TYPE, "ATTR_VALUE_ARRAY_TYPE_DATA"},
                                            {Array::ATTR_NAME_SPARE_REBUILD_MODE, Array::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
                                            {Array::ATTR_NAME_ACCELERATION_MODE, Array::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT}});
    associate(spared, Array::ASSOCIATION_SPARE_DRIVE, {addDrive(controller, "s1", 0, "1I", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE)});
    const DevicePtr unspared = addSizedArray(controller, "B", 1,
                                             {{Array::ATTR_NAME_SPARE_REBUILD_MODE, Array::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING},
                                              {Array::ATTR_NAME_STATUS, Array::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE}});
    const DevicePtr cache = addSizedArray(controller, "C", 2,
                                          {{Array::ATTR_NAME_ARRAY_TYPE, Array::ATTR_VALUE_ARRAY_TYPE_CACHE},
                                           {Array::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_SOMETHING_ELSE"}});
    CShowOp op = show(detailed());
    for (const DevicePtr& array : {spared, unspared, cache}) {
        op.showArray(array);
    }
    EXPECT_EQ(takePrinted(), expectedText("array/detail.txt"));
}

TEST_F(ArrayViewTest, StatusNotes)
{
    const std::pair<const char*, const char*> notes[] = {
        {Array::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL,
         "      A spare drive assigned to this array is too small. Any spare assigned\n"
         "      to the array must be at least as large as the smallest data drive in the\n"
         "      array.  Some operations on the array will not be available until the\n"
         "      spare drive is replaced.\n\n\n"},
        {Array::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS, "      The logical drives on this array are not contiguous.\n\n\n"},
        {Array::ATTR_VALUE_STATUS_FAILED, "      One of the drives on this array have failed or has been removed.\n\n\n"},
        {Array::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE,
         "      One of the drives on this array have failed or has been removed.\n\n\n"},
        {Array::ATTR_VALUE_STATUS_OK, ""},
    };
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    for (const auto& [status, note] : notes) {
        const DevicePtr array = addArray(controller, "A", 0, "A");
        publish(*array, Array::ATTR_NAME_STATUS, status);
        CShowOp op = show(detailed());
        op.m_sLastHeader = "Vantis Tuvell in Slot 1";
        op.showArray(array);
        const std::string text = takePrinted();
        // The note stands between the empty line after the block's lines and the final one.
        EXPECT_EQ(text.substr(text.find("\n\n") + 2), note + std::string("\n")) << status;
        controller->UnpublishDevice(array);
    }
}

// In the show config listing the controller heading stays out; an array after drive lines
// is separated from them by one empty line, and each array opens new drive groups.
TEST_F(ArrayViewTest, ConfigurationListing)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    const DevicePtr a = addSizedArray(controller, "A", 0, {});
    const DevicePtr b = addSizedArray(controller, "B", 1, {});
    ShowFlags flags;
    flags.configTree = true;
    CShowOp op = show(flags);
    op.m_bLogicalDriveBlankLineDone = true;
    op.m_bPhysicalDriveBlankLineDone = true;
    op.showArray(a);
    EXPECT_FALSE(op.m_bLogicalDriveBlankLineDone);
    EXPECT_FALSE(op.m_bPhysicalDriveBlankLineDone);
    op.m_bArrayBlankLineDone = false;
    op.showArray(b);
    EXPECT_TRUE(op.m_bArrayBlankLineDone);
    EXPECT_EQ(takePrinted(), "   array A (SAS, Unused Space: 1000  MB)\n\n\n   array B (SAS, Unused Space: 1000  MB)\n\n");
}

// Free space is shown in whole MB: below 15 MB as none, a fraction above 0.49 rounded up.
TEST_F(ArrayViewTest, UnusedSpaceInWholeMegabytes)
{
    const std::pair<const char*, const char*> sizes[] = {
        {"30719", "0  MB"}, {"2048000", "1000  MB"}, {"41472", "20  MB"}, {"41984", "21  MB"}, {"41974", "21  MB"},
    };
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    for (const auto& [blocks, text] : sizes) {
        const DevicePtr array = addSizedArray(controller, "A", 0, {{Array::ATTR_NAME_FREE_BLOCKS, blocks}});
        CShowOp op = show();
        op.m_sLastHeader = "Vantis Tuvell in Slot 1";
        op.showArray(array);
        EXPECT_EQ(takePrinted(), "   array A (SAS, Unused Space: " + std::string(text) + ")\n\n") << blocks;
        controller->UnpublishDevice(array);
    }
}

} // namespace
