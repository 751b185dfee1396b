#pragma once

#include <algorithm>
#include <cstdint>

#include "commands/DriveMap.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "commands/TolkTransfer.h"
#include "core/OperationReturn.h"
#include "schema/ExecuteCommand.h"
#include "transport/TOLKDevice.h"

// The spare map of a logical drive's configuration record, as the spare writes change it: the
// record is read, changed in a copy and written back whole, every byte they do not own as read.
namespace Operations::SpareMapRecords {

using SenseConfiguration = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using SetConfiguration = SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>;

// Writes the spares into the record's spare map in the place the controller's drive count
// chooses, emptying the older places. False, the record untouched, when the place (an
// extended map at the offset the controller gave) does not lie inside the record.
bool writeSpareMap(TOLKDevice& controller, CommandBuffer& record, const PhysicalDriveMap& spares);

// Writes the record's data-drive map back where it was read from, emptying the older places;
// the data drives stay. False, the record untouched, when the map does not lie inside it.
bool rewriteDataDriveMap(TOLKDevice& controller, CommandBuffer& record);

// The bits of bMoreUnitFlags other than the spare rebuild mode stay as read.
void setSpareRebuildMode(CommandBuffer& record, std::uint32_t mode);

// Marks the result failed: a record the controller gave that cannot hold what is written.
void refuseRecord(Core::OperationReturn& result);

// Reads the logical drive's configuration record through the device, lets the edit change it
// and writes it back with the length read. Nothing is sent once the result has failed; an
// edit that answers false fails the result and nothing is written; so does a record that came
// back short, whose missing part would go back as zeros.
template <class Device, class Edit>
void rewriteRecord(Device& device, std::uint16_t number, Core::OperationReturn& result, Edit edit)
{
    SenseConfiguration sense;
    sense.setLogicalDriveNumber(number);
    if (!executeWholeRead(sense, device, result))
        return;
    CommandBuffer record = sense.buffer();
    if (!edit(record)) {
        refuseRecord(result);
        return;
    }
    SetConfiguration set(static_cast<std::uint32_t>(record.size()));
    std::copy(record.begin(), record.end(), set.data());
    set.setLogicalDriveNumber(number);
    executeCommand(set, device, result);
}

} // namespace Operations::SpareMapRecords
