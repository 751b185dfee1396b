#include "simulator/devices/controllers/LocalNvramReplies.h"

#include "simulator/devices/ByteFields.h"

#include <string>

namespace Simulator {

namespace {

constexpr std::size_t IMAGE_SIZE = 8192;
constexpr std::size_t BOARD_ID_OFFSET = 2;
constexpr std::size_t PASSWORD_OFFSET = 588;

std::string sasImage(const ControllerDescription& controller)
{
    std::string image(IMAGE_SIZE, '\0');
    const std::uint32_t asIdentified = controller.boardId << 16 | controller.boardId >> 16;
    for (unsigned byte = 0; byte < 4; ++byte) {
        image[BOARD_ID_OFFSET + byte] = static_cast<char>(asIdentified >> (8 * byte));
    }
    image.replace(PASSWORD_OFFSET, controller.settings.utilityPassword.size(), controller.settings.utilityPassword);
    return image;
}

} // namespace

CommandOutcome localNvram(const ControllerDescription& controller, const LegacyCommand& command)
{
    const std::string image = controller.isSas() ? sasImage(controller) : std::string(IMAGE_SIZE, '\0');
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(image, command.data, command.length);
    return outcome;
}

} // namespace Simulator
