#pragma once

#include "commands/TolkCommand.h"
#include "operations/control/RawCommandOperation.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Sends a caller-built controller command that sends data or changes state (argument ATTR_NAME_TOLK_COMMAND).
class WriteTOLKCommand : public RawCommandOperation<TolkCommand, TOLKDevice> {
public:
    WriteTOLKCommand();
};

} // namespace Operations
