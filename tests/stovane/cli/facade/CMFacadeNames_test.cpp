/*
 * Pins the exact texts the facade produces for devices, attributes and numbers, and the message
 * and error code it leaves after an operation. Tables pair a device with its expected text, and
 * extra enclosures and processors are attached with just the attributes that select one wording. A
 * width argument controls zero padding in names, and zero switches it off. Printed output and the
 * error code are shared state outside the facade, so the test on operation results resets or
 * drains them as it goes.
 */
#include "cli/facade/CMFacade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Presentation = Interface::PresentationMod;

// Ending of the long form for enclosures whose status is not published as OK. The tables wrap the
// text before it in std::string because two character arrays cannot be added.
constexpr const char NOT_OK[] = ", Not OK: Check device status detail";

class CMFacadeNamesTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    // A device of the type, for the names that only read attributes.
    DevicePtr typed(const char* label, const char* type, Attributes attributes = {})
    {
        DevicePtr device = attach(machine->c2, new Scripted<Schema::RemoteVolume>(label), attributes);
        // The object keeps its RemoteVolume class; publishing the type attribute is what makes the
        // facade treat it as another kind of device. That is how the expander further down gets
        // its name.
        publish(*device, Interface::MAVEMod::Device::ATTR_NAME_TYPE, type);
        device->UnpublishAttribute(StorageMod::RemoteVolume::ATTR_NAME_VOLUME_NUMBER);
        return device;
    }

    const CMFacade facade;
    std::unique_ptr<Machine> machine;
};

TEST_F(CMFacadeNamesTest, EnclosureDescriptions)
{
    struct Case {
        DevicePtr device;
        std::string shortForm;
        std::string longForm;
    };
    // The generic marketing name gives way to the product ID, the blank port reads as "Unknown",
    // and the OK status replaces the usual ending: "D3700 at Port Unknown, Box 4, OK".
    const DevicePtr product = addEnclosure(machine->c2, "product", 4, "S4",
                                           {{Presentation::StorageEnclosure::ATTR_NAME_MARKETING_NAME, "Storage Enclosure"},
                                            {Enclosure::ATTR_NAME_PRODUCT_ID, "D3700"},
                                            {Enclosure::ATTR_NAME_PORT, "  "},
                                            {Enclosure::ATTR_NAME_STATUS, Enclosure::ATTR_VALUE_STATUS_OK}});
    // Although its location is internal, this one keeps its marketing name and shows a port. It is
    // the counterpart to the next two, which become "Internal Drive Cage".
    const DevicePtr marketed = addEnclosure(machine->c2, "marketed", 5, "S5",
                                            {{Presentation::StorageEnclosure::ATTR_NAME_MARKETING_NAME, "MyBox"},
                                             {Enclosure::ATTR_NAME_PORT, ""},
                                             {Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_INTERNAL}});
    const DevicePtr unserialised = addEnclosure(machine->c2, "unserialised", 6, "",
                                                {{Presentation::StorageEnclosure::ATTR_NAME_MARKETING_NAME, "MyBox"},
                                                 {Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_INTERNAL}});
    // Same marketing name and location as marketed, but placed under a storage system and with no
    // port given, and it is described as an internal drive cage.
    const DevicePtr inBox = addEnclosure(machine->ss, "inBox", 7, "S7",
                                         {{Presentation::StorageEnclosure::ATTR_NAME_MARKETING_NAME, "MyBox"},
                                          {Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_INTERNAL}});
    // A marketing name that is published but empty is used as it stands, so the text starts with
    // the comma before the box number.
    const DevicePtr blank = addEnclosure(machine->c2, "blank", 8, "",
                                         {{Presentation::StorageEnclosure::ATTR_NAME_MARKETING_NAME, ""}});
    const DevicePtr bare = addEnclosure(machine->c3, "bare", 9, "");
    // Without a box number the whole ", Box" part is dropped, not shown with a gap.
    bare->UnpublishAttribute(Enclosure::ATTR_NAME_BOX);
    // The long form is three spaces, the short form and the status. Devices that are neither an
    // enclosure nor an enclosure processor give an empty text in both forms, without the
    // indentation. The processor s1 gets the same text as enclosure e2.
    const Case cases[] = {
        {machine->e1, "Storage Enclosure at Port 1E, Box 1", std::string("   Storage Enclosure at Port 1E, Box 1") + NOT_OK},
        {machine->e2, "Storage Enclosure, Box 2", std::string("   Storage Enclosure, Box 2") + NOT_OK},
        {machine->s1, "Storage Enclosure, Box 2", std::string("   Storage Enclosure, Box 2") + NOT_OK},
        {product, "D3700 at Port Unknown, Box 4", "   D3700 at Port Unknown, Box 4, OK"},
        {marketed, "MyBox at Port Unknown, Box 5", std::string("   MyBox at Port Unknown, Box 5") + NOT_OK},
        {unserialised, "Internal Drive Cage, Box 6", std::string("   Internal Drive Cage, Box 6") + NOT_OK},
        {inBox, "Internal Drive Cage, Box 7", std::string("   Internal Drive Cage, Box 7") + NOT_OK},
        {blank, ", Box 8", std::string("   , Box 8") + NOT_OK},
        {bare, "Storage Enclosure", std::string("   Storage Enclosure") + NOT_OK},
        {machine->c1, "", ""},
        {machine->a1, "", ""},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(facade.getEnclosureDescription(item.device, false), item.shortForm) << labelOf(item.device);
        EXPECT_EQ(facade.getEnclosureDescription(item.device, true), item.longForm) << labelOf(item.device);
    }
}

