#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

// The logical drives of a storage system behind a SAS host controller, which the host presents
// as its external logical drives: in embedded mode they are the controller's remote volumes, on
// the block driver's path and on the SCSI-generic one; outside it they are not discovered. A
// number names a remote volume only when no logical drive of the controller has it. The host in slot 4 lists
// the identifiers with their words reversed, which the library turns back. Each run's whole
// output compared with its expected file in data/remote.
namespace {

using E2E::Launch;
using E2E::contentOf;
using E2E::run;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/remote/";
const char* const EMBEDDED = "ZAMCLI=TRUE";

struct Case {
    const char* expected;
    const char* command;
    const char* environment;
    int status = 0;
    const char* machine = "remote-volumes.json";
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.expected; }

class ShowRemoteVolumesTest : public ::testing::TestWithParam<Case> {
protected:
    Launch onCopy(const Case& item) const
    {
        const std::string copy = m_folder.file("machine.json");
        std::filesystem::copy_file(DATA + item.machine, copy, std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> environment = {"REVEVAD_SIMULATION=" + copy, "LINES=1000"};
        if (*item.environment != '\0')
            environment.emplace_back(item.environment);
        return Launch{{item.command}, environment};
    }

private:
    TestSupport::TempDirectory m_folder{"stovane-remote"};
};

TEST_P(ShowRemoteVolumesTest, PrintsTheExpectedOutput)
{
    const Case& item = GetParam();
    const auto result = run(onCopy(item));
    EXPECT_EQ(result.output, contentOf(DATA + item.expected)) << item.command;
    EXPECT_EQ(result.status, item.status) << item.command;
}

const Case CASES[] = {
    {"config.txt", "ctrl all show config", EMBEDDED},
    {"config-plain.txt", "ctrl all show config", ""},
    {"show.txt", "ctrl slot=3 ld all show;ctrl slot=4 ld all show", EMBEDDED},
    {"detail.txt", "ctrl slot=3 ld all show detail;ctrl slot=4 ld all show detail", EMBEDDED},
    // A remote volume has no status view.
    {"status.txt", "ctrl all show status;ctrl slot=3 ld all show status", EMBEDDED, 1},
    // A number that no logical drive of the controller has names the remote volume of that
    // number, in embedded mode or not; outside it no remote volume is discovered.
    {"numbered.txt", "ctrl slot=3 ld 2 show", EMBEDDED},
    // A logical drive wins over the remote volume of the same number.
    {"numbered-local.txt", "ctrl slot=3 ld 1 show", EMBEDDED},
    {"numbered-plain.txt", "ctrl slot=3 ld 2 show", "", 1},
    // The first remote volume of slot 4 is numbered 1, which its logical drive 1 takes.
    {"numbered-taken.txt", "ctrl slot=4 ld 2 show", EMBEDDED, 1},
    // The library tells an external logical drive by the disk it matches: one that the operating
    // system does not have is no remote volume.
    {"unregistered.txt", "ctrl all show config", EMBEDDED, 0, "unregistered.json"},
};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = std::filesystem::path(info.param.expected).stem().string();
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Remote, ShowRemoteVolumesTest, ::testing::ValuesIn(CASES), caseName);

} // namespace
