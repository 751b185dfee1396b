#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FaultSweep.h"
#include "support/FileText.h"

// How the sweep of faulted reads reads the diagnostic report: the lines by which it says what it
// could not read, and what it rightly shows in place of a healthy line, each a sound inference
// from the failure or less of what the healthy report shows.
namespace E2E::Sweep {

// The members of the error record by which the diagnostic report gives a structure it could not
// read: they are the report's message.
inline bool isErrorRecordMember(const std::string& line)
{
    static const char* const MEMBERS[] = {"Command Status", "SCSI Status", "Sense Key", "ASC", "ASCQ",
                                          "Low Level Status"};
    constexpr char INDENT[] = "   ";
    if (!line.starts_with(INDENT))
        return false;
    const std::string key = line.substr(sizeof INDENT - 1, line.find("  ", sizeof INDENT - 1) - (sizeof INDENT - 1));
    return std::any_of(std::begin(MEMBERS), std::end(MEMBERS), [&](const char* member) { return key == member; });
}

// The diag command names each controller under which it says what it could not read: the
// name heads the message and is no line of the report. Other views show the name in their
// healthy runs too.
inline std::string withoutUnreadHeadings(const std::string& output)
{
    constexpr char UNREAD[] = "   Could not read the ";
    const std::vector<std::string> lines = TestSupport::linesOf(output);
    std::string kept;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool heading = at + 1 < lines.size() && lines[at + 1].starts_with(UNREAD) && !lines[at].starts_with(" ");
        if (!heading)
            kept += lines[at] + "\n";
    }
    return kept;
}

// The title of each structure the report gives as its error record: the record's title is part
// of the message, whether or not the healthy report gives the structure.
inline std::string withoutErrorRecordTitles(const std::string& text)
{
    const std::vector<std::string> lines = TestSupport::linesOf(text);
    std::string kept;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool title = at + 2 < lines.size() && lines[at].find(" : ") != std::string::npos &&
                           lines[at + 1].empty() && isErrorRecordMember(lines[at + 2]);
        if (!title)
            kept += lines[at] + "\n";
    }
    return kept;
}

inline constexpr char ERROR_TABLE_TITLE[] = " : Device Error Report";

inline bool endsWith(const std::string& line, const std::string& end) { return line.ends_with(end); }

// A row of a table of the report's device errors with its padding and rules made even: the table
// pads its columns to its widest entry, so an entry it rightly adds pads the others anew.
inline std::string evenRow(const std::string& row)
{
    std::string even;
    for (const char c : row) {
        if ((c == ' ' || c == '-') && !even.empty() && even.back() == c)
            continue;
        even += c;
    }
    return withoutTrailingBlanks(even);
}

// The text with the rows of every table of device errors made even.
inline std::string withEvenErrorTables(const std::string& text)
{
    std::string even;
    bool inTable = false;
    for (const std::string& line : TestSupport::linesOf(text)) {
        if (line.empty())
            inTable = inTable && even.ends_with(ERROR_TABLE_TITLE + std::string("\n"));
        even += (inTable ? evenRow(line) : line) + "\n";
        inTable = inTable || endsWith(line, ERROR_TABLE_TITLE);
    }
    return even;
}

// The status entry of a controller that refused a command or left it unanswered.
inline constexpr char NO_ANSWER[] =
    "The controller did not respond correctly to configuration commands. A hardware failure may have occurred.";

// A controller that refused a command or left it unanswered gets the status entry that it did not
// respond correctly to configuration commands: in the report's consolidated errors (under its
// name, and a storage system's controller under its own after its storage system's) and in its
// table of device errors (a row of its own, in a table of its own when the healthy run has none).
// It is the report's form of "Controller Status: Not OK".
inline std::string withoutNoAnswerEntries(const std::string& text, const FaultKind& kind)
{
    constexpr char CONTROLLER[] = "   Controller: ";
    constexpr char DEVICE[] = "       Device: ";
    if (!isRefusal(kind) && !isUnanswered(kind))
        return text;
    std::vector<std::string> kept;
    for (const std::string& line : TestSupport::linesOf(text)) {
        const bool message = line == std::string("      Message: ") + NO_ANSWER;
        const bool onDevice =
            kept.size() > 1 && kept.back().starts_with(DEVICE) && kept[kept.size() - 2].starts_with(CONTROLLER);
        if (message && onDevice)
            kept.pop_back();
        if (message && !kept.empty() && kept.back().starts_with(CONTROLLER)) {
            kept.pop_back();
            continue;
        }
        if (!endsWith(line, std::string(" Critical ") + NO_ANSWER))
            kept.push_back(line);
    }
    // A table left with its title, headings and rule alone was the entry's own, as is the title
    // of consolidated errors left without one.
    std::string rest;
    for (std::size_t at = 0; at < kept.size(); ++at) {
        const bool tableAlone = endsWith(kept[at], ERROR_TABLE_TITLE) && at + 4 < kept.size() &&
                                kept[at + 1].empty() && kept[at + 4].empty();
        const bool titleAlone =
            kept[at] == "Consolidated Error Report:" && (at + 1 == kept.size() || kept[at + 1].empty());
        if (tableAlone)
            at += 4;
        else if (!titleAlone)
            rest += kept[at] + "\n";
    }
    return rest;
}

