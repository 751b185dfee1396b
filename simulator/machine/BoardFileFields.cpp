#include "simulator/machine/BoardFileFields.h"

#include <cstdio>
#include <cstdlib>

#include "simulator/machine/BoardCatalogue.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/TextEncoding.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr unsigned CHANNEL_NODES = 16;
constexpr unsigned HOST_FILE_NAME_FIELD = 256;
constexpr unsigned HOST_FILE_MODE_FIELD = 16;
constexpr unsigned HOST_TEXT_WIDTH = 49;

// "1.50": the major number and the minor number in hundredths (more digits for a minor byte
// above 99, as the older board may report).
bool parseFirmware(const std::string& text, unsigned majorLimit, unsigned& major, unsigned& minor)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 3 || text.size() - dot - 1 < 2 || text.size() - dot - 1 > 3)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != dot && (text[i] < '0' || text[i] > '9'))
            return false;
    }
    major = static_cast<unsigned>(std::strtoul(text.substr(0, dot).c_str(), nullptr, 10));
    minor = static_cast<unsigned>(std::strtoul(text.substr(dot + 1).c_str(), nullptr, 10));
    return major <= majorLimit && minor <= 255;
}

std::string firmwareText(unsigned major, unsigned minor)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u", major, minor);
    return text;
}

void readSetting(const std::string& group, std::string_view name, JsonValue value, const JsonPath& at,
                 BoardSettingGroup& target, ReadProblem& problem)
{
    BoardSetting setting{std::string(name), {}};
    if (value.isText()) {
        setting.attributes.emplace_back("VALUE", value.text());
    } else if (value.isObject()) {
        for (const std::size_t position : JsonFields::keyOrder(value)) {
            const std::string_view attribute = value.key(position);
            const JsonValue text = value.at(position);
            if (!text.isText()) {
                problem.report(JsonPath(at, attribute), "expected text");
                return;
            }
            setting.attributes.emplace_back(attribute, text.text());
        }
    } else {
        problem.report(at, "expected text, or an object of attribute texts");
        return;
    }
    for (const auto& [attribute, text] : setting.attributes) {
        if (JsonFields::refusedText(attribute) || JsonFields::refusedText(text) || JsonFields::refusedText(name)) {
            problem.report(at, "control characters are not allowed");
            return;
        }
    }
    const std::string why = Boards::settingProblem(group, setting);
    if (!why.empty()) {
        problem.report(at, "expected " + why);
        return;
    }
    target.put(setting);
}

void readUser(JsonValue value, const JsonPath& at, ReadProblem& problem, ManagementBoardDescription& board)
{
    JsonFields fields(value, at, problem);
    BoardUser user;
    fields.text("name", user.name, true);
    fields.text("login", user.login, true);
    fields.text("password", user.password, false);
    fields.list("privileges", false, [&](JsonValue item, const JsonPath& itemAt) {
        if (!item.isText() || !Boards::isPrivilege(std::string(item.text())))
            problem.report(itemAt, "expected a privilege name such as \"ADMIN_PRIV\"");
        else
            user.privileges.emplace_back(item.text());
    });
    fields.finish();
    if (user.name.size() > HOST_TEXT_WIDTH * 2 || user.login.size() > HOST_TEXT_WIDTH * 2 || user.password.size() > HOST_TEXT_WIDTH)
        problem.report(at, "names of at most 98 bytes and a password of at most 49 bytes expected");
    board.users.push_back(user);
}

void readHostFile(JsonValue value, const JsonPath& at, ReadProblem& problem, ManagementBoardDescription& board)
{
    JsonFields fields(value, at, problem);
    BoardHostFile file;
    fields.text("name", file.name, true);
    fields.text("mode", file.mode, true);
    fields.text("action", file.action, true);
    fields.text("data", file.data, false);
    std::uint32_t handle = 0;
    if (fields.hexNumber("handle", handle, false))
        file.handle = handle;
    std::string received;
    if (fields.text("receivedHex", received, false)) {
        const std::optional<std::string> bytes = fromHex(received);
        if (!bytes)
            problem.report(fields.pathOf("receivedHex"), "expected hexadecimal digits");
        else
            file.received = *bytes;
    }
    fields.finish();
    if (problem.found())
        return;
    if (file.name.size() > HOST_FILE_NAME_FIELD)
        problem.report(fields.pathOf("name"), "expected at most 256 bytes");
    else if (file.mode.size() >= HOST_FILE_MODE_FIELD)
        problem.report(fields.pathOf("mode"), "expected at most 15 bytes");
    else if (file.action != "read" && file.action != "write")
        problem.report(fields.pathOf("action"), "expected \"read\" or \"write\"");
    else if (file.data.size() > 2048 * 8)
        problem.report(fields.pathOf("data"), "expected at most 16384 bytes");
    board.hostFiles.push_back(file);
}

