#include "cli/target/CommandTarget.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/grammar/TargetWords.h"
#include "cli/grammar/TextCase.h"
#include "common/TextReplacement.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Configuration = Interface::ConfigMod::SEP;

constexpr const char NO_SEPS[] = "The specified device does not have any configurable SEPs.";
// The product identification of the enclosure processor model whose configuration mode the
// "sep" target sets, blank-padded to its 16 characters.
constexpr const char CONFIGURATION_MODE_SEP_PRODUCT[] = "VANTIS JBOD 12G ";

// SEPs below enclosures are found on demand: the shell does not discover them by default.
void discoverSEPs(const DevicePtr& root)
{
    const char* discover = StorageMod::StorageEnclosure::OPERATION_DISCOVER_SEPS;
    for (const DevicePtr& enclosure :
         findBelow(root, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                           StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE}})) {
        if (enclosure->HasOperation(discover)) {
            enclosure->PerformOperation(enclosure->GetOperation(discover));
        }
    }
}

bool isConfigurable(const DevicePtr& sep)
{
    return sep->HasOperation(Configuration::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE) ||
           sep->HasOperation(Configuration::OPERATION_WRITE_SET_SEP_ZONING);
}

} // namespace

bool CTarget::resolveSEPs(const std::string& word, bool zoning)
{
    const DevicePtr start = firstDevice();
    if (!start) {
        return false;
    }
    const DevicePtr root = storageSystemOrSelf(start);
    discoverSEPs(root);
    m_devices.clear();
    Criteria criteria{{Interface::MAVEMod::Device::ATTR_NAME_TYPE, StorageMod::SEP::ATTR_VALUE_TYPE_SEP}};
    if (!zoning) {
        criteria.push_back({StorageMod::SEP::ATTR_NAME_PRODUCT_ID, CONFIGURATION_MODE_SEP_PRODUCT});
    }
    if (word != Grammar::TargetWords::ALL) {
        std::string number = word;
        Common::replaceAll(number, "-", "");
        criteria.push_back({StorageMod::SEP::ATTR_NAME_DEVICE_NUMBER, Grammar::toUpperAscii(number).c_str()});
    }
    for (const DevicePtr& sep : findBelow(root, criteria)) {
        sep->Refresh();
        if (isConfigurable(sep)) {
            m_devices.push_back(TargetEntry{sep, false});
        }
    }
    return foundOrReportUnreadDevices(start, word == Grammar::TargetWords::ALL ? std::string(NO_SEPS)
                                                  : "The specified device does not have a SEP identified by \"" +
                                                        Grammar::toUpperAscii(word) + "\"");
}
