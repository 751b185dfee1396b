#pragma once

#include <string>
#include <vector>

#include "simulator/machine/BoardDescription.h"

// What the emulated management boards know of their settings: each group with the script
// commands that read and change it, the block element the commands stand in, and its
// factory defaults; the privilege names; the value checks of the typed settings.
namespace Simulator::Boards {

struct GroupInfo {
    const char* group;   // the machine file's name of the group
    const char* block;   // the block element its commands stand in
    const char* read;    // the read command
    const char* write;   // the write command holding the settings; empty: settings stand in the block
};

const std::vector<GroupInfo>& settingGroups();
const GroupInfo* groupByRead(const std::string& command);
const GroupInfo* groupByWrite(const std::string& command);
// The group whose settings stand directly in a write block, by the setting's name.
const GroupInfo* groupOfBlockSetting(const std::string& block, const std::string& setting);

// The privileges a board account may hold, in the order the boards list them.
const std::vector<std::string>& privilegeNames();
bool isPrivilege(const std::string& name);

// The board's holdings after a factory reset (the host information and identity stay).
void restoreFactoryDefaults(ManagementBoardDescription& board);
// Adds the default of every group or setting the board lacks.
void completeWithDefaults(ManagementBoardDescription& board);

// Whether a text holds no control character, as every text the machine file keeps.
bool plainText(const std::string& text);

// Why a value cannot be held by a setting of the group ("" when it can).
std::string settingProblem(const std::string& group, const BoardSetting& setting);

// "192.168.0.1" as the 32-bit word whose most significant byte is 192; false when malformed.
bool parseAddress(const std::string& text, std::uint32_t& word);

} // namespace Simulator::Boards
