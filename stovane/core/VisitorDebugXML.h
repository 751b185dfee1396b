#pragma once

#include "common/OutputStream.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/OperationReturn.h"
#include "core/VisitorDevice.h"

namespace Core {
class AttributeSource;
class Capability;
class Device;
}

// Writes a device and its subtree to a stream as nested XML-like elements on one line: the
// device's attributes, its available operations with their capability trees, its
// unavailable-operation records, its associations, then its children. Nothing is escaped or
// buffered; each piece goes to the stream at once.
class VisitorDebugXML : public Core::VisitorDevice {
public:
    explicit VisitorDebugXML(const Common::shared_ptr<Common::OutputStream>& stream);
    ~VisitorDebugXML() override = default;

    // Writes the device and everything below it; always a success.
    Core::OperationReturn Visit(Core::Device* device) override;
    // Writes one capability and its descendants.
    void WriteCapability(Core::Capability* capability);

private:
    void WriteAttributes(Core::Device& device);
    void WriteOperations(Core::Device& device);
    void WriteUnavailableOperations(Core::Device& device);
    void WriteAssociations(Core::Device& device);
    void WriteChildren(Core::Device& device);
    // " name="value"" for every attribute of the set, in name order.
    void WriteInlineAttributes(const Core::AttributeSource& attributes);
    void Write(const char* text);
    void Write(const Common::string& text);
    // A value's text up to its first NUL byte.
    void WriteValue(const Common::string& text);

    Common::shared_ptr<Common::OutputStream> m_stream;
};
