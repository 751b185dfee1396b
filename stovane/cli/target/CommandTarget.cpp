/*
 * Holds the target of a command: its text, its words and the devices it stands for. setTarget
 * stores the text and starting devices and then calls resolve, while helpers such as replaceWith
 * and the foundOrReport family swap the device list and report an empty one. Refusals and cache
 * problems are kept as flags that noControllerRefused combines. Destroying a target unlocks the
 * storage systems.
 */
#include "cli/target/CommandTarget.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/grammar/KeywordSets.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/UnreadLines.h"

namespace {

constexpr std::int32_t TARGET_ERROR_CODE = 1;

} // namespace

CTarget::CTarget(std::ostream* stream) : m_printer(stream) {}

CTarget::CTarget(const CTarget& other)
    : m_targetWords(other.m_targetWords), m_devices(other.m_devices), m_targetText(other.m_targetText),
      m_printer(other.m_printer), m_controllerRefused(other.m_controllerRefused),
      m_applicationUpgradeRequired(other.m_applicationUpgradeRequired), m_cacheProblem(other.m_cacheProblem)
{
    // A copy scans again after taking over the members, whereas assignment takes over the stored
    // devices without a scan.
    rescan(false);
}

CTarget& CTarget::operator=(const CTarget& other)
{
    if (this == &other) {
        return *this;
    }
    m_targetWords = other.m_targetWords;
    m_devices = other.m_devices;
    m_targetText = other.m_targetText;
    m_printer = other.m_printer;
    m_controllerRefused = other.m_controllerRefused;
    m_applicationUpgradeRequired = other.m_applicationUpgradeRequired;
    m_cacheProblem = other.m_cacheProblem;
    return *this;
}

CTarget::~CTarget() { unlockStorageSystems(); }

void CTarget::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

void CTarget::setTarget(const std::string& text, const TargetList& devices, bool quiet, bool changesConfiguration,
                        const std::string& commandWord)
{
    m_targetText = text;
    m_changesConfiguration = changesConfiguration;
    m_devices = devices;
    // Quiet applies to the resolving step alone; the printer is switched on again afterwards
    // whatever its earlier state.
    m_printer.m_enabled = !quiet;
    resolve(commandWord);
    m_printer.m_enabled = true;
}

// Appends to the caller's list without clearing it first.
void CTarget::getDevices(TargetList& devices) const { devices.insert(devices.end(), m_devices.begin(), m_devices.end()); }

bool CTarget::noControllerRefused() const { return !m_controllerRefused && !m_applicationUpgradeRequired && !m_cacheProblem; }

// Returns the condition itself, so a caller can test and report in one step.
bool CTarget::reportErrorIf(bool condition, const std::string& message)
{
    if (condition) {
        CError::reportError(message, "", TARGET_ERROR_CODE);
    }
    return condition;
}

void CTarget::replaceDevices(const DeviceList& found, TargetList& devices)
{
    // The new list is built apart because the old entries are still needed to carry over their
    // reenumerated marks.
    TargetList fresh;
    for (const DevicePtr& device : found) {
        // Checked before each device, so an error that is already pending leaves the new list
        // empty.
        if (CError::getErrorCode() != 0) {
            break;
        }
        fresh.push_back(TargetEntry{device, false});
    }
    for (TargetEntry& entry : fresh) {
        for (const TargetEntry& old : devices) {
            // Entries match by object identity, not by name or content.
            if (old.device.get() == entry.device.get()) {
                entry.reenumerated = old.reenumerated;
            }
        }
    }
    devices = fresh;
}

void CTarget::splitTargetWords()
{
    m_targetWords.clear();
    for (const std::string& word : CLI_HELPERS::tokenize(m_targetText, false, ' ')) {
        // The first command word ends the target and is not stored itself.
        if (CLI_HELPERS::isCommandWord(word)) {
            break;
        }
        m_targetWords.push_back(word);
    }
}

// Splits at the first separator and cuts the value at the second: "a=b=c" with "=" gives "a" and
// "b". Text without a separator comes back whole with an empty value.
std::pair<std::string, std::string> CTarget::splitAt(const std::string& text, const std::string& separator)
{
    const std::size_t first = text.find(separator);
    if (first == std::string::npos) {
        return {text, std::string()};
    }
    const std::size_t valueStart = first + separator.size();
    const std::size_t second = text.find(separator, valueStart);
    return {text.substr(0, first),
            text.substr(valueStart, second == std::string::npos ? std::string::npos : second - valueStart)};
}

CTarget::DevicePtr CTarget::firstDevice() const { return m_devices.empty() ? DevicePtr() : m_devices.front().device; }

bool CTarget::foundOrReport(const std::string& message) { return !reportErrorIf(m_devices.empty(), message); }

bool CTarget::foundOrReportUnreadDevices(const DevicePtr& controller, const std::string& message)
{
    return foundOrReportUnread(controller, Facade::unreadDeviceListLines(controller), message);
}

bool CTarget::foundOrReportUnreadConfiguration(const DevicePtr& device, const std::string& message)
{
    const DevicePtr owner = Facade::DeviceQueries::storageSystemOrSelf(device);
    return foundOrReportUnread(owner, Facade::unreadConfigurationLines(device), message);
}

bool CTarget::foundOrReportUnread(const DevicePtr& device, const std::vector<std::string>& lines,
                                  const std::string& message)
{
    // The unread lines replace the message when no device was found and a read failed, since the
    // device may then exist unseen. In the other cases foundOrReport decides.
    if (!m_devices.empty() || lines.empty()) {
        return foundOrReport(message);
    }
    printUnreadUnderName(m_printer, Facade::DeviceQueries::toStd(getDeviceDisplayName(device)), lines);
    return false;
}

void CTarget::replaceWith(const DeviceList& found)
{
    // Clearing first leaves no old entries to match, so the new ones all start with reenumerated
    // false.
    m_devices.clear();
    replaceDevices(found, m_devices);
}
