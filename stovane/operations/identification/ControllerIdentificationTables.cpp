/*
 * Maps raw identifiers to names: board ids and inquiry product ids to controller names, controller
 * names to firmware families, product ids to storage-system names and bus codes to bus types. The
 * maps are derived from constant rows on the first call to tables() and are read-only from then
 * on, so readers need no lock. Finding a family takes two steps, first the controller name by id
 * and then the family by that name. The generic controller switch is the one input that can change
 * between calls.
 */
#include "operations/identification/ControllerIdentificationTables.h"

#include <initializer_list>

#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageModNames.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Storage = Interface::StorageMod::StorageSystem;

// One controller with the keys that identify it. A key is either a board id written in decimal or
// a padded product id; both kinds end up in the same map, so a key must not occur in two rows.
struct ControllerRow {
    const char* name;
    const char* family;
    std::initializer_list<const char*> keys;
};

// Product ids of the maker's external storage systems, blank-padded to 16 characters.
constexpr const char* PRODUCT_IDS[STORAGE_PRODUCT_ID_COUNT] = {
    "ORAM TALVEN 1000", "MALVORTH 2000   ", "LORN VESKA 3000 ", "BRAMOLEN SAS 12L", "BRAMOLEN SAS 25L",
    "BRAMOLEN SAS 40L", "BRAMOLEN LFF JB ", "BRAMOLEN SFF 2S ", "BRAMOLEN SFF JB ", "TRIVANE CL 1000 ",
    "TRIVANE CL 2000 ", "TRIVANE CL 3000 ", "TRIVANE CL 4000 ", "TRIVANE EL 1000 ", "TRIVANE EL 2000 ",
    "TRIVANE EL 3000 ",
};

