#include "cli/target/CommandTarget.h"

#include <set>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/grammar/TargetWords.h"
#include "cli/output/CLIPrinter.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Volume = Interface::StorageMod::RemoteVolume;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char NO_LOGICAL_DRIVES[] = "The specified device does not have any logical drives.";

const Criterion LOGICAL_DRIVE{ATTR_NAME_TYPE, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE};
const Criterion REMOTE_VOLUME{ATTR_NAME_TYPE, Volume::ATTR_VALUE_TYPE_REMOTE_VOLUME};

bool isNumber(const std::string& word)
{
    return word.find_first_not_of("0123456789") == std::string::npos;
}

// A controller of this host or an array holds its logical drives; an external controller's
// storage system holds them.
DevicePtr logicalDriveRoot(const DevicePtr& device)
{
    if (hasValue(device, StorageMod::ArrayController::ATTR_NAME_LOCATION, StorageMod::ArrayController::ATTR_VALUE_LOCATION_LOCAL) ||
        isOfType(device, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) || !device->HasParent()) {
        return device;
    }
    return device->GetParent();
}

// The devices whose volume identifier text has not been seen before, in order. A device whose
// identifier is not known (not given, or not read) is the same volume as no other.
DeviceList distinctVolumes(const DeviceList& devices)
{
    DeviceList kept;
    std::set<std::string> identifiers;
    for (const DevicePtr& device : devices) {
        const std::string identifier = textOf(device, Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
        if (identifier.empty() || identifiers.insert(identifier).second) {
            kept.push_back(device);
        }
    }
    return kept;
}

} // namespace

bool CTarget::resolveLogicalDrives(const std::string& word)
{
    const DevicePtr start = firstDevice();
    if (!start) {
        return false;
    }
    const bool all = word == Grammar::TargetWords::ALL;
    if (!all && !isNumber(word)) {
        reportErrorIf(true, "Invalid parameters. \"logicaldrive " + word + "\"");
        return false;
    }
    const DevicePtr root = logicalDriveRoot(start);
    if (all) {
        DeviceList found = findBelow(root, {LOGICAL_DRIVE});
        if (CLIPrinter::isEmbeddedMode()) {
            findBelow(root, {REMOTE_VOLUME}, found);
        }
        replaceWith(distinctVolumes(found));
        return foundOrReportUnreadConfiguration(start, NO_LOGICAL_DRIVES);
    }
    replaceWith(findBelow(root, {LOGICAL_DRIVE,
                                 {StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, CMFacade::toZeroBased(word).c_str()}}));
    if (m_devices.empty()) {
        for (const DevicePtr& volume : distinctVolumes(findBelow(root, {REMOTE_VOLUME}))) {
            if (hasValue(volume, Volume::ATTR_NAME_VOLUME_NUMBER, word.c_str())) {
                DeviceList match;
                match.push_back(volume);
                replaceWith(match);
                break;
            }
        }
    }
    // A storage system whose arrays could not be found says so, rather than that it has no such drive.
    return foundOrReportUnreadConfiguration(
        start, "The specified device does not have a logicaldrive identified by \"" + word + "\"");
}
