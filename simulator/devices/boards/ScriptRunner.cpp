#include "simulator/devices/boards/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>

#include "simulator/machine/BoardCatalogue.h"

namespace Simulator::Boards {

namespace {

const std::set<std::string> blocks = {"TAV_INFO", "DIR_INFO", "USER_INFO", "SERVER_INFO", "SSO_INFO", "RACK_INFO"};
const std::set<std::string> readOnlySettings = {"MAC_ADDRESS"};

// The write values of the global settings and the values the board shows for them.
struct ValueWord {
    const char* setting;
    const char* written;
    const char* shown;
};
const std::vector<ValueWord> globalWords = {
    {"SERIAL_CLI_STATUS", "1", "Disabled"},
    {"SERIAL_CLI_STATUS", "2", "Enabled-No Authentication"},
    {"SERIAL_CLI_STATUS", "3", "Enabled-Authentication Required"},
    {"HIGH_PERFORMANCE_MOUSE", "N", "Disabled"},
    {"HIGH_PERFORMANCE_MOUSE", "Y", "Enabled"},
    {"AUTHENTICATION_FAILURE_LOGGING", "0", "Disabled"},
    {"AUTHENTICATION_FAILURE_LOGGING", "1", "Enabled-every failure"},
    {"AUTHENTICATION_FAILURE_LOGGING", "2", "Enabled-every 2nd failure"},
    {"AUTHENTICATION_FAILURE_LOGGING", "3", "Enabled-every 3rd failure"},
    {"AUTHENTICATION_FAILURE_LOGGING", "5", "Enabled-every 5th failure"},
    {"AUTHENTICATION_FAILURE_LOGGING", "Y", "Enabled"},
    {"SERIAL_CLI_SPEED", "1", "9600"},
    {"SERIAL_CLI_SPEED", "2", "19200"},
    {"SERIAL_CLI_SPEED", "3", "38400"},
    {"SERIAL_CLI_SPEED", "4", "57600"},
    {"SERIAL_CLI_SPEED", "5", "115200"},
};

const std::vector<std::pair<std::string, std::string>> powerSaverWords = {
    {"1", "OFF"}, {"2", "MIN"}, {"3", "AUTO"}, {"4", "MAX"}};

std::string shownGlobalValue(const std::string& setting, const std::string& written)
{
    for (const ValueWord& word : globalWords) {
        if (setting == word.setting && written == word.written)
            return word.shown;
    }
    return written;
}

std::string statusText(std::uint32_t status)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", status);
    return text;
}

std::string settingLine(const BoardSetting& setting)
{
    std::string line = "<" + setting.name;
    for (const auto& [name, value] : setting.attributes)
        line += " " + name + "=\"" + escapeMarkup(value) + "\"";
    return line + "/>\n";
}

std::string groupData(const std::string& command, const BoardSettingGroup& group)
{
    std::string data = "<" + command + ">\n";
    for (const BoardSetting& setting : group.settings)
        data += settingLine(setting);
    return data + "</" + command + ">\n";
}

// The privileges a family's accounts carry.
std::vector<std::string> familyPrivileges(const ManagementBoardDescription& board)
{
    if (board.type == "rudak")
        return {"ADMIN_PRIV", "CONFIG_RUDK_PRIV", "LOGIN_PRIV", "REMOTE_CONS_PRIV", "RESET_SERVER_PRIV", "VIRTUAL_MEDIA_PRIV"};
    return {"ADMIN_PRIV", "REMOTE_CONS_PRIV", "RESET_SERVER_PRIV", "VIRTUAL_MEDIA_PRIV", "CONFIG_VYK_PRIV"};
}

std::string usersData(const ManagementBoardDescription& board)
{
    std::string data = "<GET_ALL_USER_INFO>\n";
    for (const BoardUser& user : board.users) {
        data += "<GET_USER USER_NAME=\"" + escapeMarkup(user.name) + "\" USER_LOGIN=\"" + escapeMarkup(user.login) + "\"";
        for (const std::string& privilege : familyPrivileges(board))
            data += " " + privilege + "=\"" + (user.has(privilege) ? "Y" : "N") + "\"";
        data += "/>\n";
    }
    return data + "</GET_ALL_USER_INFO>\n";
}

bool yesNo(const std::string* value) { return value != nullptr && (*value == "Y" || *value == "N"); }

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string escapeMarkup(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string responseDocument(std::uint32_t status, const std::string& message, const std::string& data)
{
    return "<?xml version=\"1.0\"?>\n<TAVCL VERSION=\"2.24\">\n<RESPONSE\n    STATUS=\"" + statusText(status) +
           "\"\n    MESSAGE='" + message + "'\n     />\n" + data + "</TAVCL>\n";
}

void ScriptRunner::restart()
{
    *this = ScriptRunner();
}

void ScriptRunner::fail(std::uint32_t status, const std::string& message, std::vector<std::string>& responses)
{
    responses.push_back(responseDocument(status, message, ""));
    m_failed = true;
    m_finished = true;
}

void ScriptRunner::feed(const std::string& text, ManagementBoardDescription& board, std::vector<std::string>& responses,
                        bool& changed)
{
    if (m_finished)
        return;
    m_reader.append(text);
    while (!m_finished) {
        const std::optional<MarkupTag> tag = m_reader.next();
        if (!m_reader.problem().empty()) {
            fail(ScriptStatus::syntax, "Syntax error: " + m_reader.problem() + ".", responses);
            return;
        }
        if (!tag)
            return;
        take(*tag, board, responses, changed);
    }
}

void ScriptRunner::take(const MarkupTag& tag, ManagementBoardDescription& board, std::vector<std::string>& responses,
                        bool& changed)
{
    using Kind = MarkupTag::Kind;
    if (m_inCommand) {
        if (tag.kind == Kind::end && m_depth == 0) {
            m_inCommand = false;
            run(m_command, board, responses, changed);
            return;
        }
        if (tag.kind == Kind::text) {
            if (!m_command.settings.empty())
                m_command.settings.back().text += tag.text;
            else
                m_command.tag.text += tag.text;
            return;
        }
        if (m_depth == 0 && tag.kind != Kind::end)
            m_command.settings.push_back(tag);
        if (tag.kind == Kind::start)
            ++m_depth;
        else if (tag.kind == Kind::end && m_depth > 0)
            --m_depth;
        return;
    }
    if (tag.kind == Kind::text)
        return;
    if (tag.name == "TAVCL") {
        if (tag.kind != Kind::start)
            m_finished = true;
        return;
    }
    if (tag.name == "LOGIN") {
        for (const BoardResponse& injected : board.responses) {
            if (injected.scriptCommand == "LOGIN" && injected.status && *injected.status != ScriptStatus::ok && tag.kind != Kind::end)
                fail(*injected.status, injected.message.empty() ? "Login failed." : injected.message, responses);
        }
        return;
    }
    if (blocks.count(tag.name) != 0) {
        if (tag.kind == Kind::start) {
            m_block = tag.name;
            const std::string* mode = tag.attribute("MODE");
            m_writeMode = mode != nullptr && upper(*mode) == "WRITE";
        } else {
            m_block.clear();
        }
        return;
    }
    if (tag.kind == Kind::end)
        return;
    if (m_block.empty()) {
        fail(ScriptStatus::syntax, "Syntax error: " + tag.name + " stands outside a block.", responses);
        return;
    }
    m_command = Command{tag, {}};
    if (tag.kind == Kind::empty) {
        run(m_command, board, responses, changed);
        return;
    }
    m_inCommand = true;
    m_depth = 0;
}

ScriptRunner::Outcome ScriptRunner::refused(std::uint32_t status, const std::string& message)
{
    Outcome outcome;
    outcome.status = status;
    outcome.message = message;
    return outcome;
}

std::optional<std::string> ScriptRunner::readData(const std::string& name, ManagementBoardDescription& board) const
{
    if (const GroupInfo* group = groupByRead(name))
        return groupData(name, board.groups[group->group]);
    if (name == "GET_ALL_USER_INFO")
        return usersData(board);
    if (name == "GET_HOST_POWER_SAVER_STATUS")
        return "<GET_HOST_POWER_SAVER HOST_POWER_SAVER=\"" + board.groups["server"].value("HOST_POWER_SAVER") + "\"/>\n";
    if (name == "GET_POWER_CAP")
        return "<GET_POWER_CAP>\n<POWER_CAP>POWER_CAP = \"" + board.groups["server"].value("POWER_CAP") +
               "\"</POWER_CAP>\n</GET_POWER_CAP>\n";
    return std::nullopt;
}

bool ScriptRunner::injected(const std::string& name, const ManagementBoardDescription& board, std::vector<std::string>& responses)
{
    for (const BoardResponse& response : board.responses) {
        if (response.scriptCommand != name || !response.status)
            continue;
        if (*response.status == ScriptStatus::ok)
            responses.push_back(responseDocument(ScriptStatus::ok, "No error", ""));
        else
            fail(*response.status, response.message.empty() ? "The command failed." : response.message, responses);
        return true;
    }
    return false;
}

ScriptRunner::Outcome ScriptRunner::writeSettings(const GroupInfo& info, const std::vector<MarkupTag>& settings,
                                                  ManagementBoardDescription& board)
{
    BoardSettingGroup& held = board.groups[info.group];
    BoardSettingGroup updated = held;
    for (const MarkupTag& tag : settings) {
        if (readOnlySettings.count(tag.name) != 0 || held.find(tag.name) == nullptr)
            return refused(ScriptStatus::syntax, "The setting " + tag.name + " cannot be written.");
        BoardSetting setting{tag.name, {}};
        for (const auto& [attribute, value] : tag.attributes)
            setting.set(attribute, std::string(info.group) == "global" ? shownGlobalValue(tag.name, value) : value);
        if (!settingProblem(info.group, setting).empty())
            return refused(ScriptStatus::badValue, "The value for " + tag.name + " is not valid.");
        updated.put(setting);
    }
    held = updated;
    Outcome done;
    if (std::string(info.group) == "network" && !settings.empty())
        done.notice = std::string("<INFORM>") + BOARD_PRODUCT_NAME + " will reset at the end of the script.</INFORM>\n";
    return done;
}

ScriptRunner::Outcome ScriptRunner::addUser(const Command& command, ManagementBoardDescription& board)
{
    constexpr std::size_t longestText = 49;
    const std::string* userName = command.tag.attribute("USER_NAME");
    const std::string* login = command.tag.attribute("USER_LOGIN");
    const std::string* password = command.tag.attribute("PASSWORD");
    const auto fits = [&](const std::string* text) { return text != nullptr && text->size() <= longestText && plainText(*text); };
    if (!fits(userName) || !fits(login) || !fits(password) || login->empty() || password->empty())
        return refused(ScriptStatus::badValue, "The user name, login name or password is not valid.");
    BoardUser user{*userName, *login, *password, {}};
    for (const MarkupTag& privilege : command.settings) {
        const std::string* value = privilege.attribute("VALUE");
        if (!isPrivilege(privilege.name) || !yesNo(value))
            return refused(ScriptStatus::badValue, "The privilege " + privilege.name + " is not valid.");
        if (*value == "Y")
            user.privileges.push_back(privilege.name);
    }
    const auto same = std::find_if(board.users.begin(), board.users.end(), [&](const BoardUser& u) { return u.login == *login; });
    if (same != board.users.end())
        *same = user;
    else
        board.users.push_back(user);
    return {};
}

ScriptRunner::Outcome ScriptRunner::deleteUser(const Command& command, ManagementBoardDescription& board)
{
    const std::string* login = command.tag.attribute("USER_LOGIN");
    const auto same = std::find_if(board.users.begin(), board.users.end(),
                                   [&](const BoardUser& u) { return login != nullptr && u.login == *login; });
    if (same == board.users.end())
        return refused(ScriptStatus::noSuchUser, "User login name was not found.");
    board.users.erase(same);
    return {};
}

ScriptRunner::Outcome ScriptRunner::serverSetting(const Command& command, ManagementBoardDescription& board)
{
    if (command.tag.name == "SET_HOST_POWER_SAVER") {
        const std::string* value = command.tag.attribute("HOST_POWER_SAVER");
        const auto word = std::find_if(powerSaverWords.begin(), powerSaverWords.end(),
                                       [&](const auto& w) { return value != nullptr && w.first == *value; });
        if (word == powerSaverWords.end())
            return refused(ScriptStatus::badValue, "The value for HOST_POWER_SAVER is not valid.");
        board.groups["server"].putValue("HOST_POWER_SAVER", word->second);
        return {};
    }
    const std::string* value = command.tag.attribute("POWER_CAP");
    if (value == nullptr || value->empty() || value->size() > 5 || value->find_first_not_of("0123456789") != std::string::npos)
        return refused(ScriptStatus::badValue, "The value for POWER_CAP is not valid.");
    board.groups["server"].putValue("POWER_CAP", *value == "0" ? "OFF" : *value);
    return {};
}

void ScriptRunner::run(const Command& command, ManagementBoardDescription& board, std::vector<std::string>& responses,
                       bool& changed)
{
    const std::string& name = command.tag.name;
    if (injected(name, board, responses))
        return;
    if (const std::optional<std::string> data = readData(name, board)) {
        responses.push_back(responseDocument(ScriptStatus::ok, "No error", *data));
        return;
    }
    const GroupInfo* group = groupByWrite(name);
    const GroupInfo* blockSetting = groupOfBlockSetting(m_block, name);
    const bool server = name == "SET_HOST_POWER_SAVER" || name == "SET_POWER_CAP";
    if (group == nullptr && blockSetting == nullptr && !server && name != "ADD_USER" && name != "DELETE_USER") {
        fail(ScriptStatus::syntax, "Syntax error: the command " + name + " is not known.", responses);
        return;
    }
    if (!m_writeMode) {
        fail(ScriptStatus::readOnly, "The command " + name + " requires the block in write mode.", responses);
        return;
    }
    Outcome outcome;
    if (group != nullptr)
        outcome = writeSettings(*group, command.settings, board);
    else if (blockSetting != nullptr)
        outcome = writeSettings(*blockSetting, {command.tag}, board);
    else if (name == "ADD_USER")
        outcome = addUser(command, board);
    else if (name == "DELETE_USER")
        outcome = deleteUser(command, board);
    else
        outcome = serverSetting(command, board);
    if (outcome.status != ScriptStatus::ok) {
        fail(outcome.status, outcome.message, responses);
        return;
    }
    changed = true;
    responses.push_back(responseDocument(ScriptStatus::ok, "No error", outcome.notice));
}

} // namespace Simulator::Boards
