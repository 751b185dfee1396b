#include <gtest/gtest.h>

#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// Transformations the emulated controllers carry out in the background, as the next process
// reads them: a held expansion, a paused controller's extensions (one running, one waiting)
// and rebuild with the drive it rebuilds, and a migration that has run its time. Reading
// changes nothing in the machine file.
namespace {

using E2E::contentOf;
using E2E::run;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/transformations/";
const std::string MACHINE = DATA + "transforming.json";

struct Case {
    const char* command;
    const char* expected;
};

TEST(ShowTransformations, StatusAndProgressShowWhileTheyRun)
{
    const Case cases[] = {
        {"ctrl all show config", "config.txt"},
        {"ctrl slot=2 ld all show", "slot2-logicaldrives.txt"},
    };
    E2E::MachineCopy copy{"stovane-transformations"};
    for (const Case& c : cases) {
        const E2E::Launch launch = copy.onCopyOf(MACHINE, {c.command});
        const auto result = run(launch);
        EXPECT_EQ(result.output, contentOf(DATA + c.expected)) << c.command;
        EXPECT_EQ(result.status, 0) << c.command;
        EXPECT_EQ(contentOf(copy.folder().file("machine.json")), contentOf(MACHINE)) << "reads write nothing";
    }
}

} // namespace
