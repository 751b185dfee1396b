/*
 * Carries out a settings write to an enclosure processor in two stages. It first settles whether
 * the command and the device are its concern, returning nothing if not, and then checks the
 * values, where a fault gives invalidField. The change itself runs in a callback given to
 * writeThrough, which looks the processor up again in the Machine it receives.
 */
#include "simulator/devices/controllers/ProcessorSettingWrites.h"

#include <cstdint>

#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/EnclosureDevices.h"

namespace Simulator {

namespace {

constexpr std::uint8_t SETTINGS_WRITE = 0x27;
constexpr std::uint8_t SETTINGS_WRITE_SELECTOR = 0x10;
constexpr std::size_t COMMAND_BYTES = 10;
constexpr std::size_t MODE_BYTE = 2;
constexpr unsigned HIGHEST_MODE = 7;
constexpr unsigned ZONING_MODE = 2;

bool isSettingsWrite(const ScsiCommand& command)
{
    return command.cdbLength >= COMMAND_BYTES && command.cdb[0] == SETTINGS_WRITE && command.cdb[6] == SETTINGS_WRITE_SELECTOR;
}

} // namespace

std::optional<CommandOutcome> writeProcessorSetting(MachineStore& store, const ControllerPath& path, unsigned number,
                                                    const ScsiCommand& command)
{
    const ControllerDescription* controller = controllerAt(store.machine(), path);
    if (controller == nullptr || !isSettingsWrite(command))
        return std::nullopt;
    const std::optional<EnclosureDevices::Device> device = EnclosureDevices::deviceNumbered(*controller, number);
    if (!device || device->kind != EnclosureDevices::Kind::processor)
        return std::nullopt;
    const unsigned mode = command.cdb[MODE_BYTE];
    if (mode > HIGHEST_MODE || command.length != 0)
        return invalidField();
    const unsigned enclosure = device->enclosure;
    const auto change = [&](Machine& changed) {
        ControllerDescription* holder = controllerAt(changed, path);
        // The index was found in the machine as read earlier, so it is checked against the one
        // being changed.
        if (holder == nullptr || enclosure >= holder->enclosures.size())
            return Write::unchanged;
        EnclosureProcessorDescription& processor = holder->enclosures[enclosure].processor;
        const bool zoning = mode == ZONING_MODE;
        // Both values are compared, since a description may hold a zoning flag that does not agree
        // with its saved mode. Writing mode 2 stores 2 and true; a later 5 stores 5 and false.
        if (processor.savedMode == mode && processor.zoning == zoning)
            return Write::unchanged;
        processor.savedMode = mode;
        processor.zoning = zoning;
        return Write::changed;
    };
    return writeThrough(store, change, CommandOutcome{});
}

} // namespace Simulator