// For each line of a table of a map's positions that names the device at each position, the line
// without that column; empty for any other line. A controller the report gives by itself alone,
// as one whose rediscovery could not read it whole, names no device its rediscovery found: its
// maps give each position the map holds and its status, without the name.
inline std::vector<std::string> withoutDevices(const std::vector<std::string>& lines)
{
    constexpr char HEADINGS[] = "Position Device ";
    std::vector<std::string> unnamed(lines.size());
    std::size_t from = std::string::npos;
    std::size_t to = std::string::npos;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        const std::size_t headings = line.find(HEADINGS);
        if (headings != std::string::npos && line.find_first_not_of(' ') == headings) {
            from = headings + std::string("Position ").size();
            to = line.find_first_not_of(' ', line.find(' ', from));
        } else if (line.empty()) {
            from = std::string::npos;
        }
        if (from != std::string::npos && to != std::string::npos && line.size() > to)
            unnamed[at] = withoutTrailingBlanks(line.substr(0, from) + line.substr(to));
    }
    return unnamed;
}

// A member the report gives with its value and the value's meaning, "Name   Meaning (0x00)",
// without the meaning: a meaning that rests on a structure the report could not read (the
// logical drives configured, for a priority) is left out, the value read is given alone.
inline std::string withoutMeaning(const std::string& line)
{
    constexpr char VALUE_START[] = " (0x";
    const std::size_t value = line.rfind(VALUE_START);
    if (value == std::string::npos || !line.ends_with(')'))
        return "";
    const std::size_t meaning = line.rfind("  ", value);
    if (meaning == std::string::npos || meaning + 2 >= value)
        return "";
    return line.substr(0, meaning + 2) + line.substr(value + 2, line.size() - value - 3);
}

inline std::vector<std::string> titleParts(const std::string& line)
{
    constexpr char SEPARATOR[] = " : ";
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = line.find(SEPARATOR); at != std::string::npos; at = line.find(SEPARATOR, from)) {
        parts.push_back(line.substr(from, at - from));
        from = at + sizeof SEPARATOR - 1;
    }
    parts.push_back(line.substr(from));
    return parts;
}

// A part of a section's title as the healthy one, or without the role in parentheses at its end:
// a controller whose redundancy settings could not be read is named without its role.
inline bool samePlace(const std::string& shown, const std::string& healthy)
{
    return shown == healthy || (healthy.starts_with(shown + " (") && healthy.ends_with(')'));
}

// A section's title, "Controller : Enclosure : Cage : Device : Structure", without places on
// the way to the device: a device whose enclosure could not be read is reported below what of
// its way was read. The controller, the device and the structure stay (samePlace).
inline bool titleWithoutPlaces(const std::string& shown, const std::string& healthy)
{
    const std::vector<std::string> kept = titleParts(shown);
    const std::vector<std::string> whole = titleParts(healthy);
    if (kept.size() < 2 || kept.size() > whole.size() || kept.front() != whole.front() || kept.back() != whole.back())
        return false;
    std::size_t at = 1;
    for (std::size_t part = 1; part + 1 < kept.size(); ++part) {
        while (at + 1 < whole.size() && !samePlace(kept[part], whole[at]))
            ++at;
        if (at + 1 >= whole.size())
            return false;
        ++at;
    }
    return kept.size() == whole.size() ||
           (kept.size() > 2 && samePlace(kept[kept.size() - 2], whole[whole.size() - 2]));
}

// The report shows less of a healthy line: a map's row without the device its rediscovery did
// not find (withoutDevices), a member's value without its meaning (withoutMeaning), or a
// section's title without places the report could not read (titleWithoutPlaces).
inline bool showsLessOfReport(const std::string& shown, const std::string& healthy, const std::string& unnamed)
{
    const std::string kept = withoutTrailingBlanks(shown);
    const std::string plain = withoutMeaning(healthy);
    return (!unnamed.empty() && kept == unnamed) || (!plain.empty() && kept == plain) ||
           titleWithoutPlaces(kept, withoutTrailingBlanks(healthy));
}

// The controllers' own information, as the run names what of it it could not read. The devices
// behind a controller are found by reads of their own, so a run that could not read only this
// information found them. Not so the redundancy settings: a storage system's arrays are found
// through the controller they name active.
inline const char* const CONTROLLER_INFORMATION[] = {"subsystem information", "cache status", "controller parameters",
                                                     "surface analysis settings", "monitor and performance delay"};

inline constexpr char UNREAD_LINE_START[] = "   Could not read the ";

