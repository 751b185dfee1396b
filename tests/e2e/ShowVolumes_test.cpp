#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// Arrays and logical drives in the conditions a machine file can give them: RAID 50 and 60
// with their parity groups, mirror groups of RAID 1+0 and RAID 1 ADM, a spare shared by two
// arrays, a solid-state cache array caching a logical drive, with its statistics, a storage
// system presenting its logical drives selectively; each run's whole output compared with its
// expected file in data/volumes.
namespace {

using E2E::Launch;
using E2E::contentOf;
using E2E::run;

const std::string VOLUME_DATA = std::string(STOVANE_TEST_DATA) + "/volumes/";
const std::string GROUPS_MACHINE = VOLUME_DATA + "groups.json";
const std::string CACHING_MACHINE = VOLUME_DATA + "caching.json";
const std::string PRESENTATION_MACHINE = VOLUME_DATA + "presentation.json";

struct Case {
    const char* expected;
    const std::string& machine;
    const char* command;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.expected; }

class ShowVolumesTest : public ::testing::TestWithParam<Case> {
protected:
    Launch onCopyOf(const std::string& machine, const std::string& command) const
    {
        return m_copy.onCopyOf(machine, {command});
    }

private:
    E2E::MachineCopy m_copy{"stovane-volumes"};
};

TEST_P(ShowVolumesTest, PrintsTheExpectedOutput)
{
    const Case& item = GetParam();
    const auto result = run(onCopyOf(item.machine, item.command));
    EXPECT_EQ(result.output, contentOf(VOLUME_DATA + item.expected)) << item.command;
    EXPECT_EQ(result.status, 0) << item.command;
}

const Case CASES[] = {
    {"groups-config.txt", GROUPS_MACHINE, "ctrl slot=5 show config"},
    {"groups-logicaldrives.txt", GROUPS_MACHINE, "ctrl slot=5 ld all show;ctrl slot=5 ld all show detail"},
    {"groups-arrays.txt", GROUPS_MACHINE, "ctrl slot=5 array all show;ctrl slot=5 array all show detail"},
    {"groups-status.txt", GROUPS_MACHINE,
     "ctrl slot=5 array all show status;ctrl slot=5 ld all show status;ctrl slot=5 pd 2I:1:10 show status"},
    {"shared-spare.txt", GROUPS_MACHINE, "ctrl slot=5 pd 2I:1:10 show;ctrl slot=5 pd all show"},
    {"caching-config.txt", CACHING_MACHINE, "ctrl slot=6 show config"},
    {"caching-logicaldrives.txt", CACHING_MACHINE, "ctrl slot=6 ld all show;ctrl slot=6 ld all show detail"},
    {"caching-arrays.txt", CACHING_MACHINE,
     "ctrl slot=6 array all show;ctrl slot=6 array all show detail;ctrl slot=6 array all show status;"
     "ctrl slot=6 ld all show status"},
    {"caching-controller.txt", CACHING_MACHINE, "ctrl slot=6 show detail"},
    // A storage system learns its initiators once its logical drives are read: after a rescan.
    {"presentation-ssp.txt", PRESENTATION_MACHINE, "rescan;ctrl csn=2S6520SSP1 show ssp"},
    {"presentation-logicaldrives.txt", PRESENTATION_MACHINE, "rescan;ctrl csn=2S6520SSP1 ld all show detail"},
};

INSTANTIATE_TEST_SUITE_P(Volumes, ShowVolumesTest, ::testing::ValuesIn(CASES), E2E::expectedFileStem<Case>);

} // namespace
