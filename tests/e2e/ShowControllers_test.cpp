#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// Controllers in their roles, as the administrator reads them: a redundant pair in one storage
// system (the standby controller left out of every listing and target), a storage system whose
// pair failed, boot volumes that name logical drives, the targets that find controllers by
// world-wide name, chassis, adapter path and IPF location, found or not, and the tuning, note
// and cache lines of controllers with and without logical drives, with a disabled cache and
// with a cache problem that holds the controller back, and the firmware advice with and
// without a cache board. Each whole output is
// compared with its expected file in data/controllers.
namespace {

using E2E::Launch;
using E2E::contentOf;
using E2E::run;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/controllers/";

struct Case {
    const char* expected;
    const char* command;
    int status;
    const char* environment = "";
    const char* machine = "roles.json";
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.expected; }

class ShowControllersTest : public ::testing::TestWithParam<Case> {
protected:
    Launch onCopy(const Case& item) const
    {
        std::vector<std::string> environment;
        if (*item.environment != '\0')
            environment.emplace_back(item.environment);
        return m_copy.onCopyOf(DATA + item.machine, {item.command}, environment);
    }

private:
    E2E::MachineCopy m_copy{"stovane-controllers"};
};

TEST_P(ShowControllersTest, PrintsTheExpectedOutput)
{
    const Case& item = GetParam();
    const auto result = run(onCopy(item));
    EXPECT_EQ(result.output, contentOf(DATA + item.expected)) << item.command;
    EXPECT_EQ(result.status, item.status) << item.command;
}

const Case CASES[] = {
    {"brief.txt", "ctrl all show", 0},
    {"config.txt", "ctrl all show config", 0},
    {"status.txt", "ctrl all show status", 0},
    {"pair-detail.txt", "ctrl chassisserialnumber=2S6520CHAS show detail", 0},
    {"failed-pair.txt", "ctrl chassisserialnumber=2S6520LONE show", 0},
    {"boot-volumes.txt", "ctrl slot=3 show", 0, "ZAMCLI=TRUE"},
    {"no-boot-lines.txt", "ctrl slot=3 show", 0, "ZAMCLI=true"},
    {"standby-serial-number.txt", "ctrl serialnumber=P56350A9IP2002 show", 1},
    {"standby-port-name.txt", "ctrl wwn=500508B200A1B2C2 show", 1},
    {"wwn-targets.txt",
     "ctrl wwn=500508B200A1B2C0 show status;ctrl wwn=500508b200a1b2c1 show status;ctrl wwn=500508b200a1b2c0 show status", 1},
    {"chassis-targets.txt", "ctrl chassisname=2S6520LONE show status;ctrl chassisserialnumber=2S6520NONE show", 1},
    {"chassis-name-missing.txt", "ctrl chassisname=NONE show", 1},
    // The adapter has its interconnect path only once a controller behind it was re-enumerated.
    {"path-before-association.txt", "ctrl ctrlpath=5:1 show", 1},
    {"path-no-port.txt", "ctrl chassisserialnumber=2S6520CHAS show status;ctrl ctrlpath=5:1 show", 1},
    {"path-no-adapter.txt", "ctrl ctrlpath=6:1 show", 1},
    {"path-syntax.txt", "ctrl ctrlpath=5 show;ctrl ctrlpath=1:2:3 show", 1},
    {"ipf-missing-values.txt", "ctrl iocabinet=1 show", 1},
    {"ipf-not-found.txt", "ctrl iocabinet=1 iobay=2 iochassis=3 show", 1},
    {"ipf-bay-alone.txt", "ctrl iobay=2 show", 1},
    {"tuning-detail.txt", "ctrl slot=1 show;ctrl slot=2 show", 0, "", "tuning.json"},
    {"tuning-config.txt", "ctrl slot=1 show config", 0, "", "tuning.json"},
    {"cache-disabled.txt", "ctrl slot=4 show", 0, "", "tuning.json"},
    {"cache-problem.txt", "ctrl slot=5 show", 0, "", "tuning.json"},
    // The advice to update the firmware before surface analysis comes with a cache board, or
    // without one with a split cache, for controllers of the same model and firmware.
    {"firmware-advice.txt", "ctrl slot=1 show status;ctrl slot=2 show status;ctrl slot=3 show status", 0, "",
     "firmware-advice.json"},
};

INSTANTIATE_TEST_SUITE_P(Controllers, ShowControllersTest, ::testing::ValuesIn(CASES), E2E::expectedFileStem<Case>);

} // namespace
