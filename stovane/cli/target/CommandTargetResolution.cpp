#include "cli/target/CommandTarget.h"

#include <iterator>

#include "cli/facade/DeviceQueries.h"
#include "cli/grammar/TargetWords.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Grammar::TargetWords;
using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;

constexpr const char EXTRA_LOGICAL_DRIVE_WORDS[] = "Syntax error at \"logicaldrive\"";


std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

// The locks that the access check took stay for the controllers it accepted; those of
// controllers it dropped, or of an earlier resolution, are given back.
void CTarget::resolve(const std::string& commandWord)
{
    m_targetWords.clear();
    m_controllers.clear();
    m_lockRefusals.clear();
    m_refusalsReported.clear();
    m_allControllers = false;
    m_unreadControllers.clear();
    m_unreadRefusalCode = 0;
    m_reenumerations.clear();
    m_locksControllers = m_changesConfiguration && changesControllers(commandWord);
    splitTargetWords();
    resolveWords(commandWord);
    releaseUnusedLocks();
}

void CTarget::resolveWords(const std::string& commandWord)
{
    const WordIterator first = m_targetWords.begin();
    const WordIterator last = m_targetWords.end();
    if (!checkWildcardPlacement(first, last) || !checkSyntax(first, last)) {
        return;
    }
    m_controllerSelector = *std::next(first);
    if (!resolveControllers(m_controllerSelector, commandWord) || m_devices.empty()) {
        return;
    }
    resolveBelowControllers(afterControllerSpecifier(first, last), last);
}

// The grammar has made sure that an identifier follows each device keyword acted on here;
// nothing is read beyond the last word all the same.
void CTarget::resolveBelowControllers(WordIterator next, WordIterator end)
{
    if (next == end || std::next(next) == end) {
        return;
    }
    if (*next != ARRAY) {
        if (!isOneOf(*next, CONTROLLER_DEVICE_KEYWORDS)) {
            reportErrorIf(true, invalidTargetMessage(*next));
            return;
        }
        resolveDeviceWord(*next, *std::next(next), "", std::next(next, 2) != end);
        return;
    }
    const std::string& identifier = *std::next(next);
    if (!resolveArrays(identifier)) {
        return;
    }
    const WordIterator device = std::next(next, 2);
    if (device == end || std::next(device) == end) {
        return;
    }
    if (!isOneOf(*device, ARRAY_DEVICE_KEYWORDS)) {
        reportErrorIf(true, invalidTargetMessage(*device));
        return;
    }
    resolveDeviceWord(*device, *std::next(device), identifier, std::next(device, 2) != end);
}

void CTarget::resolveDeviceWord(const std::string& keyword, const std::string& identifier,
                                const std::string& arrayLabel, bool wordsFollow)
{
    if (keyword == LOGICAL_DRIVE) {
        resolveLogicalDrives(identifier);
        if (wordsFollow) {
            reportErrorIf(true, EXTRA_LOGICAL_DRIVE_WORDS);
            m_devices.clear();
        }
    } else if (keyword == PHYSICAL_DRIVE || keyword == SSD_PHYSICAL_DRIVE) {
        resolvePhysicalDrives(identifier, arrayLabel, keyword == SSD_PHYSICAL_DRIVE);
    } else if (keyword == SEP || keyword == ZONING_SEP) {
        resolveSEPs(identifier, keyword == ZONING_SEP);
    } else if (keyword == TAPE_DRIVE) {
        resolveTapeDrives(identifier);
    } else {
        resolveEnclosures(identifier);
    }
}

// False when resolution is to stop: no array was found (reported unless a controller was
// refused, which has been explained already).
bool CTarget::resolveArrays(const std::string& identifier)
{
    DevicePtr root = firstDevice();
    if (isOfType(root, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        root = storageSystemOrSelf(root);
    }
    Criteria criteria{{Interface::MAVEMod::Device::ATTR_NAME_TYPE, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY}};
    if (identifier != ALL) {
        criteria.push_back({Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL, identifier.c_str()});
    }
    replaceWith(findBelow(root, criteria));
    if (!m_devices.empty()) {
        return true;
    }
    if (!noControllerRefused()) {
        return true;
    }
    const std::string controller = "Controller identified by " + quoted(m_controllerSelector);
    const std::string none = identifier == ALL
                                 ? controller + " does not contain any arrays."
                                 : controller + " does not have an array identified by " + quoted(identifier) + ".";
    return foundOrReportUnreadConfiguration(root, none);
}
