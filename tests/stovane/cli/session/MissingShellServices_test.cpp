/*
 * Checks that a gap in the service table is reported under the name of its entry, both when a
 * command reaches it and when the whole table is checked at start-up. The fixture gives the
 * scripted target one device, so that a command gets as far as its handler instead of stopping at
 * an empty device list. Commands run in a session of their own and are judged by the printed text
 * and the error code.
 */
#include "cli/session/StorageCLI.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

// A command that reaches an empty entry of the service table fails with an internal error
// naming the entry, never silently.
class MissingShellServices : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ShellTest::script().devices = {ShellTest::deviceEntry("c1")};
    }

    std::string run(const std::string& command)
    {
        StorageCLI session(&std::cout, false);
        session.execute(command);
        return takeOutput();
    }
};

TEST_F(MissingShellServices, ACommandReachingAnEmptyEntryFailsNamingIt)
{
    struct Case {
        const char* command;
        const char* message;
    };
    // The message names the table entry, not the command word: "delete" ends at "deleteDevices",
    // and "create" at "validateCreateParameters". Both forms of "autoconfig", with and without a
    // target, end at the same entry.
    const Case cases[] = {
        {"controller slot=1 modify raid=5", "Error: Internal error: \"modify\" is not installed."},
        {"controller slot=1 delete forced", "Error: Internal error: \"deleteDevices\" is not installed."},
        {"controller slot=1 array A add drives=1I:1:5", "Error: Internal error: \"add\" is not installed."},
        {"controller slot=1 array A remove spares=1I:1:5", "Error: Internal error: \"remove\" is not installed."},
        {"controller slot=1 array A heal drives=1I:1:5", "Error: Internal error: \"heal\" is not installed."},
        {"controller slot=1 setcache action=create", "Error: Internal error: \"setCache\" is not installed."},
        {"controller slot=1 autoconfig", "Error: Internal error: \"autoConfigure\" is not installed."},
        {"autoconfig", "Error: Internal error: \"autoConfigure\" is not installed."},
        {"controller slot=1 create type=logicaldrive drives=all", "Error: Internal error: \"validateCreateParameters\" is not installed."},
        {"controller slot=1 show status", "Error: Internal error: \"makeStatusOperation\" is not installed."},
    };
    for (const Case& item : cases) {
        // The error code is static and outlives the session; without this reset the check for 1
        // could pass on the code left by the command before.
        CError::m_nErrorCode = 0;
        const std::string output = run(item.command);
        EXPECT_NE(output.find(item.message), std::string::npos) << item.command << "\n" << output;
        EXPECT_EQ(CError::getErrorCode(), 1) << item.command;
    }
}

TEST_F(MissingShellServices, TheStartUpCheckReportsEveryEmptyEntry)
{
    // Emptied here so that target resolution, which the other test relies on, is among the
    // reported entries too.
    ShellServices::services().makeTarget = nullptr;
    const std::vector<std::string> expected = {
        "makeTarget", "autoConfigure", "heal", "deleteDevices", "add", "remove", "modify", "setCache",
        "moveLogicalDrive", "addSpares", "modifyArrayDrives", "validateCreateParameters",
        "createCachingLogicalDrive", "sortDevices", "prepareShowConfig", "makeShowOperation",
        "makeStatusOperation", "makeReportHelper", "buildHelpTopics"};
    // Whole vectors are compared, so the order of the names counts, and an extra or absent name
    // fails as well.
    EXPECT_EQ(ShellServices::emptyEntries(), expected);
    EXPECT_FALSE(ShellServices::checkInstalled());
    const std::string output = takeOutput();
    // One check has to report all the gaps, not stop at the first, so the output is searched for a
    // message per name.
    for (const std::string& entry : expected) {
        EXPECT_NE(output.find("Internal error: \"" + entry + "\" is not installed."), std::string::npos) << entry;
    }
    EXPECT_EQ(CError::getErrorCode(), 1);
}

} // namespace