TEST_F(CMFacadeNamesTest, AttributeDisplayTexts)
{
    // Trailing padding in the published value is stripped before display.
    publish(*machine->e1, Enclosure::ATTR_NAME_PRODUCT_ID, "D2600   ");
    EXPECT_EQ(facade.getAttributeDisplayText(machine->e1, Enclosure::ATTR_NAME_PRODUCT_ID), "D2600");
    // Storage system attributes can be read through devices inside one, as r1 and z1 show. Devices
    // outside a storage system, such as c1 and ld1, give an empty text.
    EXPECT_EQ(facade.getAttributeDisplayText(machine->r1, StorageMod::StorageSystem::ATTR_NAME_BOX_NAME), "Lab C");
    EXPECT_EQ(facade.getAttributeDisplayText(machine->c1, StorageMod::StorageSystem::ATTR_NAME_BOX_NAME), "");
    EXPECT_EQ(facade.getAttributeDisplayText(machine->z1, StorageMod::StorageSystem::ATTR_NAME_NODE_NAME),
              "5001438000ABCDEF");
    EXPECT_EQ(facade.getAttributeDisplayText(machine->ld1, StorageMod::StorageSystem::ATTR_NAME_NODE_NAME), "");
}

TEST_F(CMFacadeNamesTest, NumbersAndPadding)
{
    EXPECT_EQ(facade.getLogicalDriveName(machine->ld1, 0), "logicaldrive 1");
    EXPECT_EQ(facade.getLogicalDriveName(machine->ld1, 6), "logicaldrive 00001");
    EXPECT_EQ(facade.getLogicalDriveName(machine->v2, 0), "logicaldrive 9");
    // A physical drive has no logical drive name, and the result is empty instead of an error.
    EXPECT_EQ(facade.getLogicalDriveName(machine->a1, 0), "");

    // The padded text is one character shorter than the width: 6 turns "3" into "00003", five
    // characters. Longer input is never cut, so "123456" stays whole.
    EXPECT_EQ(facade.padWithZeros("3", 6), "00003");
    EXPECT_EQ(facade.padWithZeros("12", 6), "00012");
    EXPECT_EQ(facade.padWithZeros("12345", 6), "12345");
    EXPECT_EQ(facade.padWithZeros("123456", 6), "123456");
    EXPECT_EQ(facade.padWithZeros("7", 0), "7");

    struct Shift {
        const char* number;
        const char* zeroBased;
        const char* oneBased;
    };
    // Text that holds no number counts as 0, giving "-1" and "1". Fractions are cut off, so "2.9"
    // becomes 2 and then "1" and "3". Values beyond the int range stay at 2147483647 in both
    // directions, without wrapping round.
    const Shift shifts[] = {
        {"1", "0", "2"}, {"0", "-1", "1"},  {"", "-1", "1"},  {"x", "-1", "1"},
        {"2.9", "1", "3"}, {"  5", "4", "6"}, {"nan", "-1", "1"}, {"1e20", "2147483647", "2147483647"},
    };
    for (const Shift& item : shifts) {
        EXPECT_EQ(CMFacade::toZeroBased(item.number), item.zeroBased) << item.number;
        EXPECT_EQ(CMFacade::toOneBased(item.number), item.oneBased) << item.number;
    }
}

