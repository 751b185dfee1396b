/*
 * Writes a device and everything below it to a stream as one XML element. Visit walks depth first:
 * an opening tag named after the device's type, then attributes, operations with their
 * capabilities, unavailable operations, associations and children, then the closing tag.
 * WriteChildren calls Visit again for each child, which is how the elements nest. Text goes to the
 * stream as it is met, so the order of the calls is the order of the output.
 */
#include "core/VisitorDebugXML.h"

#include <cstring>

#include "common/ProcessMutex.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"

namespace {

using Lock = Common::Synchronization::ScopedMutexLock<Core::Device::Mutex>;

// Takes no lock itself; Visit calls it while holding the device's lock.
Common::string TypeText(const Core::Device& device)
{
    return device.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE);
}

// The unique id of a device of an association, read under that device's lock.
Common::string UniqueIdOf(const Core::Device& device)
{
    // The shared pointer is declared before the lock and so destroyed after it, which keeps the
    // mutex alive until it has been unlocked, even if the device takes another one meanwhile.
    Common::shared_ptr<Core::Device::Mutex> mutex = device.GetMutex();
    Lock lock(*mutex);
    return device.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
}

}  // namespace

VisitorDebugXML::VisitorDebugXML(const Common::shared_ptr<Common::OutputStream>& stream) : m_stream(stream) {}

// The device's lock is held for its whole element, children included, so locks are taken
// from the parent towards the children.
Core::OperationReturn VisitorDebugXML::Visit(Core::Device* device)
{
    // The device must not be null, as it is used without a check.
    Common::shared_ptr<Core::Device::Mutex> mutex = device->GetMutex();
    Lock lock(*mutex);
    Write("<");
    Write(TypeText(*device));
    Write(">");
    WriteAttributes(*device);
    WriteOperations(*device);
    WriteUnavailableOperations(*device);
    WriteAssociations(*device);
    WriteChildren(*device);
    Write("</");
    // The type is read a second time under the same lock, so a thread that respects the lock
    // cannot make the two tags differ.
    Write(TypeText(*device));
    Write(">");
    return Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

void VisitorDebugXML::WriteCapability(Core::Capability* capability)
{
    Write("<");
    Write(capability->GetType());
    WriteInlineAttributes(*capability);
    Write(">");
    // Nested capabilities become nested elements; the recursion ends at a capability without
    // children.
    for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child) {
        WriteCapability(child->get());
    }
    Write("</");
    Write(capability->GetType());
    Write(">");
}

void VisitorDebugXML::WriteAttributes(Core::Device& device)
{
    for (auto entry = device.BeginAttribute(); entry != device.EndAttribute(); ++entry) {
        // The attribute's own name becomes the XML attribute name: one named SIZE with the value 5
        // gives an Attribute element holding SIZE="5".
        Write("<Attribute ");
        Write(entry->first);
        Write("=\"");
        WriteValue(entry->second.toString());
        Write("\" />");
    }
}

void VisitorDebugXML::WriteOperations(Core::Device& device)
{
    // GetCapability is given a shared pointer while Visit has only a plain one, so the device
    // supplies it once for all its operations.
    Common::shared_ptr<Core::Device> self = device.GetSharedPtr();
    for (auto operation = device.BeginOperation(); operation != device.EndOperation(); ++operation) {
        Common::shared_ptr<Core::Capability> capability = (*operation)->GetCapability(self);
        Write("<Operation Name=\"");
        Write((*operation)->GetName());
        Write("\">");
        // A capability without children is left out altogether, its own attributes included, and
        // the Operation element stays empty.
        if (capability && capability->BeginCapability() != capability->EndCapability()) {
            WriteCapability(capability.get());
        }
        Write("</Operation>");
    }
}

void VisitorDebugXML::WriteUnavailableOperations(Core::Device& device)
{
    for (auto record = device.BeginUnavailableOperation(); record != device.EndUnavailableOperation(); ++record) {
        Write("<UnavailableOperation ");
        WriteInlineAttributes(**record);
        Write("/>");
    }
}

void VisitorDebugXML::WriteAssociations(Core::Device& device)
{
    for (auto association = device.BeginAssociation(); association != device.EndAssociation(); ++association) {
        Write("<Association name=\"");
        Write((*association)->GetName());
        Write("\">");
        for (auto member = (*association)->BeginDevice(); member != (*association)->EndDevice(); ++member) {
            Write("<device ");
            Write(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
            Write("=\"");
            // Members are named by id rather than visited, since following associations could lead
            // back to a device already being written.
            WriteValue(UniqueIdOf(**member));
            Write("\" />");
        }
        Write("</Association>");
    }
}

void VisitorDebugXML::WriteChildren(Core::Device& device)
{
    for (auto child = device.BeginChild(); child != device.EndChild(); ++child) {
        // Visit locks the child while this device's lock is still held.
        Visit(child->get());
    }
}

void VisitorDebugXML::WriteInlineAttributes(const Core::AttributeSource& attributes)
{
    for (auto entry = attributes.BeginAttribute(); entry != attributes.EndAttribute(); ++entry) {
        // The leading space lets the attributes follow directly after an element name.
        Write(" ");
        Write(entry->first);
        Write("=\"");
        WriteValue(entry->second.toString());
        Write("\"");
    }
}

void VisitorDebugXML::Write(const char* text)
{
    const std::size_t length = std::strlen(text);
    m_stream->write(text, length);
}

void VisitorDebugXML::Write(const Common::string& text)
{
    // Uses the stored size, so a zero byte inside a string does not end the output, unlike in the
    // overload for C texts.
    const std::size_t length = text.size();
    m_stream->write(text.c_str(), length);
}

void VisitorDebugXML::WriteValue(const Common::string& text)
{
    // Passing the C text selects the overload that measures with strlen, so a value ends at its
    // first zero byte: of 8 bytes whose sixth is zero, 5 are written.
    Write(text.c_str());
}
