/*
 * Holds the fixed vocabularies of the command line and answers whether a word belongs to one of
 * them. The three lookups share one exact comparison, while hasAllKeyword uses the command words
 * to know where the part before the command ends.
 */
#include "cli/grammar/KeywordSets.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>

namespace CLI_HELPERS {

namespace {

// The size is written out in each of these arrays and must match the entries: too many do not
// compile, while too few leave empty views at the end, which would make the empty word a member.
constexpr std::array<std::string_view, 14> COMMAND_WORDS = {
    "create", "modify", "delete", "add", "remove", "heal", "help",
    "rescan", "show", "diag", "target", "set", "setcache", "autoconfig",
};

// pdrescan and ldrefresh are modify's bare settings, so the shell must let them through.
constexpr std::array<std::string_view, 19> FLAG_WORDS = {
    "forced", "reenable", "ssp", "shorthand", "detail", "failpd",
    "disablepd", "config", "enableeraseddrive", "stoperase", "erase", "status",
    "summary", "view", "ssdinfo", "consolidatespace", "exitonerror", "pdrescan",
    "ldrefresh",
};

// "ssp", "view" and "exitonerror" are flag words as well, so a match in one set does not rule out
// the other.
constexpr std::array<std::string_view, 73> PARAMETER_NAMES = {
    "adapterid", "arrayaccelerator", "autoraid", "autospares", "bootcontroller",
    "bootvolume", "cacheratio", "action", "caching", "capfile", "chassisname",
    "chassisslot", "ctrlpath", "configurationmode", "connectionname", "datald",
    "degradedperformanceoptimization", "drives", "drivewritecache", "drivetype",
    "duration", "elevatorsort", "erasepattern", "deleteaftererase", "expandpriority",
    "file", "hostmode", "inconsistencyrepairpolicy", "led", "logicaldrivelabel", "mask",
    "maxlureadcmds", "maxluwritecmds", "mnpdelay", "modifyparitygroups",
    "nobatterywritecache", "newarray", "numberparitygroups", "parityinitializationmethod",
    "postprompttimeout", "preferredpathmode", "queuedepth", "raid", "raid1writebuffering",
    "readcache", "rebuildpriority", "number", "ris", "sectors", "sep", "zoningsep",
    "sepzoning", "size", "spareactivationmode", "sparetype", "spares", "ssdrpt", "ssp",
    "stripsize", "stripesize", "surfacescanpriority", "surfacescanschedule",
    "surfacescandelay", "surfacescanmode", "surfaceanalysiseventnotify",
    "redundantcontroller", "type", "unmask", "waitforcacheroom", "xml", "zip", "view",
    "exitonerror",
};

// Case counts, so words must arrive in lower case. The size is deduced, which lets one template
// serve all three arrays.
template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, const std::string& word)
{
    return std::find(set.begin(), set.end(), word) != set.end();
}

} // namespace

bool isCommandWord(const std::string& word)
{
    return contains(COMMAND_WORDS, word);
}

bool isFlagWord(const std::string& word)
{
    return contains(FLAG_WORDS, word);
}

bool isParameterName(const std::string& word)
{
    return contains(PARAMETER_NAMES, word);
}

bool hasAllKeyword(const std::string& command)
{
    std::istringstream words(command);
    std::string word;
    // Stops at the first command word: "ctrl all show" gives true, "show ctrl all" gives false.
    while (words >> word && !isCommandWord(word)) {
        // Matches inside a word too, so "slot=all" and "allunassigned" count.
        if (word.find("all") != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace CLI_HELPERS

namespace Grammar {

std::vector<std::string> commandWords()
{
    // Builds a string from each view, so the caller owns its copies.
    return {CLI_HELPERS::COMMAND_WORDS.begin(), CLI_HELPERS::COMMAND_WORDS.end()};
}

} // namespace Grammar
