#include "diagnostics/ConfigurationArea.h"

#include "interface/StorageModNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

namespace Diagnostics {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace StorageSystem = Interface::StorageMod::StorageSystem;

// The usual place of the area on the drives of an owner that the drives do not tell: the
// owner's name attribute, the names it may hold, and the area's first block and length.
struct AreaPlace {
    const char* attribute;
    std::initializer_list<const char*> names;
    std::uint64_t firstBlock;
    std::uint32_t blocks;
};

// Tested in this order; the first row whose attribute holds one of its names gives the place.
const std::array<AreaPlace, 3> AREA_PLACES = {{
    {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, {StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN}, 207, 111},
    {StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME,
     {StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL, StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH,
      StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL},
     207, 84},
    {Controller::ATTR_NAME_CONTROLLER_NAME,
     {Controller::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, Controller::ATTR_VALUE_CONTROLLER_NAME_ZEMT,
      Controller::ATTR_VALUE_CONTROLLER_NAME_PASKELT, Controller::ATTR_VALUE_CONTROLLER_NAME_BROMMELSTIN,
      Controller::ATTR_VALUE_CONTROLLER_NAME_VESH_TOLVAN, Controller::ATTR_VALUE_CONTROLLER_NAME_ORVI_TANDEL,
      Controller::ATTR_VALUE_CONTROLLER_NAME_SOVRIN, Controller::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON,
      Controller::ATTR_VALUE_CONTROLLER_NAME_RASKE, Controller::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN},
     145, 62},
}};

// Where each format keeps its signature in the area, in order of precedence.
struct SignaturePlace {
    const char* text;
    std::size_t offset;
};

constexpr std::array<SignaturePlace, 3> SIGNATURES = {{{"NADR_RIS", 8}, {"PELMOR", 1}, {"TRIVANE", 1}}};

// An image must be longer than this to be searched for a signature.
constexpr std::size_t SHORTEST_SIGNED_IMAGE = 20;

const AreaPlace* placeOf(const Common::shared_ptr<Core::Device>& owner)
{
    if (!owner) {
        return nullptr;
    }
    for (const AreaPlace& place : AREA_PLACES) {
        for (const char* name : place.names) {
            if (owner->HasAttributeAndIs(place.attribute, name)) {
                return &place;
            }
        }
    }
    return nullptr;
}

} // namespace

std::uint64_t getRISStartingLBA(const PHYSICAL_DRIVE_STATUS& reply, const Common::shared_ptr<Core::Device>& owner)
{
    if (reply.dwRISSize != 0) {
        return reply.qwRISStartingLBA;
    }
    const AreaPlace* place = placeOf(owner);
    return place != nullptr ? place->firstBlock : 0;
}

std::uint32_t getRISSize(const PHYSICAL_DRIVE_STATUS& reply, const Common::shared_ptr<Core::Device>& owner)
{
    if (reply.dwRISSize != 0) {
        return reply.dwRISSize;
    }
    const AreaPlace* place = placeOf(owner);
    return place != nullptr ? place->blocks : 0;
}

bool carriesSignatureStart(const std::uint8_t* firstBlock)
{
    for (const SignaturePlace& signature : SIGNATURES) {
        if (firstBlock[signature.offset] == static_cast<std::uint8_t>(signature.text[0])) {
            return true;
        }
    }
    return false;
}

bool isBlankBlock(const std::uint8_t* block)
{
    return std::all_of(block, block + CONFIGURATION_BLOCK_BYTES, [](std::uint8_t b) { return b == 0; });
}

const char* imageSignature(const Common::string& image)
{
    if (image.size() <= SHORTEST_SIGNED_IMAGE) {
        return nullptr;
    }
    for (const SignaturePlace& signature : SIGNATURES) {
        if (std::memcmp(image.c_str() + signature.offset, signature.text, std::strlen(signature.text)) == 0) {
            return signature.text;
        }
    }
    return nullptr;
}

} // namespace Diagnostics
