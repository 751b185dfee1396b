/*
 * Checks the exact text VisitorDebugXML writes for a device and the tree below it. Each test
 * builds a small tree, Xml() runs one visitor over its top device into a recording stream and
 * joins the recorded pieces, and the result is compared with a literal string. The expected
 * strings fix the order within an element: attributes, then operations or associations, then child
 * devices, with the device's type as the element name. Spacing counts as well, so a change in the
 * writer's blanks fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelTrees.h"
#include "TestDevices.h"
#include "core/Capability.h"
#include "core/DeviceAssociation.h"
#include "core/VisitorDebugXML.h"
#include "interface/MAVEModNames.h"
#include "support/RecordingOutputStream.h"

namespace {

using CoreTest::Attach;
using CoreTest::MakeTyped;
using CoreTest::Node;
using CoreTest::Publish;

// The text the visitor writes for the device.
std::string Xml(Core::Device& device, bool* succeeded = nullptr)
{
    // The shared pointer below owns the stream. The raw pointer is kept to reach the recorded
    // pieces through the derived type, and is valid while `stream` is in scope.
    auto* recording = new TestSupport::RecordingOutputStream;
    Common::shared_ptr<Common::OutputStream> stream(recording);
    VisitorDebugXML visitor(stream);
    const Core::OperationReturn result = visitor.Visit(&device);
    if (succeeded != nullptr) {
        *succeeded = result.IsSuccess();
    }
    std::string text;
    for (const std::string& piece : recording->pieces) {
        text += piece;
    }
    return text;
}

// Returns the concrete type so that a case can still set the `capability` field before it hands
// the operation to a device.
Common::shared_ptr<CoreTest::ScriptedOperation> Operation(const char* name)
{
    return Common::shared_ptr<CoreTest::ScriptedOperation>(new CoreTest::ScriptedOperation(name));
}

Common::shared_ptr<Core::Capability> CapabilityWith(const char* name, const char* value)
{
    Common::shared_ptr<Core::Capability> capability(new Core::Capability);
    capability->PublishAttribute(Core::Attribute(name, Core::AttributeValue(value)));
    return capability;
}

TEST(VisitorDebugXMLTest, DeviceElementsHoldTheirPiecesInOrder)
{
    struct Case {
        const char* what;
        void (*build)(CoreTest::TestComposite&);
        const char* xml;
    };
    const Case cases[] = {
        {"device without type or pieces", [](CoreTest::TestComposite& device) { device.ClearAttributes(); },
         "<></>"},
        {"attributes in name order",
         [](CoreTest::TestComposite& device) {
             // Published in reverse, so the expected N1 before N2 shows sorting and not insertion
             // order.
             Publish(device, "N2", "W");
             Publish(device, "N1", "V");
         },
         "<T><Attribute ATTR_NAME_TYPE=\"T\" /><Attribute N1=\"V\" /><Attribute N2=\"W\" /></T>"},
        {"value cut at its NUL byte, quote kept",
         [](CoreTest::TestComposite& device) {
             // The explicit length 5 carries the NUL and the c behind it into the string. The
             // expected text stops after b, and its quote is not escaped.
             device.PublishAttribute(Core::Attribute("N", Core::AttributeValue(Common::string("a\"b\0c", 5))));
         },
         "<T><Attribute ATTR_NAME_TYPE=\"T\" /><Attribute N=\"a\"b\" /></T>"},
        {"capability without children writes nothing",
         [](CoreTest::TestComposite& device) {
             // This capability has an attribute but no nested capability, so the Operation element
             // is expected to stay empty.
             auto operation = Operation("X");
             operation->capability = CapabilityWith("ATTR_NAME_ACTION", "ATTR_VALUE_ACTION_NONE");
             device.AddOperation(operation);
         },
         "<T><Attribute ATTR_NAME_TYPE=\"T\" /><Operation Name=\"X\"></Operation></T>"},
        {"capability tree",
         [](CoreTest::TestComposite& device) {
             auto operation = Operation("X");
             operation->capability = CapabilityWith("k", "1");
             // One nested capability is enough for the outer one to be written too, with the inner
             // element inside it.
             operation->capability->PublishCapability(CapabilityWith("j", "2"));
             device.AddOperation(operation);
         },
         "<T><Attribute ATTR_NAME_TYPE=\"T\" /><Operation Name=\"X\"><ATTR_NAME_CAPABILITY k=\"1\">"
         "<ATTR_NAME_CAPABILITY j=\"2\"></ATTR_NAME_CAPABILITY></ATTR_NAME_CAPABILITY></Operation></T>"},
        {"unavailable-operation records",
         [](CoreTest::TestComposite& device) {
             Common::shared_ptr<Core::AttributeSource> record(new Core::AttributeSource);
             record->PublishAttribute(Core::Attribute("R", Core::AttributeValue("why")));
             // Published after R but expected before it, because a record's attributes also come
             // out in name order.
             record->PublishAttribute(Core::Attribute("ATTR_NAME_OPERATION_NAME", Core::AttributeValue("Y")));
             device.AddUnavailableRecord(record);
             device.AddUnavailableRecord(Common::shared_ptr<Core::AttributeSource>(new Core::AttributeSource));
         },
         "<T><Attribute ATTR_NAME_TYPE=\"T\" /><UnavailableOperation  ATTR_NAME_OPERATION_NAME=\"Y\" R=\"why\"/>"
         "<UnavailableOperation /></T>"},
    };
    for (const Case& test : cases) {
        // Each case gets a fresh device, so pieces added by one build function cannot show up in
        // the next case's text.
        Node device = MakeTyped("d", "T");
        test.build(*device);
        bool succeeded = false;
        EXPECT_EQ(Xml(*device, &succeeded), test.xml) << test.what;
        EXPECT_TRUE(succeeded) << test.what;
    }
}

TEST(VisitorDebugXMLTest, AssociationsListTheUniqueIdsOfTheirDevices)
{
    Node root = MakeTyped("root", "R");
    Node controller = Attach(*root, MakeTyped("c", "C"));
    Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation("A"));
    association->PublishDevice(controller);
    root->PublishAssociation(association);

    const std::string xml = Xml(*root);
    // The unique id joins the parent's id and the device's key with a comma. The string ends in
    // the child's opening tag, so a match also shows that the association stands directly before
    // the children.
    const std::string expected = "<Association name=\"A\"><device ATTR_NAME_UNIQUE_ID=\"root,c\" /></Association><C>";
    EXPECT_NE(xml.find(expected), std::string::npos) << xml;
}

TEST(VisitorDebugXMLTest, ChildrenFollowTheirParentsPiecesInChildOrder)
{
    Node root = MakeTyped("root", "R");
    Node controller = Attach(*root, MakeTyped("c", "C"));
    Attach(*controller, MakeTyped("d1", "D"));
    Attach(*controller, MakeTyped("d2", "D"));
    // Added after both drives are attached, yet expected ahead of them: the position in the text
    // depends on the kind of piece, not on when it was added.
    controller->AddOperation(Operation("OP"));

    EXPECT_EQ(Xml(*root), "<R><Attribute ATTR_NAME_TYPE=\"R\" />"
                          "<C><Attribute ATTR_NAME_TYPE=\"C\" /><Attribute ATTR_NAME_UNIQUE_ID=\"root,c\" />"
                          "<Operation Name=\"OP\"></Operation>"
                          "<D><Attribute ATTR_NAME_TYPE=\"D\" /><Attribute ATTR_NAME_UNIQUE_ID=\"root,c,d1\" /></D>"
                          "<D><Attribute ATTR_NAME_TYPE=\"D\" /><Attribute ATTR_NAME_UNIQUE_ID=\"root,c,d2\" /></D>"
                          "</C></R>");
}

}  // namespace
