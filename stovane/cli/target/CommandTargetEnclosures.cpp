#include "cli/target/CommandTarget.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/grammar/TargetWords.h"
#include "cli/grammar/TextCase.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;

constexpr const char NO_ENCLOSURES[] = "The specified device does not have any storage enclosures.";
constexpr std::size_t PORT_AND_BOX = 2;
constexpr std::size_t BOX_ONLY = 1;

const Criterion STORAGE_ENCLOSURE{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE};

// The first enclosure whose serial number is the value, letter case aside.
DeviceList bySerialNumber(const DevicePtr& root, const std::string& value)
{
    DeviceList found;
    const std::string wanted = Grammar::toUpperAscii(value);
    for (const DevicePtr& enclosure : findBelow(root, {STORAGE_ENCLOSURE})) {
        if (hasAttribute(enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER) &&
            Grammar::toUpperAscii(textOf(enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER)) == wanted) {
            found.push_back(enclosure);
            break;
        }
    }
    return found;
}

// port:box selects enclosures on that port; a box alone those that report no port.
DeviceList byLocation(const DevicePtr& root, const std::string& word)
{
    const CLI_HELPERS::WordList parts = CLI_HELPERS::tokenize(word, false, ':');
    DeviceList found;
    if (parts.size() == PORT_AND_BOX) {
        findBelow(root,
                  {STORAGE_ENCLOSURE,
                   {Enclosure::ATTR_NAME_PORT, Grammar::toUpperAscii(parts[0]).c_str()},
                   {Enclosure::ATTR_NAME_BOX, Grammar::toUpperAscii(parts[1]).c_str()}},
                  found);
    } else if (parts.size() == BOX_ONLY) {
        for (const DevicePtr& enclosure :
             findBelow(root, {STORAGE_ENCLOSURE, {Enclosure::ATTR_NAME_BOX, Grammar::toUpperAscii(parts[0]).c_str()}})) {
            if (!hasAttribute(enclosure, Enclosure::ATTR_NAME_PORT)) {
                found.push_back(enclosure);
            }
        }
    }
    return found;
}

} // namespace

bool CTarget::resolveEnclosures(const std::string& word)
{
    const DevicePtr start = firstDevice();
    if (!start) {
        return false;
    }
    const DevicePtr root = storageSystemOrSelf(start);
    const auto [key, value] = splitAt(word, "=");
    if (word == Grammar::TargetWords::ALL) {
        replaceWith(findBelow(root, {STORAGE_ENCLOSURE}));
    } else if (key == Grammar::TargetWords::SERIAL_NUMBER) {
        replaceWith(bySerialNumber(root, value));
    } else {
        replaceWith(byLocation(root, word));
    }
    return foundOrReportUnreadDevices(start, word == Grammar::TargetWords::ALL ? std::string(NO_ENCLOSURES)
                                                  : "The specified device does not have a Storage Enclosure identified by \"" +
                                                        Grammar::toUpperAscii(word) + "\"");
}
