#include "cli/install/InstallShellServices.h"

#include "cli/grammar/KeywordSets.h"
#include "cli/target/ShellServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Services = ShellServices::Services;
using Installed = bool (*)(const Services& table);

#define ENTRY(member) {#member, [](const Services& table) { return table.member != nullptr; }}

// The entries each command word reaches on its way from the dispatcher to its output.
const std::map<std::string, std::map<std::string, Installed>> REACHED = {
    {"create", {ENTRY(makeTarget), ENTRY(validateCreateParameters), ENTRY(createCachingLogicalDrive)}},
    {"modify",
     {ENTRY(makeTarget), ENTRY(modify), ENTRY(moveLogicalDrive), ENTRY(addSpares), ENTRY(modifyArrayDrives),
      ENTRY(remove)}},
    {"delete", {ENTRY(makeTarget), ENTRY(deleteDevices)}},
    {"add", {ENTRY(makeTarget), ENTRY(add)}},
    {"remove", {ENTRY(makeTarget), ENTRY(remove)}},
    {"heal", {ENTRY(makeTarget), ENTRY(heal)}},
    {"help", {ENTRY(buildHelpTopics)}},
    {"rescan", {ENTRY(makeTarget)}},
    {"show",
     {ENTRY(makeTarget), ENTRY(makeShowOperation), ENTRY(makeStatusOperation), ENTRY(sortDevices),
      ENTRY(prepareShowConfig), ENTRY(clearSortKeyCache)}},
    {"diag", {ENTRY(makeTarget), ENTRY(makeReportHelper)}},
    {"target", {ENTRY(makeTarget)}},
    {"set", {ENTRY(makeTarget)}},
    {"setcache", {ENTRY(makeTarget), ENTRY(setCache), ENTRY(sortDevices)}},
    {"autoconfig", {ENTRY(autoConfigure)}},
};

#undef ENTRY

class InstalledShellServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellServices::services() = Services{};
        installShellServices();
    }
    void TearDown() override { ShellServices::services() = Services{}; }
};

TEST_F(InstalledShellServices, EveryCommandWordOfTheGrammarFindsItsServicesInstalled)
{
    const std::vector<std::string> words = Grammar::commandWords();
    ASSERT_FALSE(words.empty());
    for (const std::string& word : words) {
        const auto reached = REACHED.find(word);
        ASSERT_NE(reached, REACHED.end()) << "no services listed for the command word " << word;
        for (const auto& [entry, installed] : reached->second) {
            EXPECT_TRUE(installed(ShellServices::services())) << word << " reaches " << entry;
        }
    }
}

TEST_F(InstalledShellServices, LeavesNoEntryEmpty)
{
    EXPECT_EQ(ShellServices::emptyEntries(), std::vector<std::string>{});
    EXPECT_TRUE(ShellServices::checkInstalled());
}

} // namespace