// The controllers under which the run says what it could not read, each by the heading of its
// lines; empty when the run says of anything else that it could not read it.
inline std::vector<std::string> controllersWithUnreadInformationAlone(const std::string& output)
{
    const std::vector<std::string> lines = TestSupport::linesOf(output);
    std::vector<std::string> headings;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (!lines[at].starts_with(UNREAD_LINE_START))
            continue;
        const std::size_t from = sizeof UNREAD_LINE_START - 1;
        const std::string what = lines[at].substr(from, lines[at].find(" (", from) - from);
        if (std::none_of(std::begin(CONTROLLER_INFORMATION), std::end(CONTROLLER_INFORMATION),
                         [&](const char* information) { return what == information; }))
            return {};
        if (at > 0 && !lines[at - 1].starts_with(UNREAD_LINE_START))
            headings.push_back(lines[at - 1]);
    }
    return headings;
}

inline constexpr char CACHE_PROBLEM[] = "CACHE STATUS PROBLEM DETECTED: ";

// Whether the run refuses the controller of the heading for a problem of its cache: it shows the
// controller's line, a blank line and the problem.
inline bool refusedForItsCache(const std::string& output, const std::string& heading)
{
    const std::vector<std::string> lines = TestSupport::linesOf(output);
    for (std::size_t at = 0; at + 2 < lines.size(); ++at) {
        const bool named = lines[at] == heading || lines[at].starts_with(heading + "  ");
        if (named && lines[at + 1].empty() && lines[at + 2].starts_with(CACHE_PROBLEM))
            return true;
    }
    return false;
}

// Whether the devices behind the controllers whose own information the run could not read are
// found as the healthy run found them. A reply cut short or garbled leaves a controller as its
// other reads found it. A refused or unanswered read ends its conversation and makes it Not OK,
// and a controller of this server that is Not OK discovers no enclosures or arrays: taken here
// only for a controller that the healthy run refuses for its cache, which is Not OK already.
inline bool devicesFoundAsHealthy(const std::string& healthy, const std::string& faulted, const FaultKind& kind)
{
    const std::vector<std::string> headings = controllersWithUnreadInformationAlone(faulted);
    if (headings.empty())
        return false;
    if (!isRefusal(kind) && !isUnanswered(kind))
        return true;
    return std::all_of(headings.begin(), headings.end(),
                       [&](const std::string& heading) { return refusedForItsCache(healthy, heading); });
}

// The titles of the report's sections but its tables of device errors, which come and go with
// the entries the run rightly adds or leaves out: the lines at the left edge that name a place
// and a structure, each followed by a blank line.
inline std::vector<std::string> sectionTitles(const std::string& report)
{
    const std::vector<std::string> lines = TestSupport::linesOf(report);
    std::vector<std::string> titles;
    for (std::size_t at = 0; at + 1 < lines.size(); ++at) {
        const std::string title = withoutTrailingBlanks(lines[at]);
        const bool placed = !title.empty() && title.front() != ' ' && title.find(" : ") != std::string::npos;
        if (placed && lines[at + 1].empty() && !endsWith(title, ERROR_TABLE_TITLE))
            titles.push_back(title);
    }
    return titles;
}

// Whether a title of the faulted report names the place of a healthy one by another name the run
// rightly gives it.
using SameTitle = std::function<bool(const std::string& shown, const std::string& healthy)>;

// The first section of the healthy report that the faulted one leaves out although the run read
// what it rests on: where the run could not read only the controllers' own information and found
// their devices as the healthy run did, the report keeps every section, under its title, one
// without places it could not read (titleWithoutPlaces) or one renamed; a structure it could not
// read is given as its error record, under the same title. Empty when none is left out.
inline std::string sectionLeftOut(const std::string& healthy, const std::string& faulted, const SameTitle& renamed)
{
    const std::vector<std::string> kept = sectionTitles(faulted);
    for (const std::string& title : sectionTitles(healthy)) {
        const bool found = std::any_of(kept.begin(), kept.end(), [&](const std::string& shown) {
            return shown == title || titleWithoutPlaces(shown, title) || renamed(shown, title);
        });
        if (!found)
            return title;
    }
    return "";
}

// What the faulted report leaves out of what the run read, where the run could not read only the
// controllers' own information and found their devices as the healthy run did: a section of the
// healthy report, or, after a command refused or left unanswered, the entry that the controller
// did not respond correctly. Empty when it leaves out nothing.
inline std::string leftOutOfReport(const std::string& healthy, const std::string& faulted, const FaultKind& kind,
                                   const SameTitle& renamed)
{
    if (!devicesFoundAsHealthy(healthy, faulted, kind))
        return "";
    if (const std::string title = sectionLeftOut(healthy, faulted, renamed); !title.empty())
        return "the section \"" + title + "\"";
    const bool noAnswer = isRefusal(kind) || isUnanswered(kind);
    if (noAnswer && faulted.find(std::string(" Critical ") + NO_ANSWER) == std::string::npos)
        return "the entry \"" + std::string(NO_ANSWER) + "\"";
    return "";
}

} // namespace E2E::Sweep
