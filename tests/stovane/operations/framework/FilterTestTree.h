#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/FilterReturn.h"
#include "interface/MAVEModNames.h"
#include "schema/ModRoot.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

// Device trees described as nested nodes, for the tests of the shared filters: each device is
// a plain device with a type and attributes, found again by its key.
namespace FrameworkTest {

struct Node {
    std::string key;
    const char* type;
    std::vector<std::pair<const char*, const char*>> attributes;
    std::vector<Node> children;
};

class TestTree {
public:
    explicit TestTree(const std::vector<Node>& top) : m_root((new Schema::ModRoot)->GetSharedPtr())
    {
        for (const Node& node : top) {
            add(*m_root, node);
        }
    }

    Common::shared_ptr<Core::Device> at(const std::string& key) const
    {
        auto found = m_devices.find(key);
        return found == m_devices.end() ? Common::shared_ptr<Core::Device>() : found->second;
    }

private:
    void add(Core::Device& parent, const Node& node)
    {
        auto device = SchemaTest::Make<SchemaTest::Plain>(Common::string(node.key.c_str()));
        device->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, node.type));
        for (const auto& [name, value] : node.attributes) {
            device->PublishAttribute(Core::Attribute(name, value));
        }
        SchemaTest::Attach(parent, device);
        m_devices[node.key] = device;
        for (const Node& child : node.children) {
            add(*device, child);
        }
    }

    Common::shared_ptr<Core::Device> m_root;
    std::map<std::string, Common::shared_ptr<Core::Device>> m_devices;
};

// The reason a filter answered, or "available" when it let the operation through; a return
// that is available and still carries a reason shows both.
inline std::string answerOf(const Core::FilterReturn& answer)
{
    const char* name = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    std::string reason = answer.HasAttribute(name) ? answer.GetValueFor(name).c_str() : "";
    if (answer.m_available) {
        return reason.empty() ? "available" : "available, " + reason;
    }
    return reason;
}

inline constexpr const char* AVAILABLE = "available";

}  // namespace FrameworkTest
