#pragma once

#include "commands/TolkCommand.h"
#include "operations/control/RawCommandOperation.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Sends a caller-built controller command that reads a reply (argument ATTR_NAME_TOLK_COMMAND).
class ReadTOLKCommand : public RawCommandOperation<TolkCommand, TOLKDevice> {
public:
    ReadTOLKCommand();
};

} // namespace Operations
