#include "operations/controller_info/GatedIdentifyBlocks.h"

#include <cstddef>
#include <optional>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "interface/ControllerReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/IdentifyFlagRules.h"
#include "operations/framework/InformationReads.h"
#include "schema/ExecuteCommand.h"

namespace Operations::GatedIdentifyBlocks {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

constexpr std::size_t FEATURES = offsetof(IDENTIFY_CONTROLLER, pbFeaturesSupported);
constexpr std::size_t FAMILY_FEATURES = FEATURES + 2;
constexpr std::size_t MORE_FAMILY_FEATURES = FEATURES + 3;
constexpr std::size_t SSD_CACHE_FEATURES = FEATURES + 6;
constexpr std::size_t ENCRYPTION_FEATURES = FEATURES + 8;
constexpr std::uint8_t HOTPLUG = 0x01;
constexpr std::uint8_t OPTION_ROM = 0x08;
constexpr std::size_t ENCRYPTION_STATUS = offsetof(IDENTIFY_CONTROLLER, wEncryptionStatus);
// Byte 187 bit 1: dwYetMoreControllerFlags bit 25, the host-bus-adapter mode.
constexpr std::size_t HBA_MODE_BYTE = offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags) + 3;
constexpr std::uint8_t HBA_MODE = 0x02;
constexpr std::uint8_t HBA_MODE_NVRAM_FLAGS = 0x0C;
constexpr unsigned BYTES_PER_KB_SHIFT = 10;

struct EncryptionBit {
    Interface::FlagNames names;
    unsigned bit;
};

constexpr EncryptionBit ENCRYPTION_STATUS_BITS[] = {
    {Names::FLAG_ENCRYPTION_ENABLED, 0},
    {Names::FLAG_ENCRYPTION_FIPS_ENABLED, 1},
    {Names::FLAG_ENCRYPTION_STANDALONE_MODE_ENABLED, 2},
    {Names::FLAG_ENCRYPTION_SELFTEST_STATUS, 3},
    {Names::FLAG_ENCRYPTION_CSP_NVRAM_STATUS, 4},
    {Names::FLAG_ENCRYPTION_RTC_SRAM_STATUS, 5},
    {Names::FLAG_ENCRYPTION_DATA_REKEY_IN_PROGRESS, 6},
    {Names::FLAG_ENCRYPTION_KEY_REKEY_IN_PROGRESS, 7},
    {Names::FLAG_ENCRYPTION_IKEY_REKEY_IN_PROGRESS, 8},
    {Names::FLAG_ENCRYPTION_BUSY, 9},
    {Names::FLAG_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED, 10},
    {Names::FLAG_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, 11},
    {Names::FLAG_ENCRYPTION_USER_PASSWORD_SET, 12},
};

void publishOptionRom(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const std::uint8_t* revision = identify.at(offsetof(IDENTIFY_CONTROLLER, sOptionRomFWRev), sizeof(IDENTIFY_CONTROLLER::sOptionRomFWRev));
    if (revision != nullptr)
        Publish::text(controller, Names::ATTR_NAME_QUOLVE_OPTION_ROM_FW_REVISION,
                      Common::string(reinterpret_cast<const char*>(revision), sizeof(IDENTIFY_CONTROLLER::sOptionRomFWRev)));
    Publish::decimal(controller, Names::ATTR_NAME_QUOLVE_OPTION_ROM_FW_BUILD,
                     identify.word(offsetof(IDENTIFY_CONTROLLER, wOptionRomFWBuild)));
}

} // namespace

