#pragma once

#include <set>
#include <string>

#include "common/Map.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeComposite.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "diagnostics/report/DiscoveryCount.h"
#include "diagnostics/report/Property.h"
#include "diagnostics/report/ReportStateReporter.h"

namespace QVYUDCOMMON {

using RecordPtr = Common::shared_ptr<Core::AttributeComposite>;
using NodePtr = PropertyPtr;
using FieldMap = Common::map<Common::string, Core::AttributeValue>;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The generator of one report: it walks the diagnostic copy of the device tree, turns the
// records that the devices' diagnostic reads publish into the report's property tree and
// renders that tree. It keeps the progress that it hands to its reporter.
class CYORGen {
public:
    CYORGen(const std::string& appLabel, const std::string& appVersion);
    virtual ~CYORGen() = default;

    // One rendering of the report in the output kind; builds the tree unless reuseTree is set
    // and a tree is held. A device filter lists unique identifiers; empty means every device.
    std::string BuildReport(int kind, YORStateReporter* reporter, bool reuseTree, bool readConfigurationData,
                            const std::string& deviceFilter);
    // The same rendering written into the stream as it is made.
    void BuildReport(int kind, YORStateReporter* reporter, bool reuseTree, bool readConfigurationData,
                     const std::string& deviceFilter, Common::OutputStream& out);
    // The top-level devices of the list (unique identifiers) are reported by what is read of
    // themselves alone: their rediscovery could not read them whole, so the devices found
    // behind them, and the names the controllers' maps give to positions, are not taken.
    void ReportAlone(const std::string& uniqueIds) { aloneDevices = Common::string(std::string_view(uniqueIds)); }

    // The devices of the subtree (the device included) that a report under the filter covers.
    static int CountDiagnosableDevices(CYORGen* generator, const DevicePtr& device, const Common::string& filter);
    // Progress callbacks of the re-enumeration; the context is the generator.
    static void ReportDevice(DevicePtr device, void* context, const Common::string& filter);
    static void DiscoverTopLevelController(DevicePtr device, void* context, const Common::string& filter);
    static void ReportTopLevelController(DevicePtr device, void* context, const Common::string& filter);

    // The section of the device and of its descendants below the parent.
    void ReportDeviceSection(DevicePtr device, NodePtr parent, int kind);
    // The status messages of the device and of everything below it, into the group.
    void ReportDeviceMessages(DevicePtr device, NodePtr errors);
    NodePtr ReportMessage(DevicePtr device, NodePtr errors, const Common::string& message,
                          const Common::string& severity);

    // Record conversion.
    static Core::Attribute GetField(RecordPtr record, const Common::string& name);
    NodePtr BuildRecordNode(RecordPtr record, bool withDeviceType);
    void ReportRawBuffer(RecordPtr record, NodePtr parent);
    NodePtr BuildMemberStructureNode(RecordPtr record, bool withValue);
    void ReportFields(const FieldMap& fields, NodePtr parent, bool addDefaultStatus);
    static DevicePtr FindAssociatedDevice(RecordPtr record);

    // The one entry for a published record: picks its renderer.
    void ReportStructure(RecordPtr record, NodePtr parent);
    static bool IsErrorStructure(RecordPtr record);
    static bool HasBitPositions(RecordPtr record);
    static bool HasIndexedBitPositions(RecordPtr record);
    static bool IsSurfaceStatus(RecordPtr record);
    static bool IsDriveErrorLog(RecordPtr record);
    static bool IsBoxInquiryOrAlarmData(RecordPtr record);

    // Renderers of members with entries.
    void ReportMemberInstances(RecordPtr member, NodePtr parent);
    void ReportIndexedBitMember(RecordPtr member, NodePtr parent);
    void ReportPortInfo(RecordPtr member, NodePtr parent);

    // Renderers of records.
    NodePtr ReportRecord(RecordPtr record, NodePtr parent);
    void ReportDriveErrorLog(RecordPtr record, NodePtr parent);
    void ReportFlattenedMemberStructure(RecordPtr record, NodePtr parent);

    static std::set<Common::string> sm_DiagnosableDeviceTypes;
    static std::set<Common::string> sm_SSDDiagnosableDeviceTypes;
    static std::set<Common::string> sm_SSDReportIncludedDeviceTypes;

    DevicePtr reportedDevice;
    Common::string aloneDevices;
    // The device reported is one reported alone.
    bool reportingAlone = false;
    bool readConfigurationData = false;
    YORStateReporter* reporter = nullptr;
    int numTopLevelDevices = 0;
    int numControllerDevicesProcessed = 0;
    int numControllerDevicesTotal = 0;
    int numDevicesTotal = 0;
    int numDevicesProcessed = 0;
    std::string currentTopLevelDevice;
    std::string currentDevice;
    std::string appLabel;
    std::string appVersion;
    // The count the progress callbacks of the rediscovery publish.
    DiscoveryCount discoveryCount;

private:
    // Hands the progress block to the reporter; true (go on) without one.
    bool Publish();
    void AddHeaderMember(const NodePtr& root, const std::string& id, const std::string& value);
    void BuildTree(int kind, const std::string& deviceFilter);
    void VisitChildren(const DevicePtr& device, const NodePtr& place, int kind);
    void VisitStorageSystemChildren(const DevicePtr& device, const NodePtr& place, int kind);
};

// The predicate of the report's re-enumeration: it skips the discoveries the report does not
// need, defers loading the operation lists and calls the progress callbacks.
class ReportTopLevelControllerPredicate : public Core::Device::ReenumeratePredicate {
public:
    using Callback = void (*)(DevicePtr device, void* context, const Common::string& filter);

    ReportTopLevelControllerPredicate(Callback discoverTopLevelController, Callback reportTopLevelController,
                                      Callback reportDevice, void* context, const Common::string& deviceFilter);

    bool ShouldPerformDiscovery(DevicePtr device, Common::string operation) override;
    bool ShouldRecurse(DevicePtr device) override;
    bool DeferOperations() override { return true; }

private:
    Callback m_discoverTopLevelController;
    Callback m_reportTopLevelController;
    Callback m_reportDevice;
    void* m_context;
    Common::string m_deviceFilter;
};

// A top-level controller: a failed array controller, or an array controller right below the
// root.
bool isTopLevelController(const Core::Device& device);
// The device's unique identifier occurs in the filter text.
bool matchesDeviceFilter(const Core::Device& device, const Common::string& filter);
// How the device counts itself in a report under the filter: 1 when it is diagnosable, 0 when
// not, -1 when it hides itself and its whole subtree (a top-level device outside the filter).
int ownDiagnosableCount(const Core::Device& device, const Common::string& filter);

} // namespace QVYUDCOMMON