// Adding a key to a row is enough to give that board both a name and a family: "272380753" finds
// the name of its row, and that name finds the family beside it. The product ids at indexes 0, 6,
// 7 and 8 occur in no row, so they have a storage-system name but no controller name here.
const ControllerRow CONTROLLER_ROWS[] = {
    {Controller::ATTR_VALUE_CONTROLLER_NAME_FELDSPORN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELDSPORN,
     {"2156275746", "272380422", "272380184", "272380685", "272380694", "272373624"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE,
     {"268435570", "268447824", "268435584", "268435590", "268447776", "361758789", "361758791"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_AHCI, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE,
     {"361758792", "361758828", "361758852"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_QUINDEL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, {"272380753"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_DRELVIN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, {"272380758"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_PEVRAN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, {"272380756"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_FARIS, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, {"272380754"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_TOBAN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, {"272380752"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_VONDEL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, {"272380755"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_MURPAX, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, {"272380757"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_SOLTAVE, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, {"272380489"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_TRENDIX, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, {"272380487"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_HONDRE, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, {"272380485"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_KELPIN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, {"272380483"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_MUNDAL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, {"272380481"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_TUVELL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, {"272380490"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_DUNTAMI, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN, {"272380491"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_ORRISTAL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, {"272380478"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_TOLMA_VISKA, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, {"272380477"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_GASKIL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, {"272380471"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_PRAXT, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, {"272380469"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_GLOTT, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, {"272380468"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_HARVIK, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS, {"272380465"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_VELKMARN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS, {"272380453"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_PELMIR_V, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, {"272380451"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_WENDLEFORT, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FESKAR, {"272380434"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_PLISK, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FESKAR, {"272380433"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_ICH10R_AHCI_SOFTWARE_RAID, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELDSPORN, {"272380683"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011678"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011677"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_SOVRIN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011676"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_ORVI_TANDEL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011675"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_VESH_TOLVAN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011674"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_RASKE, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI,
     {"236011670", "236011669", "236011668", "236011667", "236011666", "236011665"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_BROMMELSTIN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011651"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_PASKELT, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011650"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_ZEMT, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011648"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI, {"236011632"}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_MALVORTH, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ, {PRODUCT_IDS[1]}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_LORN_VESKA, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ, {PRODUCT_IDS[2]}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV,
     {PRODUCT_IDS[5], PRODUCT_IDS[3], PRODUCT_IDS[4]}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ,
     {PRODUCT_IDS[9], PRODUCT_IDS[10], PRODUCT_IDS[11], PRODUCT_IDS[12]}},
    {Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ,
     {PRODUCT_IDS[13], PRODUCT_IDS[14], PRODUCT_IDS[15]}},
};

// Runs parallel to PRODUCT_IDS, so both must be reordered or extended together. Index 3, "BRAMOLEN
// SAS 12L", pairs with the LFF name, and index 7, "BRAMOLEN SFF 2S ", with the SFF name. A missing
// entry would be a null pointer, which std::string cannot be built from.
const char* const STORAGE_SYSTEM_NAMES[STORAGE_PRODUCT_ID_COUNT] = {
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN,      Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH,
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_LORN_VESKA,       Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF,
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF, Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF,
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF, Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF,
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF, Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL,
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL,       Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL,
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL,       Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL,
    Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL,       Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL,
};

// The position is the bus code, so 0 is ISA and 4 is fibre; inserting a name in the middle would
// rename each code after it.
const char* const BUS_TYPE_NAMES[] = {
    Controller::ATTR_VALUE_BUS_TYPE_ISA, Controller::ATTR_VALUE_BUS_TYPE_EISA, Controller::ATTR_VALUE_BUS_TYPE_PCI,
    Controller::ATTR_VALUE_BUS_TYPE_SCSI, Controller::ATTR_VALUE_BUS_TYPE_FIBRE,
};

struct Tables {
    IdentificationTable controllerNames;
    IdentificationTable firmwareFamilies;
    IdentificationTable storageSystemNames;
};

// Built by the first caller, once; concurrent first callers wait for it.
const Tables& tables()
{
    static const Tables built = [] {
        Tables t;
        for (const ControllerRow& row : CONTROLLER_ROWS) {
            for (const char* key : row.keys) {
                // emplace keeps the first name if a key is repeated, so an earlier row would win.
                // A row with six keys adds six entries that share one name.
                t.controllerNames.emplace(key, row.name);
            }
            // Assignment, unlike emplace, would let a later row with the same name replace the
            // family. It sits outside the key loop because the family hangs on the name alone.
            t.firmwareFamilies[row.name] = row.family;
        }
        // No row carries the generic name, so it is added by hand; without it the name that
        // lookupControllerNameByBoardId falls back to would have no family.
        t.firmwareFamilies[Controller::ATTR_VALUE_CONTROLLER_NAME_GENERIC] =
            Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN;
        for (std::size_t i = 0; i < STORAGE_PRODUCT_ID_COUNT; ++i) {
            t.storageSystemNames.emplace(PRODUCT_IDS[i], STORAGE_SYSTEM_NAMES[i]);
        }
        return t;
    }();
    return built;
}

// Matches the whole key byte for byte, blanks included: "MALVORTH 2000" without its three trailing
// blanks misses. A miss and an empty stored value look the same to callers, so no row may hold an
// empty name.
Common::string lookup(const IdentificationTable& table, const Common::string& key)
{
    const auto found = table.find(std::string(key.view()));
    return found == table.end() ? Common::string() : Common::string(found->second.c_str());
}

}  // namespace

// Tries the table first, so a known board keeps its own name whatever the switch says. On a miss
// the switch decides between the generic name and the empty text; it is read at call time, so
// changing it affects the next lookup without rebuilding the tables.
Common::string lookupControllerNameByBoardId(const Common::string& key)
{
    const Common::string name = lookup(controllerNameTable(), key);
    if (!name.empty()) {
        return name;
    }
    return Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableGenericControllerSupport
               ? Common::string(Controller::ATTR_VALUE_CONTROLLER_NAME_GENERIC)
               : Common::string();
}

Common::string lookupControllerFirmwareFamily(const Common::string& name)
{
    return lookup(firmwareFamilyTable(), name);
}

Common::string lookupStorageSystemNameByProductId(const Common::string& productId)
{
    return lookup(storageSystemNameTable(), productId);
}

// The code is unsigned, so the upper bound is the only check needed: 2 gives PCI, while 5 gives
// the empty text.
Common::string busTypeName(std::uint32_t code)
{
    return code < std::size(BUS_TYPE_NAMES) ? Common::string(BUS_TYPE_NAMES[code]) : Common::string();
}

// The reference stays usable after the call because the map is static and is not rebuilt.
// Iterating it yields one entry per key, so a controller name with several board ids turns up
// several times.
const IdentificationTable& controllerNameTable()
{
    return tables().controllerNames;
}

const IdentificationTable& firmwareFamilyTable()
{
    return tables().firmwareFamilies;
}

const IdentificationTable& storageSystemNameTable()
{
    return tables().storageSystemNames;
}

// Called just for its side effect of running the static initialiser; a second call finds the
// tables built and changes nothing.
void fillControllerIdentificationTables()
{
    tables();
}

// An index past the end gives an empty text and not null, so callers can use the result as a
// string without a null check; 15 is the last valid index.
const char* storageProductId(std::size_t index)
{
    return index < STORAGE_PRODUCT_ID_COUNT ? PRODUCT_IDS[index] : "";
}

}  // namespace Operations
