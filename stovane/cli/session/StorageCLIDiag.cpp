#include "cli/output/CommandRefusals.h"
#include "cli/session/StorageCLI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/lineeditor/CmdLineProcessor.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/HypervisorEdition.h"
#include "cli/output/RemovableDeviceMenu.h"
#include "cli/output/ReportFile.h"
#include "cli/output/UnreadLines.h"
#include "commands/TolkTraits.h"
#include "common/Base64.h"
#include "common/RemovableMedia.h"
#include "core/CYUDModRoot.h"
#include "core/Device.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "platform/Host.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char DEFAULT_REPORT_PATH[] = "/var/tmp/YORreport.zip";
constexpr const char MOUNT_POINT[] = "/tmp/mnt1/";
constexpr const char REPORT_LABEL[] = "ZAM-CLI Version";
constexpr std::int32_t DIAGNOSTIC_REPORT = 3;
constexpr std::int32_t SSD_WEAR_REPORT = 5;

// The parameters of the command; "ris", "xml" and "zip" are accepted and have no effect.
constexpr const char FILE_PARAMETER[] = "file";
constexpr const char SSD_REPORT_PARAMETER[] = "ssdrpt";
constexpr const char* IGNORED_PARAMETERS[] = {"ris", "xml", "zip"};
constexpr const char SSD_REPORT_ON[] = "on";
constexpr const char NO_FILE_NAME[] = "\n   You must provide a filename to obtain diagnostic information.\n\n";
constexpr const char FILE_OFF_DEVICE[] =
    "\n   The filename must be a relative path on the removable device and may not contain \"..\".\n\n";
constexpr const char COULD_NOT_OPEN[] = "error, Could not open file ";
constexpr const char COULD_NOT_WRITE[] = "error, Could not write file ";
constexpr const char REASON_SEPARATOR[] = ": ";
constexpr const char INCOMPLETE_REPORT[] = "error, The diagnostic report is incomplete: ";

constexpr const char NO_REMOVABLE_DEVICES[] = "No valid removable devices found. Please connect and try again";
constexpr const char DEVICE_QUESTION[] = "Enter the number corresponding to the device to save the file";
constexpr const char INVALID_SELECTION[] = "Invalid selection, try again";
constexpr const char NO_DEVICE_SELECTED[] = "ERROR: no device selected";

constexpr const char GENERATING[] = "\n   Generating diagnostic report...";
constexpr const char DONE[] = "done\n";

// True when the path, taken below a mount point, could reach outside it: an absolute path
// or one with a ".." component.
bool leavesMountPoint(const std::string& path)
{
    if (!path.empty() && path.front() == '/') {
        return true;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        if (path.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0) {
            return true;
        }
        if (slash == std::string::npos) {
            return false;
        }
        start = slash + 1;
    }
}

// A controller of an external storage system is reported through its storage system.
DevicePtr reportedDevice(const DevicePtr& device)
{
    DevicePtr parent = device->GetParent();
    const bool inStorageSystem =
        parent && parent->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                            Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    return inStorageSystem ? parent : device;
}

// The device of the report's copy of the tree that stands for the device; empty without one.
DevicePtr reportedCopy(const DevicePtr& device)
{
    const Common::string id = device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    return Facade::DeviceQueries::findFirstBelow(CYUDModRoot::GetModRootForDiags(),
                                                 {{Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, id}});
}

// One run of the diag command. Every reported error sets the failure flag, which blocks the
// generation but not the removable-device step of embedded mode.
class DiagCommand {
public:
    explicit DiagCommand(StorageCLI& session)
        : m_session(session), m_utils(*session.m_utils), m_printer(session.m_printer)
    {
    }

    void run()
    {
        takeParameters();
        settleFile();
        if (CLIPrinter::isEmbeddedMode()) {
            checkFileOnDevice();
            saveOnRemovableDevice();
        }
        if (!m_failed) {
            generate();
        }
        if (m_mounted) {
            Platform::host().umount(MOUNT_POINT);
        }
    }

private:
    void fail(const char* message)
    {
        CError::reportError(message, "", 1);
        m_failed = true;
    }

    void printAndPage(const std::string& line)
    {
        m_printer.printLine(line);
        m_printer.pageOutput();
    }

    void takeParameters()
    {
        CLI_HELPERS::ParameterList& parameters = m_utils.m_parameters;
        m_file = CLI_HELPERS::takeParameterValue(parameters, FILE_PARAMETER, "");
        for (const char* name : IGNORED_PARAMETERS) {
            CLI_HELPERS::takeParameterValue(parameters, name, "");
        }
        m_ssdReport = CLI_HELPERS::takeParameterValue(parameters, SSD_REPORT_PARAMETER, "");
        if (!parameters.empty()) {
            fail(Output::CommandRefusals::INVALID_PARAMETERS);
        }
    }

