/*
 * Checks the JSON form of the wear gauge report in two ways. Where blanks, separators and line
 * ends matter, the raw text is compared, because a parser would ignore them; where structure
 * matters, the text is parsed with nlohmann::json and its members are counted. The json() helper
 * renders a tree built with node(), and the order in which children are added is part of the
 * input, since it decides which of them reach the lists.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ReportTreeFixtures.h"

namespace {

using namespace ReportTest;

const std::string CRLF = "\r\n";

std::string json(const PropertyPtr& root)
{
    return render(root, 6);
}

// A root with no children gives an empty object without the two lists. The blanks after the first
// brace and around the colon are part of the expected bytes.
TEST(JsonWriter, RootWithoutChildren)
{
    EXPECT_EQ(json(node("VantisSSDWearGaugeReport")), "{ \r\n   \"VantisSSDWearGaugeReport\" : \r\n   {\r\n   }\r\n}");
}

// The attributes are given as value, id, metaValue but come out sorted by name. An item without
// attributes becomes braces around an empty line, and items are separated by a comma followed by a
// blank.
TEST(JsonWriter, ItemObjectsAndTheirSeparators)
{
    const PropertyPtr root = node("VantisSSDWearGaugeReport");
    node("MetaProperty", {{"value", "1"}, {"id", "A"}, {"metaValue", "one"}}, root);
    node("MetaProperty", {}, root);
    const std::string text = json(root);
    EXPECT_NE(text.find("         {\r\n            \"id\" : \"A\",\r\n            \"metaValue\" : \"one\",\r\n"
                        "            \"value\" : \"1\"\r\n         }, \r\n         {\r\n\r\n         }\r\n      ],"),
              std::string::npos)
        << text;
}

// The writer takes the items at the front, then the devices that follow directly, and stops there.
// In item, device, item, device the second pair is therefore dropped, and an Errors node in front
// leaves both lists empty.
TEST(JsonWriter, RunsOfItemsThenDevices)
{
    struct Case {
        const char* label;
        std::vector<const char*> children;
        std::size_t items;
        std::size_t devices;
    };
    const Case cases[] = {
        {"device first", {"Device"}, 0, 1},
        {"item, device, item, device", {"MetaProperty", "Device", "MetaProperty", "Device"}, 1, 1},
        {"another name first", {"Errors", "MetaProperty", "Device"}, 0, 0},
        {"two devices", {"MetaProperty", "Device", "Device"}, 1, 2},
    };
    for (const Case& c : cases) {
        const PropertyPtr root = node("VantisSSDWearGaugeReport");
        for (const char* name : c.children) {
            node(name, {{"id", name}}, root);
        }
        const auto report = nlohmann::json::parse(json(root)).at("VantisSSDWearGaugeReport");
        // at() throws if the key is absent, so this also proves that an empty list is still
        // written.
        EXPECT_EQ(report.at("MetaPropertyList").size(), c.items) << c.label;
        EXPECT_EQ(report.at("DeviceList").size(), c.devices) << c.label;
    }
}

TEST(JsonWriter, DeviceGroupsAndChildDevices)
{
    const PropertyPtr root = node("VantisSSDWearGaugeReport");
    const PropertyPtr device =
        node("Device", {{"id", "c"}, {"marketingName", "C"}, {"deviceType", "ArrayController"}}, root);
    // The group's key is its id with the blanks removed, and its variation is not written.
    const PropertyPtr info = node("MetaStructure", {{"id", "Physical Drive Info"}, {"variation", "V"}}, device);
    node("MetaProperty", {{"id", "a"}}, info);
    // Stands between two items to show that a table is passed over without ending the list: a and
    // b both remain.
    node("MetaPropertyStructure", {{"id", "table"}}, info);
    node("MetaProperty", {{"id", "b"}}, info);
    node("MetaStructure", {{"id", "Unlisted Group"}}, device);
    node("Errors", {}, device);
    node("MetaProperty", {{"id", "loose"}}, device);
    node("Device", {{"id", "d1"}}, device);
    node("Device", {{"id", "d2"}}, device);
    const std::string text = json(root);
    const auto parsed = nlohmann::json::parse(text).at("VantisSSDWearGaugeReport").at("DeviceList").at(0);
    EXPECT_EQ(parsed.at("PhysicalDriveInfo").size(), 2u);
    EXPECT_EQ(parsed.at("PhysicalDriveInfo").at(1).at("id"), "b");
    EXPECT_EQ(parsed.at("DeviceList").size(), 2u);
    EXPECT_EQ(parsed.at("DeviceList").at(1).at("id"), "d2");
    EXPECT_FALSE(parsed.contains("variation"));
    // The five members are id, marketingName, deviceType, PhysicalDriveInfo and DeviceList. The
    // unlisted group, the Errors node and the loose item leave no key behind.
    EXPECT_EQ(parsed.size(), 5u);
    // Child devices are separated by a comma without a blank.
    EXPECT_NE(text.find("}," + CRLF + std::string(15, ' ') + "{"), std::string::npos) << text;
}

// Puts a group between two child devices. It must become a member of the outer device, and the
// device list must still hold both d1 and d2.
TEST(JsonWriter, GroupAfterAChildDeviceStillBelongsToTheDevice)
{
    const PropertyPtr root = node("VantisSSDWearGaugeReport");
    const PropertyPtr device = node("Device", {{"id", "c"}}, root);
    node("Device", {{"id", "d1"}}, device);
    const PropertyPtr gauge = node("MetaStructure", {{"id", "VantisSSD Wear Gauge"}}, device);
    node("MetaProperty", {{"id", "Usage"}, {"value", "90%"}}, gauge);
    node("Device", {{"id", "d2"}}, device);
    const auto parsed = nlohmann::json::parse(json(root)).at("VantisSSDWearGaugeReport").at("DeviceList").at(0);
    EXPECT_EQ(parsed.at("VantisSSDWearGauge").at(0).at("value"), "90%");
    EXPECT_EQ(parsed.at("DeviceList").size(), 2u);
}

TEST(JsonWriter, TextsAreEscapedAsStringContents)
{
    struct Case {
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir", "C:\\\\dir"},
        {"a\nb", "a\\u000ab"},
        {std::string("\x01\x1f", 2), "\\u0001\\u001f"},
        {"<&'>", "<&'>"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"couldn\x92t", "couldn\xE2\x80\x99t"},
    };
    for (const Case& c : cases) {
        const PropertyPtr root = node("VantisSSDWearGaugeReport");
        // The quote in the attribute name checks that keys are escaped as well as values.
        node("MetaProperty", {{"k\"ey", c.value}}, root);
        const std::string text = json(root);
        EXPECT_NE(text.find("\"k\\\"ey\" : \"" + c.written + "\""), std::string::npos) << text;
        EXPECT_EQ(nlohmann::json::parse(text).at("VantisSSDWearGaugeReport").at("MetaPropertyList").at(0).size(), 1u);
    }
}

TEST(JsonWriter, OnlyTheLastByteEndsWithoutLineEnd)
{
    WearReportTree wear;
    const std::string text = json(wear.root);
    EXPECT_EQ(text.back(), '}');
    std::size_t lineStart = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1)) {
        // A line feed without a carriage return before it would mean mixed line ends.
        EXPECT_EQ(text[end - 1], '\r') << "line starting at " << lineStart;
        lineStart = end + 1;
    }
}

} // namespace