TEST_F(CMFacadeNamesTest, OperationResults)
{
    const std::string incomplete = "\n"
                                   "Error: This command did not complete properly. Please check your configuration \n"
                                   "       for possible hardware or configuration problems. Use the \"show\" command \n"
                                   "       on devices to show additional details about the configuration.\n"
                                   "\n";
    // A status with no text is handled as a failure too, unlike the default-constructed return
    // checked after the loop.
    for (const char* status : {Result::ATTR_VALUE_STATUS_FAILURE, Result::ATTR_VALUE_STATUS_DEVICE_DELETED,
                               Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, ""}) {
        // The code is static and keeps its value between calls, so it is cleared each round to
        // prove that this call set it to 1.
        CError::m_nErrorCode = 0;
        facade.checkOperationReturn(Core::OperationReturn(status));
        EXPECT_EQ(takeOutput(), incomplete) << status;
        EXPECT_EQ(CError::m_nErrorCode, 1) << status;
    }
    // Starting from 3, a value the failure path does not set, shows that success neither clears
    // nor overwrites an earlier error code.
    CError::m_nErrorCode = 3;
    facade.checkOperationReturn(Core::OperationReturn());
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::m_nErrorCode, 3);
}

TEST_F(CMFacadeNamesTest, EnclosureProcessorAndArrayNames)
{
    namespace SEP = StorageMod::SEP;
    // The marketing name is there to be ignored: an expander is called "Expander" whatever it
    // says.
    const DevicePtr expander = typed("expander", StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER,
                                     {{Presentation::SEP::ATTR_NAME_MARKETING_NAME, "Big Expander"}});
    const DevicePtr marketed = addSEP(machine->e1, "marketed", 1, "P");
    publish(*marketed, Presentation::SEP::ATTR_NAME_MARKETING_NAME, "Front Panel");
    const DevicePtr unnamed = addSEP(machine->e1, "unnamed", 2, "P");
    // A published empty marketing name still takes precedence, so there is no fallback to vendor
    // and model as for s1.
    publish(*unnamed, Presentation::SEP::ATTR_NAME_MARKETING_NAME, "");
    publish(*machine->s1, SEP::ATTR_NAME_VENDOR_ID, "HP      ");
    // Attached to a controller and not to an enclosure, and with neither vendor nor product ID, it
    // is named "SEP ()": the "Enclosure" prefix goes and the brackets stay, empty.
    const DevicePtr loose = addSEP(machine->c2, "loose", 3, "");
    loose->UnpublishAttribute(SEP::ATTR_NAME_PRODUCT_ID);
    EXPECT_EQ(facade.getEnclosureName(expander), "Expander");
    EXPECT_EQ(facade.getEnclosureName(marketed), "Front Panel");
    EXPECT_EQ(facade.getEnclosureName(unnamed), "");
    EXPECT_EQ(facade.getEnclosureName(machine->s1), "Enclosure SEP (Vendor ID HP, Model VANTIS JBOD 12G)");
    EXPECT_EQ(facade.getEnclosureName(loose), "SEP ()");

    // A logical drive is answered with the name of its array. Padding works on letters as well:
    // "A" with width 6 becomes "0000A".
    EXPECT_EQ(facade.getArrayName(machine->ld3, 0), "array B");
    EXPECT_EQ(facade.getArrayName(machine->arrayA, 6), "array 0000A");
    EXPECT_EQ(facade.getArrayName(machine->a1, 0), "");
    EXPECT_EQ(facade.getArrayName(machine->c1, 0), "");
}

TEST_F(CMFacadeNamesTest, DeviceNames)
{
    const std::string tapeDriveId = machine->t1->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
    // Makes sure the comparison below is not between two empty texts; the tape drive is named by
    // its unique ID.
    EXPECT_FALSE(tapeDriveId.empty());
    EXPECT_EQ(facade.getDeviceName(machine->t1, 0), tapeDriveId);
    EXPECT_EQ(facade.getDeviceName(machine->arrayB, 0), "array B");
    EXPECT_EQ(facade.getDeviceName(machine->ld2, 6), "logicaldrive 00002");
    EXPECT_EQ(facade.getDeviceName(machine->a1, 0), "physicaldrive 1I:1:1");
    // Each part of the location is padded on its own: "1I" becomes "0001I" and "1" becomes
    // "00001".
    EXPECT_EQ(facade.getDeviceName(machine->a1, 6), "physicaldrive 0001I:00001:00001");
    EXPECT_EQ(facade.getDeviceName(machine->x2, 0), "physicaldrive 1:2");
    EXPECT_EQ(facade.getDeviceName(machine->y1, 0), "physicaldrive 1:5");
    EXPECT_EQ(facade.getDeviceName(machine->c1, 0), "Vantis Tuvell in Slot 1");
    // A storage system has no name of its own here and falls through to the controller wording.
    EXPECT_EQ(facade.getDeviceName(machine->ss, 0), "Unknown Controller");
    // The width has no effect on enclosure descriptions.
    EXPECT_EQ(facade.getDeviceName(machine->e1, 6), "Storage Enclosure at Port 1E, Box 1");
    EXPECT_EQ(facade.getDeviceName(machine->s1, 0), "Enclosure SEP (Model VANTIS JBOD 12G)");
}

} // namespace