void readResponse(JsonValue value, const JsonPath& at, ReadProblem& problem, ManagementBoardDescription& board)
{
    JsonFields fields(value, at, problem);
    BoardResponse response;
    std::string command;
    fields.text("command", command, true);
    std::uint32_t status = 0;
    if (fields.hexNumber("status", status, false))
        response.status = status;
    fields.text("message", response.message, false);
    fields.text("reply", response.reply, false);
    fields.finish();
    if (problem.found())
        return;
    if (command.rfind("0x", 0) == 0) {
        char* end = nullptr;
        const unsigned long code = std::strtoul(command.c_str() + 2, &end, 16);
        if (command.size() < 3 || *end != '\0' || code > 0xFFFF) {
            problem.report(fields.pathOf("command"), "expected a command code such as \"0x02\" or a script command name");
            return;
        }
        response.command = static_cast<std::uint16_t>(code);
    } else if (command.empty()) {
        problem.report(fields.pathOf("command"), "expected a command code such as \"0x02\" or a script command name");
        return;
    } else {
        response.scriptCommand = command;
    }
    if (!response.reply.empty() && response.reply != "none" && response.reply != "other")
        problem.report(fields.pathOf("reply"), "expected \"none\" or \"other\"");
    else if (!response.reply.empty() && !response.command)
        problem.report(fields.pathOf("reply"), "only a packet command can go unanswered or be answered for another");
    else if (!response.status && response.reply.empty())
        problem.report(at, "expected a status or a reply");
    board.responses.push_back(response);
}

void readBoard(JsonFields& fields, ManagementBoardDescription& board)
{
    ReadProblem& problem = fields.problem();
    fields.text("type", board.type, true);
    if (board.type != "vyk" && board.type != "rudak") {
        problem.report(fields.pathOf("type"), "expected \"vyk\" or \"rudak\"");
        return;
    }
    const bool vyk = board.type == "vyk";
    if (vyk) {
        fields.number("generation", board.generation, false, 255);
        fields.number("deviceType", board.deviceType, false);
    } else {
        fields.flag("firstModel", board.firstModel);
    }
    std::string firmware = "1.50";
    fields.text("firmware", firmware, true);
    if (!problem.found() && !parseFirmware(firmware, vyk ? 255 : 15, board.firmwareMajor, board.firmwareMinor))
        problem.report(fields.pathOf("firmware"), vyk ? "expected a version such as \"1.50\"" : "expected a version such as \"1.13\", major at most 15");
    fields.flag("managementEnabled", board.managementEnabled);
    fields.flag("flashInProgress", board.flashInProgress);
    fields.flag("channelDriver", board.channelDriver);
    fields.flag("adapterReset", board.adapterReset);
    fields.text("nodeLayout", board.nodeLayout, false);
    if (board.nodeLayout != "linux" && board.nodeLayout != "hypervisor")
        problem.report(fields.pathOf("nodeLayout"), "expected \"linux\" or \"hypervisor\"");
    fields.list("busyNodes", false, [&](JsonValue item, const JsonPath& at) {
        if (!item.isWholeNumber() || item.wholeNumber() >= CHANNEL_NODES)
            problem.report(at, "expected a node number from 0 to 15");
        else
            board.busyNodes.push_back(static_cast<unsigned>(item.wholeNumber()));
    });
    fields.text("serverName", board.serverName, false);
    fields.text("serverNumber", board.serverNumber, false);
    fields.flag("olderHostLayout", board.olderHostLayout);
    if (board.serverName.size() > HOST_TEXT_WIDTH)
        problem.report(fields.pathOf("serverName"), "expected at most 49 bytes");
    if (board.serverNumber.size() > HOST_TEXT_WIDTH * 2)
        problem.report(fields.pathOf("serverNumber"), "expected at most 98 bytes");
    Boards::completeWithDefaults(board);
    for (auto& entry : board.groups) {
        const std::string& name = entry.first;
        auto& group = entry.second;
        fields.members(name, [&](std::string_view key, JsonValue value, const JsonPath& at) {
            readSetting(name, key, value, at, group, problem);
        });
    }
    if (fields.has("users"))
        board.users.clear();
    fields.list("users", false, [&](JsonValue item, const JsonPath& at) { readUser(item, at, problem, board); });
    fields.list("hostFiles", false, [&](JsonValue item, const JsonPath& at) { readHostFile(item, at, problem, board); });
    fields.list("responses", false, [&](JsonValue item, const JsonPath& at) { readResponse(item, at, problem, board); });
    fields.number("resets", board.resets, false);
}