bool publishFirmwareFamily(Schema::ArrayController& controller, const ReplyFields& identify, bool specialFamily)
{
    if (!specialFamily)
        return true;
    applyFlagRules(controller, identify,
                   {{Names::FLAG_FIRMWARE_SUPPORTS_FELDSPORN_HOTPLUG, FlagStore::Private, FAMILY_FEATURES, HOTPLUG},
                    {Names::FLAG_FIRMWARE_ENABLES_FELDSPORN_HOTPLUG, FlagStore::Private, FAMILY_FEATURES, HOTPLUG},
                    {Names::FLAG_QUOLVE_BASE_SUPPORT, FlagStore::Private, FAMILY_FEATURES, OPTION_ROM}});
    if (identify.bit(FAMILY_FEATURES, OPTION_ROM))
        publishOptionRom(controller, identify);
    applyFlagRules(controller, identify,
                   {{Names::FLAG_QUOLVE_ACCEL_PCI_INSTALLED, FlagStore::Private, FAMILY_FEATURES, 0x10},
                    {Names::FLAG_QUOLVE_ACCEL_PCI_FUNCTIONAL, FlagStore::Private, FAMILY_FEATURES, 0x20},
                    {Names::FLAG_QUOLVE_I2C_FUNCTIONAL, FlagStore::Private, FAMILY_FEATURES, 0x40},
                    {Names::FLAG_QUOLVE_SAS_SUPPORTED, FlagStore::Private, FAMILY_FEATURES, 0x80},
                    {Names::FLAG_QUOLVE_SAS_ENABLED, FlagStore::Private, MORE_FAMILY_FEATURES, 0x01},
                    {Names::FLAG_QUOLVE_CACHE_SUPPORTED, FlagStore::Private, MORE_FAMILY_FEATURES, 0x02},
                    {Names::FLAG_QUOLVE_CACHE_INSTALLED, FlagStore::Private, MORE_FAMILY_FEATURES, 0x04}});
    return identify.bit(FAMILY_FEATURES, HOTPLUG);
}

void publishEncryption(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const bool supported = identify.bit(ENCRYPTION_FEATURES, 0x01);
    Publish::privateFlag(controller, Names::FLAG_ENCRYPTION_SUPPORTED, supported);
    if (!supported)
        return;
    for (const EncryptionBit& status : ENCRYPTION_STATUS_BITS)
        Publish::directFlag(controller, status.names, identify.memberBit(ENCRYPTION_STATUS, status.bit));
}

void publishSSDCache(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const bool supported = identify.bit(SSD_CACHE_FEATURES, 0x01);
    Publish::privateFlag(controller, Names::FLAG_SSD_CACHING_SUPPORTED, supported);
    Publish::privateFlag(controller, Names::FLAG_SSD_CACHING_ENABLED, identify.bit(SSD_CACHE_FEATURES, 0x80));
    if (!supported)
        return;
    const bool offered = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableDraskelDebug;
    Publish::privateFlag(controller, Names::FLAG_SSD_CACHING_RAID1_RAID10_ENABLED, offered && identify.bit(SSD_CACHE_FEATURES, 0x02));
    Publish::privateFlag(controller, Names::FLAG_SSD_CACHING_RAID5_RAID50_ENABLED, offered && identify.bit(SSD_CACHE_FEATURES, 0x04));
    Publish::privateFlag(controller, Names::FLAG_SSD_CACHING_RAID6_RAID60_ENABLED, offered && identify.bit(SSD_CACHE_FEATURES, 0x08));
    SenseControllerCacheRamInfo ramInfo;
    Core::OperationReturn result;
    executeCommand(ramInfo, controller, result);
    if (!result.IsSuccess())
        return;
    const ReplyFields reply(ramInfo.buffer());
    Publish::privateValue(controller, Names::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE_KB,
                          Common::Any(reply.dword(offsetof(LU_CACHE_RAM_INFO, dwMemoryAvailableForLUCacheBytes)) >> BYTES_PER_KB_SHIFT));
    Publish::privateValue(controller, Names::ATTR_NAME_SSD_CACHING_MEMORY_USED_KB,
                          Common::Any(reply.dword(offsetof(LU_CACHE_RAM_INFO, dwMemoryUsedForLUCacheBytes)) >> BYTES_PER_KB_SHIFT));
}

void publishHBAMode(Schema::ArrayController& controller, const ReplyFields& identify)
{
    if (!identify.bit(HBA_MODE_BYTE, HBA_MODE))
        return;
    // The mode is the controller parameters' to say: a reply not read whole says nothing of it.
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    if (const std::optional<ReadFault> fault = wholeReadFault(parameters, controller)) {
        markUnread(controller, SenseControllerParametersTrait::OPCODE, *fault);
        return;
    }
    Publish::directFlag(controller, Names::FLAG_HBA_MODE_ENABLED,
                        ReplyFields(parameters.buffer()).bit(offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags), HBA_MODE_NVRAM_FLAGS));
}

} // namespace Operations::GatedIdentifyBlocks
