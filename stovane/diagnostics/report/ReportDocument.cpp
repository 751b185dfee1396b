/*
 * Produces a report in two steps: it fills the property tree from the diagnostic devices, then
 * renders that tree to a stream. The tree is reached through PropertyFactory rather than passed
 * along, which is what lets a later call skip the first step and render the held tree in another
 * kind. Building goes over the devices twice, first to rediscover them and then to report them,
 * and the generator's counters are restarted between the two.
 */
#include <cstdio>

#include "common/OutputStream.h"
#include "core/CYUDModRoot.h"
#include "core/MAVEModSwitches.h"
#include "diagnostics/report/RecordNames.h"
#include "diagnostics/report/RenderedText.h"
#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportPresenter.h"
#include "diagnostics/report/ReportTextFormatting.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "interface/StorageModNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Vocabulary = ReportVocabulary;

constexpr char XML_DECLARATION[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr char MODULE_VERSION_ID[] = "Diagnostic Module Version";
constexpr char INFORMATION_MANAGER_VERSION_ID[] = "REVEVAD Version";
constexpr char TIME_ID[] = "Time Generated";

bool isWearKind(int kind) { return kind == Vocabulary::REPORT_WEAR_TEXT || kind == Vocabulary::REPORT_WEAR_JSON; }

std::string moduleVersionText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned{Interface::MAVEMod::GetMajorVersion()},
                  unsigned{Interface::MAVEMod::GetMinorVersion()}, unsigned{Interface::MAVEMod::GetBuildNumber()},
                  unsigned{Interface::MAVEMod::GetRevisionNumber()});
    return text;
}

// A kind outside the range from REPORT_HTML to REPORT_WEAR_JSON falls back to XML, with the
// declaration written ahead of it. The test relies on the kinds lying together between those two
// constants.
void render(int kind, Common::OutputStream& out)
{
    const PropertyPtr root = PropertyFactory::GetRoot(Common::string());
    const bool known = kind >= Vocabulary::REPORT_HTML && kind <= Vocabulary::REPORT_WEAR_JSON;
    if (!known) {
        // The subtracted 1 keeps the literal's terminating null out of the output.
        out.write(XML_DECLARATION, sizeof XML_DECLARATION - 1);
    }
    root->Render(out, known ? kind : Vocabulary::REPORT_XML, 0);
}

} // namespace

void CYORGen::AddHeaderMember(const NodePtr& root, const std::string& id, const std::string& value)
{
    const NodePtr member(new PropertyComposite(CYORPresenter::GetDisplayName(Common::string(RecordNames::MEMBER))));
    member->SetMetaData(Vocabulary::KEY_ID, Common::string(std::string_view(id)));
    member->SetMetaData(Vocabulary::KEY_VALUE, Common::string(std::string_view(value)));
    root->AddProperty(member);
}

std::string CYORGen::BuildReport(int kind, YORStateReporter* progressReporter, bool reuseTree,
                                 bool readConfiguration, const std::string& deviceFilter)
{
    RenderedText text;
    BuildReport(kind, progressReporter, reuseTree, readConfiguration, deviceFilter, text);
    return text.take();
}

void CYORGen::BuildReport(int kind, YORStateReporter* progressReporter, bool reuseTree, bool readConfiguration,
                          const std::string& deviceFilter, Common::OutputStream& out)
{
    numControllerDevicesProcessed = 0;
    numControllerDevicesTotal = 0;
    numDevicesTotal = 0;
    numDevicesProcessed = 0;
    currentTopLevelDevice.clear();
    currentDevice.clear();
    reporter = progressReporter;
    readConfigurationData = readConfiguration;
    if (reporter != nullptr) {
        reporter->UpdateProgress(0, 0, 0, std::string(), 0, 0, std::string());
    }
    const Common::string filter(std::string_view{deviceFilter});
    if (reuseTree && PropertyFactory::HasRoot()) {
        // Nothing is read again for a held tree, so total and processed are set equal and the
        // progress shows as complete.
        numDevicesTotal = CountDiagnosableDevices(this, CYUDModRoot::GetModRootForDiags(), filter);
        numDevicesProcessed = numDevicesTotal;
        Publish();
    } else {
        BuildTree(kind, deviceFilter);
    }
    render(kind, out);
}

void CYORGen::BuildTree(int kind, const std::string& deviceFilter)
{
    const Common::string filter(std::string_view{deviceFilter});
    // The kind decides the root's name here, while building; a reused tree keeps the root it was
    // built with.
    const NodePtr root =
        PropertyFactory::GetRoot(Common::string(isWearKind(kind) ? Vocabulary::ROOT_WEAR_REPORT : Vocabulary::ROOT_REPORT));
    AddHeaderMember(root, appLabel, appVersion);
    AddHeaderMember(root, MODULE_VERSION_ID, moduleVersionText());
    // Taken before the rediscovery but added after it, so the report carries the time at which its
    // building began.
    const std::string timeText = getReportTimeText().c_str();
    numTopLevelDevices = 0;
    Publish();

    discoveryCount.Clear();
    ReportTopLevelControllerPredicate predicate(&CYORGen::DiscoverTopLevelController, &CYORGen::ReportTopLevelController,
                                                &CYORGen::ReportDevice, this, filter);
    DevicePtr diagnosticRoot = CYUDModRoot::GetModRootForDiags();
    // Without a diagnostic root the report still gets its header members, but no device sections.
    if (!diagnosticRoot) {
        AddHeaderMember(root, TIME_ID, timeText);
        Publish();
        return;
    }
    if (filter.empty()) {
        ReenumerateDevice(diagnosticRoot, false, predicate);
        Publish();
    } else {
        for (auto child = diagnosticRoot->BeginChild(); child != diagnosticRoot->EndChild(); ++child) {
            if (matchesDeviceFilter(**child, filter)) {
                // This copy shares ownership, so the device stays alive while it is re-enumerated.
                DevicePtr device = *child;
                ReenumerateDevice(device, false, predicate);
            }
        }
    }
    if (diagnosticRoot->HasAttribute(Interface::StorageMod::ModRoot::ATTR_NAME_REVEVAD_VERSION)) {
        AddHeaderMember(root, INFORMATION_MANAGER_VERSION_ID,
                        diagnosticRoot->GetValueFor(Interface::StorageMod::ModRoot::ATTR_NAME_REVEVAD_VERSION).c_str());
    }
    AddHeaderMember(root, TIME_ID, timeText);
    // The devices are counted only now because the rediscovery may have changed the tree. Its own
    // count is cleared first, so that reporting starts from zero processed against the new total.
    discoveryCount.Clear();
    numDevicesTotal = CountDiagnosableDevices(this, diagnosticRoot, filter);
    numDevicesProcessed = 0;
    Publish();
    if (filter.empty()) {
        ReportDeviceSection(diagnosticRoot, root, kind);
    } else {
        // The filter is matched against the root's direct children only, with the same test as in
        // the rediscovery, so the sections cover the devices that were refreshed.
        for (auto child = diagnosticRoot->BeginChild(); child != diagnosticRoot->EndChild(); ++child) {
            if (matchesDeviceFilter(**child, filter)) {
                ReportDeviceSection(*child, root, kind);
            }
        }
    }
    Publish();
}

} // namespace QVYUDCOMMON
