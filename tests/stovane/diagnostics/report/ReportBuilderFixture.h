#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/Map.h"
#include "core/AttributeComposite.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "diagnostics/report/Property.h"
#include "diagnostics/report/ReportGenerator.h"
#include "interface/MAVEModNames.h"
#include "stovane/diagnostics/report/ReportTestDevices.h"

// Small diagnostic device trees for the report builder: devices with their diagnostic read,
// records as the diagnostic visits publish them, and the diagnostic root they hang below.
namespace ReportBuilderTest {

using QVYUDCOMMON::DevicePtr;
using QVYUDCOMMON::FieldMap;
using QVYUDCOMMON::PropertyPtr;
using QVYUDCOMMON::RecordPtr;
using Fields = std::initializer_list<std::pair<const char*, const char*>>;

inline constexpr char DIAGNOSTIC_READ[] = "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO";
inline constexpr char CONFIGURATION_READ[] = "OPERATION_READ_CONFIGURATION_DATA";

// A record with text fields and child records.
inline RecordPtr record(const char* name, Fields fields = {}, std::initializer_list<RecordPtr> children = {})
{
    FieldMap map;
    for (const auto& [field, value] : fields) {
        map[Common::string(field)] = Core::AttributeValue(Common::string(value));
    }
    RecordPtr made(new Core::AttributeComposite(Common::string(name), Core::AttributeValue(map)));
    for (const RecordPtr& child : children) {
        made->PublishAttributeComposite(child);
    }
    return made;
}

inline RecordPtr member(const char* name, const char* value, std::initializer_list<RecordPtr> children = {})
{
    return record("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", name}, {"ATTR_NAME_VALUE", value}}, children);
}

inline RecordPtr structure(const char* name, std::initializer_list<RecordPtr> children = {})
{
    return record("ATTR_NAME_STRUCTURE", {{"ATTR_NAME_NAME", name}}, children);
}

// A read that answers its record under ATTR_NAME_DIAGNOSTIC_DATA and counts its runs.
class RecordRead : public Core::DeviceOperation {
public:
    RecordRead(const char* name, RecordPtr answer) : DeviceOperation(7), m_name(name), m_answer(std::move(answer)) {}

    Core::OperationReturn Visit(Core::Device*) override
    {
        ++runs;
        Core::OperationReturn result(Common::string(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS));
        if (m_answer) {
            result.PublishAttribute(Core::Attribute(Common::string("ATTR_NAME_DIAGNOSTIC_DATA"), Core::AttributeValue(m_answer)));
        }
        return result;
    }

    int runs = 0;

protected:
    Common::string pNameImpl() const override { return Common::string(m_name); }
    int pTypeImpl() const override { return TYPE_READ; }

private:
    const char* m_name;
    RecordPtr m_answer;
};

inline CoreTest::TestComposite& testDevice(const DevicePtr& device)
{
    return dynamic_cast<CoreTest::TestComposite&>(*device);
}

// Gives the device a diagnostic read whose data carry the device's type and the structures.
inline Common::shared_ptr<RecordRead> giveDiagnosticRead(const DevicePtr& device,
                                                         std::initializer_list<RecordPtr> structures = {})
{
    const Common::string type = device->GetValueFor("ATTR_NAME_TYPE");
    RecordPtr data = record("ATTR_NAME_DIAGNOSTIC_DATA", {{"ATTR_NAME_TYPE", type.c_str()}}, structures);
    Common::shared_ptr<RecordRead> read(new RecordRead(DIAGNOSTIC_READ, data));
    testDevice(device).AddOperation(read);
    return read;
}

inline Common::shared_ptr<RecordRead> giveConfigurationRead(const DevicePtr& device, std::initializer_list<RecordPtr> records)
{
    Common::shared_ptr<RecordRead> read(
        new RecordRead(CONFIGURATION_READ, record("ATTR_NAME_DIAGNOSTIC_DATA", {}, records)));
    testDevice(device).AddOperation(read);
    return read;
}

// A root device that, like the device tree's own root, hands out holders of itself.
class RootDevice : public CoreTest::TestComposite {
public:
    RootDevice() : CoreTest::TestComposite(Common::string("root")), m_self(this) {}
    Common::shared_ptr<Core::Device> GetSharedPtr() const override { return m_self.share(); }

private:
    Common::self_handle<Core::Device> m_self;
};

inline DevicePtr makeRoot()
{
    const DevicePtr root = (new RootDevice)->GetSharedPtr();
    root->PublishAttribute(Core::Attribute(Common::string("ATTR_NAME_TYPE"),
                                           Core::AttributeValue(Common::string("ATTR_VALUE_TYPE_MOD_ROOT"))));
    return root;
}

// The diagnostic root for the test's lifetime. Its devices' unique identifiers are their
// keys joined by "," from the root's key "root" down.
class DiagnosticRoot {
public:
    DiagnosticRoot() : root(makeRoot()), m_saved(CYUDModRoot::sm_pModrootForDiags)
    {
        CYUDModRoot::sm_pModrootForDiags = root;
    }
    ~DiagnosticRoot() { CYUDModRoot::sm_pModrootForDiags = m_saved; }
    DiagnosticRoot(const DiagnosticRoot&) = delete;
    DiagnosticRoot& operator=(const DiagnosticRoot&) = delete;

    DevicePtr root;

private:
    DevicePtr m_saved;
};

// The names (and "id" metadata, after a colon when present) of the node's children.
inline std::vector<std::string> childrenOf(const PropertyPtr& node)
{
    std::vector<std::string> names;
    for (auto child = node->BeginChild(); child != node->EndChild(); ++child) {
        const std::string id = (*child)->GetMetaData(Common::string("id")).c_str();
        names.push_back(std::string((*child)->GetName().c_str()) + (id.empty() ? "" : ":" + id));
    }
    return names;
}

inline PropertyPtr childAt(const PropertyPtr& node, std::size_t position)
{
    auto child = node->BeginChild();
    for (std::size_t skipped = 0; skipped < position && child != node->EndChild(); ++skipped) {
        ++child;
    }
    return child == node->EndChild() ? PropertyPtr() : *child;
}

inline PropertyPtr newNode(const char* name = "Device")
{
    return PropertyPtr(new QVYUDCOMMON::PropertyComposite(Common::string(name)));
}

} // namespace ReportBuilderTest
