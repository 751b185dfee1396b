/*
 * Builds the report trees that tests render, and turns a rendering into a string. node() creates a
 * composite, fills its metadata and hangs it under a parent; the two tree structs chain such calls
 * in their member initialisers, so constructing a struct builds a whole tree and its members give
 * direct access to the nodes. render() passes a collecting stream to a node's Render and returns
 * the text.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "common/OutputStream.h"
#include "common/String.h"
#include "diagnostics/report/Property.h"

// Small report trees for the rendering tests.
namespace ReportTest {

using QVYUDCOMMON::PropertyPtr;
using Metadata = std::initializer_list<std::pair<const char*, std::string>>;

// A node with its metadata, attached to the parent when one is given.
inline PropertyPtr node(const char* name, Metadata metadata = {}, const PropertyPtr& parent = PropertyPtr())
{
    PropertyPtr created(new QVYUDCOMMON::PropertyComposite(Common::string(name)));
    for (const auto& [key, value] : metadata) {
        created->SetMetaData(Common::string(key), Common::string(std::string_view(value)));
    }
    if (parent) {
        // Once attached, the node is reachable through its parent, so callers may ignore the
        // returned pointer.
        parent->AddProperty(created);
    }
    return created;
}

// Collects a rendering as one text.
class TextStream : public Common::OutputStream {
public:
    void write(const void* bytes, const std::size_t& length) override
    {
        // A rendering may arrive in several pieces; each is appended by its length, so a zero byte
        // does not end it.
        text.append(static_cast<const char*>(bytes), length);
    }
    std::string text;
};

// The depth is the level to render at and has to be given for a node below the root; it is not
// looked up from the tree.
inline std::string render(const PropertyPtr& property, int reportType, unsigned depth = 0)
{
    TextStream out;
    property->Render(out, reportType, depth);
    return out.text;
}

// The diagnostic report of a controller with a failed drive and a storage system.
struct DiagnosticReportTree {
    // Members are initialised in the order of their declaration, so a parent has to stand above
    // its children; a node placed above its parent would be handed a pointer that is not built
    // yet. The same order decides how siblings are attached.
    PropertyPtr root = QVYUDCOMMON::PropertyFactory::GetRoot(Common::string("YORReport"));
    PropertyPtr version = node("MetaProperty", {{"id", "Diagnostic Module Version"}, {"value", "8.0.4"}}, root);
    PropertyPtr time =
        node("MetaProperty", {{"id", "Time Generated"}, {"value", "Monday May 04, 2026 3:07:09PM"}}, root);
    PropertyPtr controller =
        node("Device", {{"id", "ctl1"}, {"marketingName", "Vantis P400 in slot 1"}, {"deviceType", "ArrayController"}},
             root);
    // The variation becomes part of the rendered title: Controller Status (Cached).
    PropertyPtr status = node("MetaStructure", {{"id", "Controller Status"}, {"variation", "Cached"}}, controller);
    PropertyPtr statusItem = node("MetaProperty", {{"id", "Status"}, {"value", "OK"}}, status);
    PropertyPtr ports = node("MetaPropertyStructure", {{"id", "Ports"}}, status);
    PropertyPtr portRow = node("Row", {}, ports);
    PropertyPtr portCell = node("Cell", {{"id", "Port"}, {"value", "1I"}}, portRow);
    PropertyPtr speedCell = node("Cell", {{"id", "Speed"}, {"value", "6G"}}, portRow);
    PropertyPtr drive = node(
        "Device",
        {{"id", "ctl1,pd1"}, {"marketingName", "Physical Drive (300 GB SAS) 1I:1:1"}, {"deviceType", "PhysicalDrive"}},
        controller);
    PropertyPtr driveInfo = node("MetaStructure", {{"id", "Physical Drive Info"}}, drive);
    // Holds characters that markup has to escape, then the bytes 0x92 and 0x01, which cannot stand
    // as they are in a UTF-8 XML document. The first hex escape ends before the t because t is no
    // hexadecimal digit.
    PropertyPtr serial =
        node("MetaProperty", {{"id", "Serial Number"}, {"value", "A&B <x> \"q\" couldn\x92t\x01"}}, driveInfo);
    PropertyPtr errors = node("Errors", {}, controller);
    // Carries the same id and name as the drive above; the consolidated error report prints that
    // name.
    PropertyPtr failure = node("Message",
                               {{"id", "ctl1,pd1"},
                                {"marketingName", "Physical Drive (300 GB SAS) 1I:1:1"},
                                {"severity", "Critical"},
                                {"message", "The physical drive has failed."}},
                               errors);
    PropertyPtr storageSystem =
        node("Device", {{"id", "sys1"}, {"marketingName", "Box in Rack 2"}, {"deviceType", "StorageSystem"}}, root);
};

// The wear report of one controller with one solid-state drive.
struct WearReportTree {
    PropertyPtr root = QVYUDCOMMON::PropertyFactory::GetRoot(Common::string("VantisSSDWearGaugeReport"));
    PropertyPtr version = node("MetaProperty", {{"id", "Diagnostic Module Version"}, {"value", "8.0.4"}}, root);
    PropertyPtr controller =
        node("Device", {{"id", "ctl1"}, {"marketingName", "Vantis P400 in slot 1"}, {"deviceType", "ArrayController"}},
             root);
    PropertyPtr identify = node("MetaStructure", {{"id", "Identify Controller"}}, controller);
    PropertyPtr firmware = node("MetaProperty", {{"id", "Firmware"}, {"value", "5.\\02"}}, identify);
    PropertyPtr drive = node("Device",
                             {{"id", "ctl1,pd1"},
                              {"marketingName", "Physical Drive (200 GB Solid State SAS) 1I:1:1"},
                              {"deviceType", "PhysicalDrive"}},
                             controller);
    PropertyPtr gauge = node("MetaStructure", {{"id", "VantisSSD Wear Gauge"}}, drive);
    // The metaValue is a word for the figure in value; the wear text shows both as Good (98%).
    PropertyPtr used =
        node("MetaProperty", {{"id", "Usage Remaining"}, {"value", "98%"}, {"metaValue", "Good"}}, gauge);
    PropertyPtr info = node("MetaStructure", {{"id", "Physical Drive Info"}}, drive);
    // The quotes and the line feed would break a JSON string if they were written raw.
    PropertyPtr model = node("MetaProperty", {{"id", "Model"}, {"value", "QV \"200\"\nSSD"}}, info);
};

} // namespace ReportTest