// A setting of one value as its text, another as an object of its attributes.
void writeGroup(JsonTextWriter& out, const std::string& name, const BoardSettingGroup& group)
{
    out.openObject(name);
    for (const BoardSetting& setting : group.settings) {
        if (setting.attributes.size() == 1 && setting.attributes[0].first == "VALUE") {
            out.member(setting.name, setting.attributes[0].second);
            continue;
        }
        out.openObject(setting.name);
        for (const auto& [attribute, text] : setting.attributes)
            out.member(attribute, text);
        out.closeObject();
    }
    out.closeObject();
}

void writeUsers(JsonTextWriter& out, const std::vector<BoardUser>& users)
{
    out.openList("users");
    for (const BoardUser& user : users) {
        out.openObject();
        out.member("name", user.name);
        out.member("login", user.login);
        out.memberIfAny("password", user.password);
        out.member("privileges", user.privileges);
        out.closeObject();
    }
    out.closeList();
}

void writeHostFiles(JsonTextWriter& out, const std::vector<BoardHostFile>& files)
{
    if (files.empty())
        return;
    out.openList("hostFiles");
    for (const BoardHostFile& file : files) {
        out.openObject();
        out.member("name", file.name);
        out.member("mode", file.mode);
        out.member("action", file.action);
        out.memberIfAny("data", file.data);
        if (file.handle)
            out.member("handle", hexText(*file.handle, 1));
        if (!file.received.empty())
            out.member("receivedHex", toHex(file.received));
        out.closeObject();
    }
    out.closeList();
}

void writeResponses(JsonTextWriter& out, const std::vector<BoardResponse>& responses)
{
    if (responses.empty())
        return;
    out.openList("responses");
    for (const BoardResponse& response : responses) {
        out.openObject();
        if (response.command)
            out.member("command", hexText(*response.command, 2));
        else
            out.member("command", response.scriptCommand);
        if (response.status)
            out.member("status", hexText(*response.status, 1));
        out.memberIfAny("message", response.message);
        out.memberIfAny("reply", response.reply);
        out.closeObject();
    }
    out.closeList();
}

} // namespace

void readManagementBoard(JsonFields& root, Machine& machine)
{
    if (!root.has("managementBoard"))
        return;
    ManagementBoardDescription board;
    Boards::restoreFactoryDefaults(board);
    root.object("managementBoard", false, [&](JsonFields& fields) { readBoard(fields, board); });
    machine.managementBoard = board;
}

void writeManagementBoard(JsonTextWriter& out, const Machine& machine)
{
    if (!machine.managementBoard)
        return;
    const ManagementBoardDescription& board = *machine.managementBoard;
    out.openObject("managementBoard");
    out.member("type", board.type);
    if (board.type == "vyk") {
        out.member("generation", board.generation);
        out.member("deviceType", board.deviceType);
    } else if (board.firstModel) {
        out.member("firstModel", true);
    }
    out.member("firmware", firmwareText(board.firmwareMajor, board.firmwareMinor));
    out.member("managementEnabled", board.managementEnabled);
    out.member("flashInProgress", board.flashInProgress);
    out.member("channelDriver", board.channelDriver);
    if (board.adapterReset)
        out.member("adapterReset", true);
    out.member("nodeLayout", board.nodeLayout);
    out.memberIfAny("busyNodes", board.busyNodes);
    out.member("serverName", board.serverName);
    out.member("serverNumber", board.serverNumber);
    if (board.olderHostLayout)
        out.member("olderHostLayout", true);
    for (const auto& [name, group] : board.groups)
        writeGroup(out, name, group);
    writeUsers(out, board.users);
    writeHostFiles(out, board.hostFiles);
    writeResponses(out, board.responses);
    if (board.resets != 0)
        out.member("resets", board.resets);
    out.closeObject();
}

} // namespace Simulator
