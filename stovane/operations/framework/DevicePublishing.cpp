#include "operations/framework/DevicePublishing.h"

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "core/PrivateAttributeSource.h"
#include "interface/MAVEModNames.h"

namespace Operations {

void publishValue(Core::AttributeSubscriber& device, const char* name, const Core::AttributeValue& value)
{
    Core::AttributePublisher::PublishAttribute(device, Core::Attribute(Common::string(name), value));
}

void publishText(Core::AttributeSubscriber& device, const char* name, const Common::string& text)
{
    publishValue(device, name, Core::AttributeValue(text));
}

void publishDecimal(Core::AttributeSubscriber& device, const char* name, std::uint64_t value)
{
    publishText(device, name, Common::printfText("%llu", static_cast<unsigned long long>(value)));
}

void storeText(Core::AttributeSubscriber& device, const char* name, const Common::string& text)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(text)));
}

void publishPrivate(Core::Device& device, const char* name, const Common::Any& value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), value));
}

bool hasType(const Core::Device& device, const char* type)
{
    return device.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type);
}

namespace {

void addTypeCriterion(Core::DeviceFinder& finder, const char* type)
{
    finder.AddCriterion(
        Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE), Core::AttributeValue(type)));
}

}  // namespace

Common::shared_ptr<Core::Device> findFirstOfType(const Common::shared_ptr<Core::Device>& start, const char* type,
                                                 int direction)
{
    if (!start) {
        return Common::shared_ptr<Core::Device>();
    }
    Core::DeviceFinder finder(start);
    addTypeCriterion(finder, type);
    return finder.FindFirst(direction);
}

DeviceList findAllOfType(const Common::shared_ptr<Core::Device>& start, const char* type)
{
    DeviceList found;
    if (!start) {
        return found;
    }
    Core::DeviceFinder finder(start);
    addTypeCriterion(finder, type);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

Common::shared_ptr<Core::Device> findTreeRoot(const Common::shared_ptr<Core::Device>& start)
{
    return findFirstOfType(start, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT,
                           Core::DeviceFinder::DIRECTION_UP);
}

bool handChild(Core::Device& parent, Core::Device* child)
{
    return parent.PublishDevice(Common::shared_ptr<Core::Device>(child));
}

namespace {

void dropAttributesMissingFrom(Core::Device& kept, const Core::Device& fresh)
{
    Common::list<Common::string> stale;
    for (auto attribute = kept.BeginAttribute(); attribute != kept.EndAttribute(); ++attribute) {
        const Common::string& name = attribute->first;
        if (!fresh.HasAttribute(name) && name != Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID) {
            stale.push_back(name);
        }
    }
    for (const Common::string& name : stale) {
        kept.UnpublishAttribute(name);
    }
}

}  // namespace

Common::shared_ptr<Core::Device> placeChild(Core::Device& parent, const Common::shared_ptr<Core::Device>& child)
{
    if (parent.PublishDevice(child)) {
        return child;
    }
    for (auto kept = parent.BeginChild(); kept != parent.EndChild(); ++kept) {
        if ((*kept)->IsSameDevice(child.get())) {
            return *kept;
        }
    }
    return child;
}

void handChildReplacingAttributes(Core::Device& parent, Core::Device* child)
{
    const Common::shared_ptr<Core::Device> fresh(child);
    const Common::shared_ptr<Core::Device> kept = placeChild(parent, fresh);
    if (kept.get() != child) {
        dropAttributesMissingFrom(*kept, *child);
    }
}

std::uint32_t decimalAttribute(const Core::Device& device, const char* name)
{
    std::uint32_t value = 0;
    if (device.HasAttribute(name)) {
        Common::parseNumber(value, device.GetValueFor(name));
    }
    return value;
}

}  // namespace Operations
