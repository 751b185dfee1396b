#include "interface/ControllerReadNames.h"
#include "interface/HardwareSettings.h"
#include "interface/StorageModNames.h"
#include "operations/controller_info/CanonicalProductId.h"
#include "operations/controller_info/DisplayNameTable.h"
#include "operations/controller_info/PresentationReads.h"

// The display names of host bus adapters and controllers outside the family, enclosure
// processors and storage enclosures, by their PCI subsystem id or inquiry product id.
namespace Operations {

namespace {

namespace Settings = Interface::HardwareSettings;

constexpr char ADAPTER_DEFAULT[] = "Host Bus Adapter";
constexpr char SEP_DEFAULT[] = "SEP";
constexpr char ENCLOSURE_DEFAULT[] = "Storage Enclosure";

// Keyed by the decimal text of the 32-bit PCI subsystem id.
const DisplayNameTable ADAPTER_DISPLAY_NAMES = {
    {"361758785", "Tarsel SC44Ge Host Bus Adapter"},
    {"361758786", "Tarsel SC40Ge Host Bus Adapter"},
    {"361758787", "Tarsel SC08Ge Host Bus Adapter"},
    {"361758788", "Tarsel SC08e Host Bus Adapter"},
    {"361758790", "Tarsel H222 Host Bus Adapter"},
};

const DisplayNameTable SEP_DISPLAY_NAMES = {
    {Settings::SEP_PRODUCT_ID_CAGE, "Drive Cage SEP"},
    {Settings::SEP_PRODUCT_ID_CAGE_G2, "Drive Cage SEP"},
    {Settings::SEP_PRODUCT_ID_BACKPLANE, "Backplane SEP"},
    {Settings::SEP_PRODUCT_ID_BACKPLANE_12G, "12G Backplane SEP"},
    {Settings::SEP_PRODUCT_ID_ENCLOSURE, "Enclosure SEP"},
    {Settings::SEP_PRODUCT_ID_EXPANDER, "Expander SEP"},
    {Settings::SEP_PRODUCT_ID_MODULAR, "Modular Smart Array SEP"},
};

const DisplayNameTable ENCLOSURE_DISPLAY_NAMES = {
    {Settings::ENCLOSURE_PRODUCT_ID_DRIVE_CAGE, "Drive Cage"},
    {Settings::ENCLOSURE_PRODUCT_ID_INTERNAL_CAGE, "Internal Drive Cage"},
    {Settings::ENCLOSURE_PRODUCT_ID_MEDIA_CAGE, "Internal Drive Cage"},
    {Settings::ENCLOSURE_PRODUCT_ID_MSA20, "Modular Smart Array 20"},
    {Settings::ENCLOSURE_PRODUCT_ID_MSA50, "Modular Smart Array 50"},
    {Settings::ENCLOSURE_PRODUCT_ID_MSA60, "Modular Smart Array 60"},
    {Settings::ENCLOSURE_PRODUCT_ID_MSA70, "Modular Smart Array 60"},
    {Settings::ENCLOSURE_PRODUCT_ID_D2000, "D2000 Disk Enclosure"},
    {Settings::ENCLOSURE_PRODUCT_ID_D2200, "D2200 Disk Enclosure"},
    {Settings::ENCLOSURE_PRODUCT_ID_D3600, "D3600 Disk Enclosure"},
    {Settings::ENCLOSURE_PRODUCT_ID_D3700, "D3700 Disk Enclosure"},
    {Settings::ENCLOSURE_PRODUCT_ID_D6000, "D6000 Disk Enclosure"},
    {Settings::ENCLOSURE_PRODUCT_ID_D6020, "D6020 Disk Enclosure"},
    {Settings::PRODUCT_ID_VELMAR, "Velmar 12 LFF Disk Enclosure"},
    {Settings::PRODUCT_ID_QUENDIX, "Quendix 25 SFF Disk Enclosure"},
    {Settings::PRODUCT_ID_PELTRO, "D2600 Disk Enclosure"},
    {Settings::PRODUCT_ID_MORSKAL, "D2700 Disk Enclosure"},
};

} // namespace

Common::string ReadHostBusAdapterPresentation::getMarketingName(const Common::shared_ptr<Core::Device>& device)
{
    const char* subsystemId = Interface::StorageMod::HostBusAdapter::ATTR_NAME_SUBSYSTEM_ID;
    const char* description = Interface::StorageMod::NonVantisController::ATTR_NAME_CONTROLLER_DESCRIPTION;
    if (!device)
        return ADAPTER_DEFAULT;
    if (device->HasAttribute(subsystemId)) {
        if (std::optional<Common::string> name = findDisplayName(ADAPTER_DISPLAY_NAMES, device->GetValueFor(subsystemId)))
            return *name;
    }
    if (device->HasAttribute(description))
        return device->GetValueFor(description);
    return ADAPTER_DEFAULT;
}

Common::string ReadSEPPresentation::getMarketingName(const Common::shared_ptr<Core::Device>& device)
{
    const char* productId = Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID;
    if (!device || !device->HasAttribute(productId))
        return SEP_DEFAULT;
    return findDisplayName(SEP_DISPLAY_NAMES, device->GetValueFor(productId)).value_or(SEP_DEFAULT);
}

Common::string ReadStorageEnclosurePresentation::getMarketingName(const Common::shared_ptr<Core::Device>& device)
{
    const char* productId = Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID;
    if (!device || !device->HasAttribute(productId))
        return ENCLOSURE_DEFAULT;
    if (std::optional<Common::string> name = findDisplayName(ENCLOSURE_DISPLAY_NAMES, device->GetValueFor(productId)))
        return *name;
    return findDisplayName(ENCLOSURE_DISPLAY_NAMES, getCanonicalProductId(device)).value_or(ENCLOSURE_DEFAULT);
}

} // namespace Operations
