#include "mpconfig/FirmwareCheck.h"

#include <cstdio>

#include "mpconfig/BoardPackets.h"
#include "mpconfig/ByteFields.h"
#include "mpconfig/Console.h"
#include "mpconfig/PacketExchange.h"
#include "mpconfig/ProgramState.h"

namespace Kelvat {

namespace {

constexpr std::size_t versionOffset = 16;
constexpr std::size_t deviceTypeOffset = 30;
constexpr std::size_t generationMarkerOffset = 71;
constexpr float levelOne = 1.0f;
constexpr float levelOneOhFive = 1.05f;
constexpr char driverName[] = "qvvyk";

const char* deviceName(std::int32_t boardType)
{
    switch (boardType) {
    case vyk4: return "Vyk 4";
    case vyk3: return "Vyk 3";
    case vyk2: return "Vyk 2";
    default: return "Vyk";
    }
}

void setGeneration(std::int32_t boardType, float requiredFw)
{
    programState().board_type = boardType;
    programState().required_fw = requiredFw;
}

// Sets the generation from the marker and the device type; false for an unknown revision.
bool decideGeneration(std::uint8_t marker, std::uint32_t deviceType)
{
    const bool vyk3Level = deviceType >= 4 && deviceType <= 6;
    if (marker == 4) {
        setGeneration(vyk4, levelOne);
        return true;
    }
    if (deviceType == 3) {
        setGeneration(vyk3, levelOne);
        return true;
    }
    if (vyk3Level) {
        setGeneration(vyk3, levelOneOhFive);
        if (marker == 3 && debugging())
            debug_printf("vyk_check_fwrevision: Vyk3 status\n");
        return true;
    }
    if (marker == 3)
        return true;
    if (deviceType == 2) {
        setGeneration(vyk2, levelOne);
        return true;
    }
    if (deviceType > 6) {
        std::fputs("Unknown hardware revision.\n", stdout);
        return false;
    }
    return true;
}

} // namespace

float firmware_version_of(std::uint16_t versionWord)
{
    const double major = versionWord >> 8;
    const double minor = versionWord & 0xFFU;
    return static_cast<float>(major + minor / 100.0);
}

int vyk_check_fwrevision()
{
    ProgramState& state = programState();
    std::uint8_t reply[ReplySize::boardStatus] = {};
    if (debugging())
        debug_printf("get status\n");
    if (send_simple_command(Command::boardStatus, reply, sizeof reply) != 0) {
        print_banner_out();
        std::fputs("ERROR: Unable to communicate with the Management Processor.\n", stderr);
        return -1;
    }
    const std::uint8_t marker = u8At(reply, sizeof reply, generationMarkerOffset);
    if (debugging())
        debug_printf("vyk4_check = %d\n", marker);
    if (!decideGeneration(marker, u32At(reply, sizeof reply, deviceTypeOffset)))
        return -1;
    state.fw_version = firmware_version_of(u16At(reply, sizeof reply, versionOffset));
    if (debugging())
        debug_printf("fw ver = %f\n", static_cast<double>(state.fw_version));
    if (state.user_min_fw > state.required_fw)
        state.required_fw = state.user_min_fw;
    if (state.required_fw > state.fw_version) {
        std::fprintf(stderr,
                     "ERROR: The current %s firmware version (%4.2f) is less than the specified \n\tminimum firmware "
                     "level.\n       Version %4.2f or greater is required.\n",
                     deviceName(state.board_type), static_cast<double>(state.fw_version),
                     static_cast<double>(state.required_fw));
        return -1;
    }
    std::printf("Firmware Revision = %.2f Device type = %s Driver name = %s\n", static_cast<double>(state.fw_version),
                deviceName(state.board_type), driverName);
    return 0;
}

} // namespace Kelvat
