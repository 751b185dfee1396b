#pragma once

#include <optional>
#include <string>

#include "simulator/machine/BoardDescription.h"

// The fixed-layout replies of the management boards to their query commands, made from what
// the board holds. An injected response of the machine file changes a reply's status word,
// withholds the reply or answers for another command.
namespace Simulator::Boards {

// The Vyk board's reply to a packet other than the script transfer's; none when it gives none.
std::optional<std::string> vykReply(const ManagementBoardDescription& board, const std::string& request);
// The older board's reply to a query (board information, host information, user list and
// record, settings); none for a command it does not know.
std::optional<std::string> olderReply(const ManagementBoardDescription& board, const std::string& request);
// Applies the injected response for the command to a reply: false when it is withheld.
bool injectResponse(const ManagementBoardDescription& board, std::uint16_t command, std::string& reply);

// The identifier of the account at `index` of the user list, and the account an identifier names.
std::uint32_t userIdentifier(std::size_t index);
const BoardUser* userOf(const ManagementBoardDescription& board, std::uint32_t identifier);

} // namespace Simulator::Boards
