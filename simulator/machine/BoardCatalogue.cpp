#include "simulator/machine/BoardCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Simulator {

const std::string* BoardSetting::attribute(const std::string& which) const
{
    for (const auto& [name, value] : attributes) {
        if (name == which)
            return &value;
    }
    return nullptr;
}

void BoardSetting::set(const std::string& which, const std::string& value)
{
    for (auto& [name, held] : attributes) {
        if (name == which) {
            held = value;
            return;
        }
    }
    attributes.emplace_back(which, value);
}

const BoardSetting* BoardSettingGroup::find(const std::string& name) const
{
    for (const BoardSetting& setting : settings) {
        if (setting.name == name)
            return &setting;
    }
    return nullptr;
}

std::string BoardSettingGroup::value(const std::string& name) const
{
    const BoardSetting* setting = find(name);
    const std::string* held = setting != nullptr ? setting->attribute("VALUE") : nullptr;
    return held != nullptr ? *held : std::string();
}

void BoardSettingGroup::put(const BoardSetting& setting)
{
    for (BoardSetting& held : settings) {
        if (held.name == setting.name) {
            for (const auto& [name, value] : setting.attributes)
                held.set(name, value);
            return;
        }
    }
    settings.push_back(setting);
}

void BoardSettingGroup::putValue(const std::string& name, const std::string& value)
{
    put({name, {{"VALUE", value}}});
}

bool BoardUser::has(const std::string& privilege) const
{
    return std::find(privileges.begin(), privileges.end(), privilege) != privileges.end();
}

} // namespace Simulator

namespace Simulator::Boards {

namespace {

const std::vector<GroupInfo> groups = {
    {"network", "TAV_INFO", "GET_NETWORK_SETTINGS", "MOD_NETWORK_SETTINGS"},
    {"global", "TAV_INFO", "GET_GLOBAL_SETTINGS", "MOD_GLOBAL_SETTINGS"},
    {"snmp", "TAV_INFO", "GET_SNMP_ZQ_SETTINGS", "MOD_SNMP_ZQ_SETTINGS"},
    {"twoFactor", "TAV_INFO", "GET_TWOFACTOR_SETTINGS", "MOD_TWOFACTOR_SETTINGS"},
    {"directory", "DIR_INFO", "GET_DIR_CONFIG", "MOD_DIR_CONFIG"},
    {"singleSignOn", "SSO_INFO", "GET_SSO_SETTINGS", "MOD_SSO_SETTINGS"},
    {"diagnosticPort", "RACK_INFO", "GET_DIAGPORT_SETTINGS", "MOD_DIAGPORT_SETTINGS"},
    {"autoPower", "SERVER_INFO", "GET_SERVER_AUTO_PWR", ""},
};

const std::vector<std::string> privileges = {"ADMIN_PRIV",         "REMOTE_CONS_PRIV", "RESET_SERVER_PRIV",
                                             "VIRTUAL_MEDIA_PRIV", "CONFIG_VYK_PRIV",  "CONFIG_RUDK_PRIV",
                                             "LOGIN_PRIV"};

const std::vector<std::string> yesNoSettings = {
    "SPEED_AUTOSELECT", "FULL_DUPLEX",     "DHCP_ENABLE",       "DHCP_GATEWAY",        "DHCP_DNS_SERVER",
    "DHCP_STATIC_ROUTE", "DHCP_WINS_SERVER", "REG_WINS_SERVER", "DIR_AUTHENTICATION_ENABLED", "DIR_LOCAL_USER_ACCT"};
const std::vector<std::string> addressSettings = {"IP_ADDRESS", "SUBNET_MASK", "GATEWAY_IP_ADDRESS", "PRIM_DNS_SERVER",
                                                  "PRIM_WINS_SERVER"};

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

BoardSetting route(unsigned number)
{
    return {"STATIC_ROUTE_" + std::to_string(number), {{"DEST", "0.0.0.0"}, {"GATEWAY", "0.0.0.0"}}};
}

BoardSettingGroup valued(const std::vector<std::pair<std::string, std::string>>& values)
{
    BoardSettingGroup group;
    for (const auto& [name, value] : values)
        group.putValue(name, value);
    return group;
}

std::map<std::string, BoardSettingGroup> defaultGroups()
{
    std::map<std::string, BoardSettingGroup> all;
    BoardSettingGroup network = valued({{"MAC_ADDRESS", "00:17:a4:77:00:10"}, {"SPEED_AUTOSELECT", "Y"}, {"NIC_SPEED", "100"},
                                        {"FULL_DUPLEX", "Y"}, {"IP_ADDRESS", "0.0.0.0"}, {"SUBNET_MASK", "0.0.0.0"},
                                        {"GATEWAY_IP_ADDRESS", "0.0.0.0"}, {"DNS_NAME", "VYK0017A4770010"},
                                        {"PRIM_DNS_SERVER", "0.0.0.0"}, {"DHCP_ENABLE", "Y"}, {"DOMAIN_NAME", ""},
                                        {"DHCP_GATEWAY", "Y"}, {"DHCP_DNS_SERVER", "Y"}, {"DHCP_STATIC_ROUTE", "Y"},
                                        {"DHCP_WINS_SERVER", "Y"}, {"REG_WINS_SERVER", "Y"}, {"PRIM_WINS_SERVER", "0.0.0.0"}});
    for (unsigned r = 1; r <= 3; ++r)
        network.put(route(r));
    all["network"] = network;
    all["global"] = valued({{"SESSION_TIMEOUT", "30"}, {"HTTP_PORT", "80"}, {"HTTPS_PORT", "443"},
                            {"SERIAL_CLI_STATUS", "Enabled-Authentication Required"}, {"SERIAL_CLI_SPEED", "9600"},
                            {"HIGH_PERFORMANCE_MOUSE", "Automatic"},
                            {"AUTHENTICATION_FAILURE_LOGGING", "Enabled-every 3rd failure"}});
    all["snmp"] = valued({{"SNMP_ADDRESS_1", ""}, {"OS_TRAPS", "Y"}, {"RIB_TRAPS", "Y"}});
    all["twoFactor"] = valued({{"AUTH_TWOFACTOR_ENABLE", "N"}});
    all["directory"] = valued({{"DIR_AUTHENTICATION_ENABLED", "N"}, {"DIR_LOCAL_USER_ACCT", "Y"}, {"DIR_SERVER_ADDRESS", ""},
                               {"DIR_SERVER_PORT", "636"}, {"DIR_OBJECT_DN", ""}, {"DIR_OBJECT_PASSWORD", ""},
                               {"DIR_USER_CONTEXT_1", ""}, {"DIR_USER_CONTEXT_2", ""}, {"DIR_USER_CONTEXT_3", ""}});
    all["singleSignOn"] = valued({{"TRUST_MODE", "Disabled"}});
    all["diagnosticPort"] = valued({{"DP_SPEED_AUTOSELECT", "Y"}, {"DP_NIC_SPEED", "10"}, {"DP_FULL_DUPLEX", "N"},
                                    {"DP_IP_ADDRESS", "192.168.142.27"}, {"DP_SUBNET_MASK", "255.255.255.0"}});
    all["autoPower"] = valued({{"SERVER_AUTO_PWR", "ON"}});
    all["server"] = valued({{"HOST_POWER_SAVER", "AUTO"}, {"POWER_CAP", "OFF"}});
    return all;
}

BoardUser administrator()
{
    return {"Administrator", "Administrator", "quindaro", privileges};
}

} // namespace

const std::vector<GroupInfo>& settingGroups() { return groups; }

const GroupInfo* groupByRead(const std::string& command)
{
    for (const GroupInfo& info : groups) {
        if (command == info.read)
            return &info;
    }
    return nullptr;
}

const GroupInfo* groupByWrite(const std::string& command)
{
    for (const GroupInfo& info : groups) {
        if (info.write[0] != '\0' && command == info.write)
            return &info;
    }
    return nullptr;
}

const GroupInfo* groupOfBlockSetting(const std::string& block, const std::string& setting)
{
    const auto all = defaultGroups();
    for (const GroupInfo& info : groups) {
        if (info.write[0] == '\0' && block == info.block && all.at(info.group).find(setting) != nullptr)
            return &info;
    }
    return nullptr;
}

const std::vector<std::string>& privilegeNames() { return privileges; }

bool isPrivilege(const std::string& name) { return listed(privileges, name); }

void restoreFactoryDefaults(ManagementBoardDescription& board)
{
    board.groups = defaultGroups();
    board.users = {administrator()};
}

void completeWithDefaults(ManagementBoardDescription& board)
{
    for (const auto& [name, group] : defaultGroups()) {
        BoardSettingGroup& held = board.groups[name];
        BoardSettingGroup completed = group;
        for (const BoardSetting& setting : held.settings)
            completed.put(setting);
        held = completed;
    }
}

bool parseAddress(const std::string& text, std::uint32_t& word)
{
    std::uint32_t result = 0;
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        std::size_t end = at;
        while (end < text.size() && end - at < 4 && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == at || end - at > 3)
            return false;
        const unsigned number = static_cast<unsigned>(std::strtoul(text.substr(at, end - at).c_str(), nullptr, 10));
        if (number > 255)
            return false;
        result = (result << 8) | number;
        if (part < 3) {
            if (end >= text.size() || text[end] != '.')
                return false;
            ++end;
        }
        at = end;
    }
    if (at != text.size())
        return false;
    word = result;
    return true;
}