    // Without "file=" only the hypervisor edition has a file to write: the default report,
    // whose base64 text it prints.
    void settleFile()
    {
        if (!m_file.empty()) {
            return;
        }
        m_defaultFile = true;
        m_hypervisor = Output::isHypervisorEdition();
        m_file = DEFAULT_REPORT_PATH;
        if (!m_hypervisor) {
            fail(NO_FILE_NAME);
        }
    }

    void checkFileOnDevice()
    {
        if (!m_defaultFile && leavesMountPoint(m_file)) {
            fail(FILE_OFF_DEVICE);
        }
    }

    void saveOnRemovableDevice()
    {
        std::map<std::string, std::string> devices;
        if (!Common::getRemovableMediaDevices(devices)) {
            printAndPage(NO_REMOVABLE_DEVICES);
            m_failed = true;
            return;
        }
        const Output::RemovableDeviceMenu menu(devices);
        Output::RemovableDeviceMenu::Choice choice;
        const bool chosen = menu.size() == 1 ? menu.choose("1", choice) : menu.size() > 1 && askForDevice(menu, choice);
        if (!chosen) {
            printAndPage(NO_DEVICE_SELECTED);
            m_failed = true;
            return;
        }
        if (!m_utils.mountRemovableDevice(choice.path, MOUNT_POINT, m_mounted)) {
            m_failed = true;
            return;
        }
        printAndPage("Saving file: " + m_file + " to " + choice.label);
        m_file = MOUNT_POINT + m_file;
    }

    // Asks until a listed number is given; false when the input ends first. The answer is
    // typed with the terminal in line mode when line editing has it raw.
    bool askForDevice(const Output::RemovableDeviceMenu& menu, Output::RemovableDeviceMenu::Choice& choice)
    {
        m_printer.print(menu.text());
        printAndPage(DEVICE_QUESTION);
        if (m_utils.m_lineEditing) {
            CmdLineProcessor::Restore_Terminal();
        }
        bool chosen = false;
        std::string answer;
        while (!chosen && Output::readMenuAnswer(stdin, answer)) {
            chosen = menu.choose(answer, choice);
            printAndPage(chosen ? "Selected " + choice.label : std::string(INVALID_SELECTION));
        }
        if (m_utils.m_lineEditing) {
            CmdLineProcessor::Set_Raw_Terminal();
        }
        return chosen;
    }

    // The unique identifiers of the reported devices, each followed by ","; empty, meaning
    // every device, for "all" controllers.
    std::string deviceList() const
    {
        if (m_session.m_target && m_session.m_target->controllerWord() == "all") {
            return "";
        }
        std::string list;
        for (const TargetEntry& entry : m_utils.m_targetDevices) {
            const DevicePtr device = reportedDevice(entry.device);
            list += std::string(device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str()) + ",";
        }
        return list;
    }

    // Reports that the archive file could not be opened or written, naming the file and the reason.
    void failOnFile(const char* failure, const std::string& reason)
    {
        CError::reportError(failure + m_file + REASON_SEPARATOR + reason, "", 1);
        m_printer.printLine("");
    }

    // Builds the archive into a temporary file beside the target, which replaces the target only
    // once the archive is whole; a symbolic link in place of the target is refused. The base64
    // text of the hypervisor edition is made from the bytes written rather than read back from
    // the path.
    void generate()
    {
        ShellServices::ReportHelper* helper = m_session.m_reportHelper.get();
        if (helper == nullptr) {
            ShellServices::reportMissing("makeReportHelper");
            return;
        }
        const std::int32_t kind = m_ssdReport == SSD_REPORT_ON ? SSD_WEAR_REPORT : DIAGNOSTIC_REPORT;
        if (!m_hypervisor) {
            m_printer.printPadded(GENERATING, 0);
            m_printer.flush();
        }
        const std::string devices = deviceList();
        rereadControllers(*helper);
        Output::ReportFile file(m_file);
        if (!file.isOpen()) {
            failOnFile(COULD_NOT_OPEN, file.failure());
            return;
        }
        helper->WriteNextArchiveInto(file.descriptor());
        helper->GenerateReport(kind, devices, false, REPORT_LABEL, Session::programVersion(), true, false, nullptr, nullptr, "",
                               false);
        const bool finished = helper->FinishArchive();
        const std::vector<std::string> problems = helper->problems();
        std::string bytes;
        if (!finished) {
            failOnFile(COULD_NOT_WRITE, std::strerror(helper->archiveError()));
            return;
        }
        if ((m_hypervisor && !file.readBack(bytes)) || !file.commit()) {
            failOnFile(COULD_NOT_WRITE, file.failure());
            return;
        }
        if (!problems.empty()) {
            for (const std::string& problem : problems) {
                CError::reportError(INCOMPLETE_REPORT + problem, "", 1);
            }
            m_printer.printLine("");
            return;
        }
        if (m_hypervisor) {
            std::cout << Common::base64Encode(bytes.data(), bytes.size()) << '\n';
            std::cout.flush();
            return;
        }
        m_printer.printLine(DONE);
        reportUnreadInformation();
    }

