#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "MachineCopy.h"
#include "ReadViews.h"
#include "StovaneProcess.h"

// What a healthy machine shows: every read view of the machines of machines/ and of the sample
// machines, each run on a copy of its machine, with exit status 0 and the whole output of its
// expected file in data/sample-machines/expected/<machine>/<view>.txt (for the diagnostic report,
// the output and the report's text). A change to what a healthy machine shows changes its
// expected file in the same commit: scripts/regenerate-views writes every file anew from the
// built program, through this test with STOVANE_REGENERATE_VIEWS set.
namespace {

namespace fs = std::filesystem;
using namespace E2E::Views;

const fs::path EXPECTED = fs::path(STOVANE_SAMPLE_MACHINES) / "expected";

struct ViewCase {
    std::string machine; // its full path
    std::string label;   // the machine file's stem
    std::string view;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.label << ": " << c.view; }

// The view's expected file: its words joined by dashes, each run of other characters one dash.
fs::path expectedFileOf(const ViewCase& c)
{
    std::string name;
    for (const char character : c.view) {
        if (std::isalnum(static_cast<unsigned char>(character)))
            name += character;
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    return EXPECTED / c.label / (name + ".txt");
}

std::vector<ViewCase> viewCases()
{
    std::vector<fs::path> machines = {fs::path(STOVANE_MACHINES) / "demo.json", fs::path(STOVANE_MACHINES) / "small.json"};
    for (const fs::path& sample : sampleMachines())
        machines.push_back(sample);
    std::vector<ViewCase> cases;
    for (const fs::path& machine : machines)
        for (const std::string& view : readViewsOf(descriptionOf(machine.string())))
            cases.push_back({machine.string(), machine.stem().string(), view});
    return cases;
}

bool regenerating() { return std::getenv("STOVANE_REGENERATE_VIEWS") != nullptr; }

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class HealthyViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(HealthyViews, ShowTheirExpectedOutputWithExitStatus0)
{
    const ViewCase& c = GetParam();
    const E2E::MachineCopy copy("stovane-views");
    const std::string report = copy.folder().file("report.zip");
    const E2E::RunResult shown = shownBy(c.view, E2E::run(copy.onCopyOf(c.machine, {commandOf(c.view, report)})), report);
    EXPECT_EQ(shown.status, 0) << shown.output;
    if (regenerating()) {
        write(expectedFileOf(c), shown.output);
        return;
    }
    EXPECT_EQ(shown.output, E2E::contentOf(expectedFileOf(c).string())) << c.view << " on " << c.label;
}

INSTANTIATE_TEST_SUITE_P(Machines, HealthyViews, ::testing::ValuesIn(viewCases()),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             std::string name = info.param.label + "_" + expectedFileOf(info.param).stem().string();
                             for (char& character : name)
                                 if (!std::isalnum(static_cast<unsigned char>(character)))
                                     character = '_';
                             return name;
                         });

// Each expected file is that of a view the test runs: a view left out, or a machine gone, takes
// its file along.
TEST(HealthyViewFiles, EachIsTheExpectedFileOfAView)
{
    std::set<fs::path> expected;
    for (const ViewCase& c : viewCases())
        expected.insert(expectedFileOf(c));
    std::error_code absent;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(EXPECTED, absent)) {
        if (!entry.is_regular_file())
            continue;
        EXPECT_TRUE(expected.contains(entry.path())) << entry.path() << " is the expected file of no view";
    }
}

} // namespace
