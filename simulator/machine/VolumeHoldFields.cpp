#include "simulator/machine/VolumeHoldFields.h"
#include "simulator/machine/JsonTextWriter.h"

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

void writeVolumeHold(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    if (drive.hold.expandFailure)
        out.member(EXPAND_FAILURE, true);
    if (drive.hold.mediaExchangeReady)
        out.member(MEDIA_EXCHANGE_READY, true);
}

} // namespace Simulator
