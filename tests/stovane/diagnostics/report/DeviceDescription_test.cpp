/*
 * Checks the one-line titles that getDeviceDescription builds from a device's attributes, and the
 * lookup of a related device by getAssociatedDeviceDescription. Tables of cases go through
 * expectTitles, which builds one device per row and compares the returned text exactly. Where a
 * title depends on the parent's type, the tests build a small tree from the root down, because a
 * device is handed its parent at creation. Each test builds its own devices, so the tests can run
 * in any order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReportTestDevices.h"
#include "diagnostics/report/DeviceDescription.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::getDeviceDescription;

// One row of a title table. The label is used twice, as the key of the device and as the text
// shown on a failure, so give each row of a table its own.
struct TitleCase {
    const char* label;
    // Leaving an attribute out is not the same input as giving it an empty value, and the tables
    // use both forms.
    Attributes attributes;
    // Compared as a whole, blanks at the end included, as in "SATA Array ". An empty title says
    // that the device gets no description.
    const char* title;
};

// Runs a table against devices that all hang under the same parent. The default is an empty
// pointer, for titles that do not depend on a parent.
void expectTitles(const std::vector<TitleCase>& cases, const Common::shared_ptr<Core::Device>& parent = {})
{
    for (const TitleCase& c : cases) {
        // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed label is what
        // identifies the failing row.
        EXPECT_EQ(getDeviceDescription(device(c.label, c.attributes, parent)), c.title) << c.label;
    }
}

// The title starts with the marketing name; the failed controller, which has none, falls back to
// "Vantis Controller". Only the active and standby redundant states add a suffix, any other tested
// state adds nothing. For a non Vantis controller an empty name must not leave a dangling colon. A
// host bus adapter, a phy and a device without a type give an empty text, not a generic title.
TEST(DeviceDescription, Controllers)
{
    expectTitles({
        {"marketed in a slot",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
          {"ATTR_NAME_MARKETING_NAME", "Vantis P400"},
          {"ATTR_NAME_SLOT", "3"}},
         "Vantis P400 in slot 3"},
        {"active redundant",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
          {"ATTR_NAME_MARKETING_NAME", "Vantis P400"},
          {"ATTR_NAME_REDUNDANT_STATE", "ATTR_VALUE_REDUNDANT_STATE_ACTIVE"}},
         "Vantis P400 (Active)"},
        {"standby redundant",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER"},
          {"ATTR_NAME_REDUNDANT_STATE", "ATTR_VALUE_REDUNDANT_STATE_STANDBY"}},
         "Vantis Controller (Standby)"},
        {"other redundant state",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
          {"ATTR_NAME_MARKETING_NAME", "Vantis P400"},
          {"ATTR_NAME_REDUNDANT_STATE", "ATTR_VALUE_REDUNDANT_STATE_OTHER"}},
         "Vantis P400"},
        {"storage system",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_SYSTEM"},
          {"ATTR_NAME_MARKETING_NAME", "Box 2000"},
          {"ATTR_NAME_BOX_NAME", "Rack 1"}},
         "Box 2000 in Rack 1"},
        {"non Vantis with name",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER"}, {"ATTR_NAME_MARKETING_NAME", "Other HBA"}},
         "Non Vantis Controller: Other HBA"},
        {"non Vantis with empty name",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER"}, {"ATTR_NAME_MARKETING_NAME", ""}},
         "Non Vantis Controller"},
        {"host bus adapter", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA"}}, ""},
        {"phy", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHY"}}, ""},
        {"no type", {}, ""},
    });
}

// The size comes from the block count: 585937500 blocks of 512 bytes are 300,000,000,000 bytes,
// shown in decimal units as 300 GB. Tape drives share the location rules of physical drives, while
// non Vantis drives have a wording of their own, without a location.
TEST(DeviceDescription, PhysicalAndTapeDrives)
{
    const char* drive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
    // Port, box and bay are joined by colons and a missing part is skipped together with its
    // colon. Box "0" counts as missing, so port 2E, box 0, bay 7 gives 2E:7. In the SCSI form only
    // the bus is raised by one: bus 0, ID 5 gives 1:5. An interface that is present but has no
    // name still adds its separating blank, "(300 GB )", whereas an absent one does not. The non
    // Vantis rows name the interface for a solid state drive but not for plain SAS.
    expectTitles({
        {"size and SAS",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_TOTAL_BLOCKS", "585937500"},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
          {"ATTR_NAME_PORT", "1I"},
          {"ATTR_NAME_BOX", "1"},
          {"ATTR_NAME_BAY", "2"}},
         "Physical Drive (300 GB SAS) 1I:1:2"},
        {"interface outside the table keeps the blank",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_TOTAL_BLOCKS", "585937500"},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SMP"},
          {"ATTR_NAME_PORT", "1I"},
          {"ATTR_NAME_BOX", "1"},
          {"ATTR_NAME_BAY", "2"}},
         "Physical Drive (300 GB ) 1I:1:2"},
        {"size without interface is set off too",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_TOTAL_BLOCKS", "585937500"},
          {"ATTR_NAME_PORT", "1I"},
          {"ATTR_NAME_BOX", "1"},
          {"ATTR_NAME_BAY", "2"}},
         "Physical Drive (300 GB) 1I:1:2"},
        {"interface without size",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"},
          {"ATTR_NAME_BOX", "1"},
          {"ATTR_NAME_BAY", "4"}},
         "Physical Drive (Solid State SATA) 1:4"},
        {"box 0 is left out",
         {{"ATTR_NAME_TYPE", drive}, {"ATTR_NAME_PORT", "2E"}, {"ATTR_NAME_BOX", "0"}, {"ATTR_NAME_BAY", "7"}},
         "Physical Drive 2E:7"},
        {"unknown location values",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_PORT", "ATTR_VALUE_PORT_UNKNOWN"},
          {"ATTR_NAME_BOX", "ATTR_VALUE_BOX_UNKNOWN"},
          {"ATTR_NAME_BAY", "ATTR_VALUE_BAY_UNKNOWN"}},
         "Physical Drive Unknown:Unknown:Unknown"},
        {"SCSI form counts the bus from 1",
         {{"ATTR_NAME_TYPE", drive}, {"ATTR_NAME_SCSI_BUS", "0"}, {"ATTR_NAME_SCSI_ID", "5"}},
         "Physical Drive 1:5"},
        {"tape drive with bay only",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_TAPE_DRIVE"}, {"ATTR_NAME_BOX", "0"}, {"ATTR_NAME_BAY", "3"}},
         "Tape Drive 3"},
        {"non Vantis solid state drive",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE"},
          {"ATTR_NAME_TOTAL_BLOCKS", "585937500"},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"},
          {"ATTR_NAME_SERIAL_NUMBER", "SN1"}},
         "300 GB Non Vantis Solid State SATA Drive (SN: SN1)"},
        {"non Vantis plain drive",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE"},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}},
         "Non Vantis Drive"},
    });
}

// Drive numbers are stored from 0 and shown from 1, and the same holds for the primary of a
// caching drive: number 3 with primary 2 reads "Logical Drive 4 (VantisCache for Logical Drive
// 3)". Without the primary the whole suffix is dropped, even though the type says cache.
TEST(DeviceDescription, LogicalDrivesArraysAndCages)
{
    // An array without an interface is called "Unknown", and one without a label keeps the blank
    // before it. For cages the duplex location wins over the port: the value X gives "(Unknown)"
    // although port 1 is set. Port 0 is a real port here and is shown, unlike box 0 of a drive.
    expectTitles({
        {"logical drive counted from 1",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}},
         "Logical Drive 1"},
        {"caching logical drive",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
          {"ATTR_NAME_DRIVE_NUMBER", "3"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"},
          {"ATTR_NAME_PRIMARY_LUN", "2"}},
         "Logical Drive 4 (VantisCache for Logical Drive 3)"},
        {"caching logical drive without primary",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
          {"ATTR_NAME_DRIVE_NUMBER", "3"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         "Logical Drive 4"},
        {"array without interface",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}, {"ATTR_NAME_ARRAY_LABEL", "A"}},
         "Unknown Array A"},
        {"caching solid state array",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"},
          {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"},
          {"ATTR_NAME_ARRAY_LABEL", "B"}},
         "SAS Solid State VantisCache Array B"},
        {"array without label",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}},
         "SATA Array "},
        {"cage at the bottom",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"},
          {"ATTR_NAME_DUPLEX_LOCATION", "ATTR_VALUE_DUPLEX_LOCATION_BOTTOM"}},
         "Drive Cage (Bottom)"},
        {"cage at an odd place",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"},
          {"ATTR_NAME_DUPLEX_LOCATION", "X"},
          {"ATTR_NAME_PORT", "1"}},
         "Drive Cage (Unknown)"},
        {"cage on a port",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}, {"ATTR_NAME_PORT", "0"}},
         "Drive Cage on Port 0"},
        {"plain cage", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DRIVE_CAGE"}}, "Drive Cage"},
    });
}

TEST(DeviceDescription, EnclosuresSepsAndExpandersByTheirParent)
{
    // A device reaches its parent through the parent's own entry, so the tree has a root.
    const auto root = device("root", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
    // Parent of every row in the table below. Its type matters: it is what turns a bare expander
    // into a "Controller Expander".
    const auto controller = device("ctl", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}, root);
    const char* enclosure = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
    // The marketing name "Storage Enclosure" counts as generic and gives way to the product ID. An
    // empty port or box is treated like a missing one, so only the other half of the location
    // appears. An internal enclosure under this controller shows its name only when it also has a
    // serial number. With a vendor alone the SEP text keeps one blank after it, "(QV )", while
    // vendor "QV" and product " P1 " give "(QV P1)".
    expectTitles(
        {
            {"generic name replaced by the product",
             {{"ATTR_NAME_TYPE", enclosure},
              {"ATTR_NAME_MARKETING_NAME", "Storage Enclosure"},
              {"ATTR_NAME_PRODUCT_ID", "D2700"},
              {"ATTR_NAME_PORT", "1E"},
              {"ATTR_NAME_BOX", "1"}},
             "D2700 at Port 1E : Box 1"},
            {"box only",
             {{"ATTR_NAME_TYPE", enclosure}, {"ATTR_NAME_PORT", ""}, {"ATTR_NAME_BOX", "2"}},
             "Storage Enclosure at Box 2"},
            {"port only",
             {{"ATTR_NAME_TYPE", enclosure}, {"ATTR_NAME_PORT", "2I"}, {"ATTR_NAME_BOX", ""}},
             "Storage Enclosure at Port 2I"},
            {"internal without serial number",
             {{"ATTR_NAME_TYPE", enclosure},
              {"ATTR_NAME_MARKETING_NAME", "Shelf"},
              {"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL"}},
             "Internal Drive Cage"},
            {"internal with name and serial number",
             {{"ATTR_NAME_TYPE", enclosure},
              {"ATTR_NAME_MARKETING_NAME", "Shelf"},
              {"ATTR_NAME_SERIAL_NUMBER", "S1"},
              {"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL"}},
             "Shelf"},
            {"SEP without identity", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}}, "SEP ()"},
            {"SEP with vendor only",
             {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}, {"ATTR_NAME_VENDOR_ID", " QV "}},
             "SEP (QV )"},
            {"SEP named SEP has no name",
             {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"},
              {"ATTR_NAME_MARKETING_NAME", "SEP"},
              {"ATTR_NAME_VENDOR_ID", "QV"},
              {"ATTR_NAME_PRODUCT_ID", " P1 "}},
             "SEP (QV P1)"},
            {"marketed SEP",
             {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}, {"ATTR_NAME_MARKETING_NAME", "Backplane"}},
             "Backplane"},
            {"expander under a controller", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_EXPANDER"}}, "Controller Expander"},
        },
        controller);
    // An enclosure as parent changes the wording: the SEP that reads "SEP ()" under the controller
    // becomes "Enclosure SEP ()" here.
    const auto box = device("box", {{"ATTR_NAME_TYPE", enclosure}}, controller);
    EXPECT_EQ(getDeviceDescription(device("sep", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}}, box)),
              "Enclosure SEP ()");
    EXPECT_EQ(getDeviceDescription(device("exp", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_EXPANDER"}}, box)),
              "Enclosure Expander");
    // The root is neither a controller nor an enclosure, so the expander gets no prefix.
    EXPECT_EQ(getDeviceDescription(device("exp2", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_EXPANDER"}}, root)), "Expander");
    const auto system = device("sys", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_SYSTEM"}}, root);
    // The attributes are those of the row "internal with name and serial number", which gives
    // "Shelf" under a controller. Only the parent differs, so this pins that a storage system as
    // parent hides the name.
    EXPECT_EQ(getDeviceDescription(device("enc",
                                          {{"ATTR_NAME_TYPE", enclosure},
                                           {"ATTR_NAME_MARKETING_NAME", "Shelf"},
                                           {"ATTR_NAME_SERIAL_NUMBER", "S1"},
                                           {"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL"}},
                                          system)),
              "Internal Drive Cage");
}

// The lookup starts from a device and a set of attribute values to match, and returns the title of
// the device it finds. The tree is root, controller, then a physical and a logical drive side by
// side.
TEST(DeviceDescription, AssociatedDevices)
{
    const auto root = device("root", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
    const auto controller = device("ctl",
                                   {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                                    {"ATTR_NAME_MARKETING_NAME", "Vantis P400"},
                                    {"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_LOCAL"}},
                                   root);
    // The port is listed last on purpose of the expected title: "1I:1:3" puts it first, whatever
    // the order of the attributes.
    const auto drive = device("pd",
                              {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                               {"ATTR_NAME_BOX", "1"},
                               {"ATTR_NAME_BAY", "3"},
                               {"ATTR_NAME_PORT", "1I"}},
                              controller);
    const auto logical = device(
        "ld", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}}, controller);
    using Criteria = QVYUDCOMMON::AssociationCriteria;
    // Turns literal pairs into the map the lookup takes. A name given twice keeps its last value,
    // since each entry is assigned by key.
    const auto criteria = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        Criteria map;
        for (const auto& [name, value] : entries) {
            map[Common::string(name)] = Core::AttributeValue(Common::string(value));
        }
        return map;
    };
    // The search reaches the physical drive from the logical one, which is its sibling and not its
    // ancestor. Bay 3 and box 1 both fit that drive.
    EXPECT_EQ(QVYUDCOMMON::getAssociatedDeviceDescription(criteria({{"ATTR_NAME_BAY", "3"}, {"ATTR_NAME_BOX", "1"}}),
                                                          logical),
              "Physical Drive 1I:1:3");
    // With no criteria, the physical drive leads to the controller above it.
    EXPECT_EQ(QVYUDCOMMON::getAssociatedDeviceDescription(criteria({}), drive), "Vantis P400");
    // Criteria that nothing meets give an empty text; the lookup does not fall back to the
    // controller as it does without criteria.
    EXPECT_EQ(QVYUDCOMMON::getAssociatedDeviceDescription(criteria({{"ATTR_NAME_BAY", "9"}}), drive), "");
    // The root has no device above it to describe, so the result is empty and not an error.
    EXPECT_EQ(QVYUDCOMMON::getAssociatedDeviceDescription(criteria({}), root), "");
}

} // namespace
