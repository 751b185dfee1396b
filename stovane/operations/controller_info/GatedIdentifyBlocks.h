#pragma once

#include "operations/framework/ReplyFields.h"
#include "schema/ArrayController.h"

// The blocks of the identify-controller mapper that publish only under a condition; the
// SSD-cache and host-bus-adapter-mode blocks ask the controller for more. A command that
// fails there leaves out only the attributes of its reply.
namespace Operations::GatedIdentifyBlocks {

// The firmware-family attributes of the special families; answers the hot-plug value.
bool publishFirmwareFamily(Schema::ArrayController& controller, const ReplyFields& identify, bool specialFamily);
void publishEncryption(Schema::ArrayController& controller, const ReplyFields& identify);
void publishSSDCache(Schema::ArrayController& controller, const ReplyFields& identify);
void publishHBAMode(Schema::ArrayController& controller, const ReplyFields& identify);

} // namespace Operations::GatedIdentifyBlocks
