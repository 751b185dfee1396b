/*
 * Checks the view of a remote volume, in detail with one value per line and in the shorter form
 * with the first values joined. Volumes are added under one local controller with the attributes a
 * test picks, passed to showRemoteVolume, and the whole output is compared. The heading comes from
 * the controller and is remembered by the operation, so two volumes shown by one CShowOp share it.
 * Values a volume lacks drop out together with their labels.
 */
#include "cli/show/CShowOp.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Volume = Interface::StorageMod::RemoteVolume;

class RemoteVolumeViewTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        controller = addLocalController(root, "c1", "1", "P1");
    }

    // The unique identifier is a fixed start followed by the number, so volume 11 gets
    // 600508B1001C0011 and each expected text can be worked out from the number passed in.
    DevicePtr addVolume(const std::string& label, const std::string& number, Attributes attributes)
    {
        const DevicePtr volume = addRemoteVolume(controller, label, number, "600508B1001C00" + number);
        publishAll(*volume, attributes);
        return volume;
    }

    // A volume with its enclosure and host address; the enclosure's product text carries
    // trailing blanks, as enclosures report it.
    DevicePtr addLocatedVolume(const std::string& label, const std::string& number)
    {
        return addVolume(label, number,
                         {{Volume::ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID, "MSA2040 SAN  "},
                          {Volume::ATTR_NAME_VOLUME_ENCLOSURE_WWID, "500C0FF01A2B3C4D"},
                          {Volume::ATTR_NAME_VOLUME_BUS_ID, "0"},
                          {Volume::ATTR_NAME_VOLUME_TARGET_ID, "3"},
                          {Volume::ATTR_NAME_VOLUME_LUN_ID, "7"}});
    }
    ControllerNode controller;
};

TEST_F(RemoteVolumeViewTest, DetailedFormOneValuePerLine)
{
    const DevicePtr first = addLocatedVolume("v1", "11");
    // Only the bus is given, so the enclosure, WWID, target and LUN lines must all be absent for
    // this volume.
    const DevicePtr second = addVolume("v2", "12", {{Volume::ATTR_NAME_VOLUME_BUS_ID, "1"}});
    // Both volumes go through one operation. The second has the same controller, so the heading
    // stands once above the two. The blanks after the product text are trimmed before the line
    // end.
    CShowOp op = show(detailed());
    op.showRemoteVolume(first);
    op.showRemoteVolume(second);
    EXPECT_EQ(takePrinted(), "Vantis Tuvell in Slot 1\n"
                             "      Logical Drive: 11\n"
                             "         Remote - MSA2040 SAN\n"
                             "         Unique Identifier: 600508B1001C0011\n"
                             "         Enclosure WWID: 500C0FF01A2B3C4D\n"
                             "         Bus: 0\n"
                             "         Target: 3\n"
                             "         Lun: 7\n"
                             "      Logical Drive: 12\n"
                             "         Unique Identifier: 600508B1001C0012\n"
                             "         Bus: 1\n");
}

TEST_F(RemoteVolumeViewTest, ShorterFormJoinsNumberEnclosureAndIdentifier)
{
    const DevicePtr volume = addLocatedVolume("v1", "11");
    // Number, enclosure and identifier share a line here, and only the identifier ends it. The
    // enclosure WWID is published but does not appear in this form, while bus, target and LUN keep
    // a line each.
    CShowOp op = show();
    op.showRemoteVolume(volume);
    EXPECT_EQ(takePrinted(), "Vantis Tuvell in Slot 1\n"
                             "      Logical Drive: 11 Remote - MSA2040 SANUnique Identifier: 600508B1001C0011\n"
                             "      Bus: 0\n"
                             "      Target: 3\n"
                             "      Lun: 7\n");
}

// Each missing value takes its label and suffix with it: without an identifier the first
// line runs on into the next piece.
TEST_F(RemoteVolumeViewTest, ShorterFormWithMissingPieces)
{
    const DevicePtr unlocated = addVolume("v1", "11", {{Volume::ATTR_NAME_VOLUME_LUN_ID, "7"}});
    const DevicePtr anonymous = addLocatedVolume("v2", "12");
    // The helper gives every volume an identifier and a number, so a volume without them is made
    // by taking both away again.
    anonymous->UnpublishAttribute(Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    anonymous->UnpublishAttribute(Volume::ATTR_NAME_VOLUME_NUMBER);
    ShowFlags flags;
    // The tree form prints no controller heading, which leaves only the volume pieces to compare.
    flags.configTree = true;
    CShowOp op = show(flags);
    op.showRemoteVolume(unlocated);
    op.showRemoteVolume(anonymous);
    // The indentation of the first line belongs to the number: without it the second volume starts
    // at the left edge with its enclosure. The line end belongs to the identifier, so the bus
    // piece follows on the same line with its own six blanks.
    EXPECT_EQ(takePrinted(), "      Logical Drive: 11 Unique Identifier: 600508B1001C0011\n"
                             "      Lun: 7\n"
                             "Remote - MSA2040 SAN      Bus: 0\n"
                             "      Target: 3\n"
                             "      Lun: 7\n");
}

} // namespace
