/*
 * Builds a test device from a key and a list of attribute names and values, and publishes it under
 * a parent when one is given.
 */
#pragma once

#include <initializer_list>
#include <utility>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "stovane/core/TestDevices.h"

// Devices with attributes, for the report's titles, display values and status messages.
namespace ReportTest {

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

inline Common::shared_ptr<Core::Device> device(const char* key, Attributes attributes,
                                               const Common::shared_ptr<Core::Device>& parent = {})
{
    const Common::shared_ptr<Core::Device> made = CoreTest::Make<CoreTest::TestComposite>(Common::string(key));
    // The attributes go on before the device is published to its parent, so the parent receives a
    // device that is already filled.
    for (const auto& [name, value] : attributes) {
        made->PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value))));
    }
    if (parent) {
        parent->PublishDevice(made);
    }
    return made;
}

} // namespace ReportTest