bool plainText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string settingProblem(const std::string& group, const BoardSetting& setting)
{
    constexpr std::size_t longestText = 255;
    for (const auto& [name, value] : setting.attributes) {
        if (value.size() > longestText)
            return "a value of at most 255 bytes";
        if (!plainText(value) || !plainText(name))
            return "a value without control characters";
    }
    const std::string* value = setting.attribute("VALUE");
    std::uint32_t word = 0;
    if (group == "network" && setting.name.rfind("STATIC_ROUTE_", 0) == 0) {
        const std::string* dest = setting.attribute("DEST");
        const std::string* gateway = setting.attribute("GATEWAY");
        if (dest == nullptr || gateway == nullptr || !parseAddress(*dest, word) || !parseAddress(*gateway, word))
            return "a route with the addresses DEST and GATEWAY, such as \"10.0.0.0\"";
        return "";
    }
    if (group != "network" && group != "directory")
        return "";
    if (listed(yesNoSettings, setting.name) && (value == nullptr || (*value != "Y" && *value != "N")))
        return "\"Y\" or \"N\"";
    if (listed(addressSettings, setting.name) && (value == nullptr || !parseAddress(*value, word)))
        return "an address such as \"192.168.0.1\"";
    if (setting.name == "NIC_SPEED" && (value == nullptr || (*value != "10" && *value != "100")))
        return "\"10\" or \"100\"";
    if (setting.name == "DIR_SERVER_PORT") {
        char* end = nullptr;
        const unsigned long port = value != nullptr ? std::strtoul(value->c_str(), &end, 10) : 0;
        if (value == nullptr || value->empty() || *end != '\0' || port > 65535)
            return "a port number from 0 to 65535";
    }
    return "";
}

} // namespace Simulator::Boards
