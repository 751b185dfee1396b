#include "simulator/machine/VolumeHoldFields.h"

namespace Simulator {

namespace {

constexpr char EXPAND_FAILURE[] = "expandFailure";
constexpr char MEDIA_EXCHANGE_READY[] = "mediaExchangeReady";

} // namespace

void readVolumeHold(JsonFields& fields, LogicalDriveDescription& drive)
{
    fields.flag(EXPAND_FAILURE, drive.hold.expandFailure);
    fields.flag(MEDIA_EXCHANGE_READY, drive.hold.mediaExchangeReady);
}

void writeVolumeHold(nlohmann::ordered_json& value, const LogicalDriveDescription& drive)
{
    if (drive.hold.expandFailure)
        value[EXPAND_FAILURE] = true;
    if (drive.hold.mediaExchangeReady)
        value[MEDIA_EXCHANGE_READY] = true;
}

} // namespace Simulator
