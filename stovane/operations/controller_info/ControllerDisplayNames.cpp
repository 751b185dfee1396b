/*
 * Finds the text under which a device is shown, from a name attribute the device already carries.
 * Both getMarketingName methods go through lookUp and differ in the attribute, the table and the
 * fallback they hand to it. The tables are constant and nothing is written to the device. Every
 * path ends in a text: a null device, a missing attribute or a name without a row gives the bare
 * name of a product line.
 */
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/DisplayNameTable.h"
#include "operations/controller_info/PresentationReads.h"

// The display names of array controllers, failed array controllers and storage systems:
// their model code names mapped to the names the products are sold under.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace System = Interface::StorageMod::StorageSystem;

// Serves as the whole display name when a local controller is not in the table. The table rows
// spell out their full text, so changing this constant does not change them.
constexpr char CONTROLLER_LINE[] = "Vantis";
// The fallback for storage systems, and also for remote controllers that have no row in the
// controller table.
constexpr char STORAGE_SYSTEM_LINE[] = "Zoq";

// The keys are the values of the controller name attribute, and the texts are returned unchanged,
// with nothing put in front of them. That is why each row carries the line name itself and the two
// embedded RAID rows at the end can do without it. A new model without a row is still shown, but
// merely by the fallback, so it cannot be told from other unlisted models.
const DisplayNameTable CONTROLLER_DISPLAY_NAMES = {
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUINDEL, "Vantis Quindel"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ORVI_TANDEL, "Vantis Orvi Tandel"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ZEMT, "Vantis Zemt"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GASKIL, "Vantis Gaskil"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DRELVIN, "Vantis Drelvin"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MORLIND, "Vantis Morlind"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PEVRAN, "Vantis Pevran"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON, "Vantis Halstridon"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, "Vantis Tuvell"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VESH_TOLVAN, "Vantis Vesh Tolvan"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SULMARIN_4I_4E, "Vantis Sulmarin 4i/4e"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SULMARIN_4I_4E_ENCRYPTING, "Vantis Sulmarin 4i/4e Encrypting"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SULMARIN_8E, "Vantis Sulmarin 8e"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SULMARIN_8E_ENCRYPTING, "Vantis Sulmarin 8e Encrypting"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_FARIS, "Vantis Faris"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GORVIN, "Vantis Gorvin"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN, "Vantis Drumolven"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PASKELT, "Vantis Paskelt"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TIMBRO, "Vantis Timbro"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TIMBRO_ENCRYPTING, "Vantis Timbro Encrypting"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC, "Vantis Controller"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_RASKE, "Vantis Raske"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ICH10R_AHCI_SOFTWARE_RAID, "Vantis ICH10R AHCI Software RAID"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PRAXT, "Vantis Praxt"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MALVORTH, "Vantis Malvorth"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SOVRIN, "Vantis Sovrin"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DUNTAMI, "Vantis Duntami"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_LORN_VESKA, "Vantis Lorn Veska"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TELK_V, "Vantis Telk V"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HONDRE, "Vantis Hondre"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, "Vantis Quorvel"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TASKARD, "Vantis Taskard"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BROMMELSTIN, "Vantis Brommelstin"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KELPIN, "Vantis Kelpin"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MURPAX, "Vantis Murpax"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_SOLTAVE, "Vantis Soltave"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VELKMARN, "Vantis Velkmarn"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TOBAN, "Vantis Toban"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PLISK, "Vantis Plisk"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VISKA_MOR, "Vantis Viska Mor"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELMIR_V, "Vantis Pelmir V"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TRENDIX, "Vantis Trendix"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_VONDEL, "Vantis Vondel"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, "Vantis Beltorn"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_HARVIK, "Vantis Harvik"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GLOTT, "Vantis Glott"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, "Vantis Bramolen SAS"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_WENDLEFORT, "Vantis Wendlefort"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TOLMA_VISKA, "Vantis Tolma Viska"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_FELDSPORN, "Vantis Feldsporn"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_ORRISTAL, "Vantis Orristal"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL, "Vantis Trivane CL"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL, "Vantis Trivane EL"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_MUNDAL, "Vantis Mundal"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BRONK, "Vantis Bronk"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GAVOLD, "Vantis Gavold"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_TROVA, "Vantis Trova"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KORB, "Vantis Korb"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_FORVE, "Vantis Forve"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PRELWICK, "Vantis Prelwick"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QEB, "Vantis QEB"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_KELSTOP, "Vantis Kelstop"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_WILDAMERE, "Vantis Wildamere"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI, "Quolve LSI Embedded RAID"},
    {Names::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_AHCI, "Quolve AHCI Embedded RAID"},};

// Kept apart from the controller table because several models occur in both under different
// display texts, and because the keys come from another attribute. One model with a single row
// among the controllers has two here, one for each drive form factor (LFF and SFF), so the tables
// cannot be matched row by row.
const DisplayNameTable STORAGE_SYSTEM_DISPLAY_NAMES = {
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN, "Zoq Oram Talven"},
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH, "Zoq Malvorth"},
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_LORN_VESKA, "Zoq Lorn Veska"},
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_VISKA_MOR, "Zoq Viska Mor"},
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF, "Zoq Bramolen SAS LFF"},
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF, "Zoq Bramolen SAS SFF"},
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL, "Zoq Trivane CL"},
    {System::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL, "Zoq Trivane EL"},
};

// The table's text for the device's attribute; the fallback when it has none or the table none.
Common::string lookUp(const Core::Device& device, const char* name, const DisplayNameTable& table, const char* fallback)
{
    // Tested first, so that a device without the attribute gets the fallback and no value is asked
    // for.
    if (!device.HasAttribute(name))
        return fallback;
    // findDisplayName gives an empty result for a name without a row, and value_or then puts the
    // fallback in its place. The name itself is not shown, so an unlisted model does not reveal
    // its code name here.
    return findDisplayName(table, device.GetValueFor(name)).value_or(fallback);
}

} // namespace

// The location affects the fallback and nothing else. A remote controller with a row gets the same
// text as a local one; without a row it is shown under the storage system line, the local one
// under the controller line.
Common::string ReadArrayControllerPresentation::getMarketingName(const Common::shared_ptr<Core::Device>& device)
{
    // Has to come before the location is read, since that already uses the device. Without a
    // device the location is unknown, and the controller line is used.
    if (!device)
        return CONTROLLER_LINE;
    // False as well when the device has no location attribute, so such a controller is treated
    // like a local one.
    const bool remote = device->HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_REMOTE);
    return lookUp(*device, Names::ATTR_NAME_CONTROLLER_NAME, CONTROLLER_DISPLAY_NAMES,
                  remote ? STORAGE_SYSTEM_LINE : CONTROLLER_LINE);
}

// Works like the controller version but with a single fallback, as the location plays no part for
// a storage system.
Common::string ReadStorageSystemPresentation::getMarketingName(const Common::shared_ptr<Core::Device>& device)
{
    // lookUp takes a reference, so the null pointer must be caught before it is dereferenced
    // below.
    if (!device)
        return STORAGE_SYSTEM_LINE;
    return lookUp(*device, System::ATTR_NAME_STORAGE_SYSTEM_NAME, STORAGE_SYSTEM_DISPLAY_NAMES, STORAGE_SYSTEM_LINE);
}

} // namespace Operations
