#pragma once

#include <algorithm>
#include <cstring>

#include "operations/topology/ReplyView.h"

namespace Operations {

// The reply of a command as a view of its buffer.
template <class Command>
ReplyView replyOf(Command& command)
{
    return ReplyView(command.data(), command.size());
}

// The first bytes of a command's reply as a payload record, zero where the reply is shorter.
template <class Record, class Command>
Record recordOf(Command& command)
{
    Record record{};
    std::memcpy(&record, command.data(), std::min<std::size_t>(sizeof(Record), command.size()));
    return record;
}

}  // namespace Operations