    static void addNewLines(const std::vector<std::string>& more, std::vector<std::string>& lines)
    {
        for (const std::string& line : more) {
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
                lines.push_back(line);
            }
        }
    }

    // For all controllers, the array controllers of the tree that the targets leave out (one
    // refused for a cache problem), which the report gives all the same.
    std::vector<DevicePtr> leftOutControllers() const
    {
        std::vector<DevicePtr> left;
        if (!deviceList().empty() || m_utils.m_targetDevices.empty()) {
            return left;
        }
        DevicePtr root = m_utils.m_targetDevices.front().device;
        while (root->GetParent()) {
            root = root->GetParent();
        }
        std::set<const Core::Device*> targets;
        for (const TargetEntry& entry : m_utils.m_targetDevices) {
            targets.insert(entry.device.get());
        }
        const Common::string type(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        for (const DevicePtr& device : Facade::DeviceQueries::findBelow(root, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, type}})) {
            if (!targets.contains(device.get()) && !targets.contains(reportedDevice(device).get())) {
                left.push_back(device);
            }
        }
        return left;
    }

    // The devices whose reads the command reports: the targets, and for all controllers the
    // plain adapters and the controllers the targets leave out (one refused for a cache
    // problem) too, which the report then takes in with their drives.
    std::vector<DevicePtr> reportedDevices() const
    {
        std::vector<DevicePtr> devices;
        std::set<std::string> targets;
        for (const TargetEntry& entry : m_utils.m_targetDevices) {
            devices.push_back(entry.device);
            targets.insert(entry.device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str());
        }
        if (!deviceList().empty()) {
            return devices;
        }
        for (const char* type : {Interface::StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER,
                                 Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}) {
            for (const DevicePtr& device : Facade::DeviceQueries::findBelow(
                     CYUDModRoot::GetModRootForDiags(), {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Common::string(type)}})) {
                if (!targets.contains(device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str())) {
                    devices.push_back(device);
                }
            }
        }
        return devices;
    }

    // The controllers are read afresh, as a view reads them: one that cannot be read whole is
    // reported by the target when the command is done, as one the command could not read. The
    // report gives one whose devices could not be read whole by what it reads of the controller
    // itself, without those devices; one whose own information reads alone failed, with its
    // devices, as the run says what of that information it could not read.
    void rereadControllers(ShellServices::ReportHelper& helper)
    {
        std::string unread;
        std::vector<TargetEntry> entries = m_utils.m_targetDevices;
        for (const DevicePtr& device : leftOutControllers()) {
            entries.push_back(TargetEntry{device});
        }
        for (TargetEntry& entry : entries) {
            const DevicePtr reported = reportedDevice(entry.device);
            const Common::string id = reported->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
            if (!m_session.m_target->rereadDevicesBehind(entry)) {
                unread += std::string(id.c_str()) + ",";
            }
        }
        helper.ReportAloneNext(unread);
    }

    // The report marks the structures it could not read; the command says as well what of the
    // reported controllers' own information could not be read, and fails. The report reads the
    // devices behind a controller in its own copy of the tree, whose controller holds what of
    // them it could not read.
    void reportUnreadInformation()
    {
        bool unread = false;
        for (const DevicePtr& device : reportedDevices()) {
            std::vector<std::string> lines = Facade::unreadInformationLines(device);
            const DevicePtr reported = reportedCopy(device);
            addNewLines(Facade::unreadDeviceLines(reported), lines);
            addNewLines(Facade::unreadDriveLines(reported, {SenseDriveEraseProgressTrait::OPCODE}), lines);
            if (lines.empty()) {
                continue;
            }
            m_printer.printLine(getDeviceDisplayName(device).c_str());
            printUnreadLines(m_printer, lines);
            unread = true;
        }
        if (unread) {
            m_printer.printLine("");
        }
    }

    StorageCLI& m_session;
    StorageUTILS& m_utils;
    const CLIPrinter& m_printer;
    std::string m_file;
    std::string m_ssdReport;
    bool m_defaultFile = false;
    bool m_hypervisor = false;
    bool m_failed = false;
    bool m_mounted = false;
};

} // namespace

void StorageCLI::diag()
{
    DiagCommand(*this).run();
}
