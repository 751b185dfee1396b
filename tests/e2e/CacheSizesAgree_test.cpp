// The cache sizes of every controller of every sample machine, as `show detail` prints them
// and as the diagnostic report prints the same controller's cache configuration status: the
// two read one reply, so they say the same.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MachineCopy.h"
#include "ShellCommand.h"
#include "StovaneProcess.h"

namespace {

// Sizes by their name, of one controller.
using Sizes = std::map<std::string, std::string>;
// The controllers' sizes by the controller's heading, in lower case ("vantis mundal in slot 4").
using SizesByController = std::map<std::string, Sizes>;

// The report's names of the sizes that `show detail` prints under its own.
const std::map<std::string, std::string> REPORT_NAME_OF = {
    {"Read Cache Size", "Read Cache Size"},
    {"Write Cache Size", "Write Cache Size"},
    {"Total Cache Size", "Total Cache Memory Size"},
    {"Total Cache Memory Available", "Total Controller Memory Size"},
};

const char* const SECTION = " : Cache Config Status";

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool isHeading(const std::string& line) { return !line.empty() && line[0] != ' '; }

// "   Total Cache Size: 512 MB" under "Vantis Quorvel in Slot 2".
SizesByController shownSizes(const std::string& output)
{
    SizesByController shown;
    std::string controller;
    for (const std::string& line : linesOf(output)) {
        if (isHeading(line)) {
            controller = lowered(line);
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (controller.empty() || line.rfind("   ", 0) != 0 || line[3] == ' ' || colon == std::string::npos)
            continue;
        const std::string name = line.substr(3, colon - 3);
        if (REPORT_NAME_OF.count(name) != 0)
            shown[controller][REPORT_NAME_OF.at(name)] = line.substr(colon + 2);
    }
    return shown;
}

// "   Read Cache Size                      128 MB (0x0080)" in the section
// "Vantis Quorvel in slot 2 : Cache Config Status".
SizesByController reportedSizes(const std::string& report)
{
    SizesByController reported;
    std::string controller;
    for (const std::string& line : linesOf(report)) {
        if (isHeading(line)) {
            const std::size_t at = line.find(SECTION);
            controller = at != std::string::npos && at + std::string(SECTION).size() == line.size() ? lowered(line.substr(0, at)) : "";
            continue;
        }
        const std::size_t gap = line.find("  ", 3);
        const std::size_t code = line.rfind(" (0x");
        if (controller.empty() || line.rfind("   ", 0) != 0 || gap == std::string::npos || code == std::string::npos)
            continue;
        const std::size_t value = line.find_first_not_of(' ', gap);
        if (value < code)
            reported[controller][line.substr(3, gap - 3)] = line.substr(value, code - value);
    }
    return reported;
}

TEST(CacheSizes, ShowDetailAndTheReportAgreeOnEveryMachine)
{
    unsigned machinesWithCaches = 0;
    for (const auto& entry : std::filesystem::directory_iterator(STOVANE_MACHINES)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        E2E::MachineCopy copy("stovane-cache-sizes");
        const E2E::RunResult detail = E2E::run(copy.onCopyOf(entry.path().string(), {"ctrl all show detail"}));
        const SizesByController shown = shownSizes(detail.output);
        if (shown.empty())
            continue;
        ++machinesWithCaches;
        EXPECT_EQ(detail.status, 0) << detail.output;
        const std::string archive = copy.folder().file("report.zip");
        const E2E::RunResult diag = E2E::run(copy.onCopyOf(entry.path().string(), {"ctrl all diag file=" + archive}));
        ASSERT_EQ(diag.status, 0) << diag.output;
        const SizesByController reported = reportedSizes(E2E::archiveEntry(archive, "YORReport.txt"));
        for (const auto& [controller, sizes] : shown) {
            ASSERT_EQ(reported.count(controller), 1U) << controller << " has no cache configuration status in the report";
            const Sizes& inReport = reported.at(controller);
            for (const auto& [name, size] : sizes) {
                const auto found = inReport.find(name);
                ASSERT_NE(found, inReport.end()) << controller << ": the report has no " << name;
                EXPECT_EQ(found->second, size) << controller << ": " << name;
            }
        }
    }
    EXPECT_GE(machinesWithCaches, 2U) << "the demo and the small machine have caches";
}

} // namespace
