// The library log; the log decides once per process whether it is on, so each case runs in a
// child process of its own, in a folder of its own.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "standins/ChildProcess.h"
#include "standins/TestClocks.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

using OperatingSystem::LogLine;
using OperatingSystem::OsInterface;

namespace {

using TestSupport::linesOf;

class LibraryLog : public ::testing::Test {
protected:
    TestSupport::TempDirectory folder{"trsimgr-log"};
    std::string logPath = folder.file("revevadlog.txt");

    void createLog(const std::string& text)
    {
        std::ofstream(logPath) << text;
        chmod(logPath.c_str(), 0600);
    }

    std::string logText() const
    {
        std::ifstream file(logPath);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Runs `body` in a child whose current directory is the folder.
    void inFolder(const std::function<void()>& body)
    {
        ASSERT_EQ(TrsimgrTest::runInChild([&] {
                      ASSERT_EQ(chdir(folder.path().c_str()), 0);
                      body();
                  }),
                  0);
    }
};

} // namespace

TEST_F(LibraryLog, APrefixedLineCarriesItsSourceLine)
{
    createLog("");
    inFolder([] { LogLine(1234) << "Discoverer attempted to load..."; });
    EXPECT_NE(logText().find("\nIMLOG*1234*  Discoverer attempted to load...    \n"), std::string::npos) << logText();
}

TEST_F(LibraryLog, BeginsWithTheBannerAndTheVersion)
{
    createLog("old\n");
    // 2026-01-05 14:03:09 UTC
    inFolder([] {
        setenv("TZ", "UTC", 1);
        tzset();
        TrsimgrTest::ManualClock clock(1767621789);
        TrsimgrTest::ScopedClock installed(clock);
        OsInterface::log() << "first line" << std::endl;
    });
    const std::vector<std::string> lines = linesOf(logText());
    ASSERT_GE(lines.size(), 5u) << logText();
    EXPECT_EQ(lines[0], "----- IMLOG Created: Mon Jan  5 14:03:09 2026");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "RadiVuraziz Version: 6.1-29.0");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "first line");
}

TEST_F(LibraryLog, WithoutTheFileNothingIsWrittenEvenWhenItAppearsLater)
{
    inFolder([this] {
        OsInterface::log() << "dropped" << std::endl;
        createLog("");
        LogLine(__LINE__) << "dropped too";
    });
    // Only the end banner reaches a file found at exit.
    const std::string text = logText();
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_EQ(text.rfind("\n\n----- IMLOG Ended: ", 0), 0u) << text;
}

TEST_F(LibraryLog, LinesOfSeveralThreadsStayWhole)
{
    createLog("");
    inFolder([] {
        std::vector<std::thread> writers;
        for (int t = 0; t < 6; ++t) {
            writers.emplace_back([t] {
                for (int i = 0; i < 200; ++i)
                    LogLine(t) << "thread " << t << " line " << i << " of a longer message";
            });
        }
        for (std::thread& writer : writers)
            writer.join();
    });
    const std::regex whole(R"(IMLOG\*(\d)\*  thread \1 line \d+ of a longer message    )");
    int logged = 0;
    for (const std::string& line : linesOf(logText())) {
        if (line.rfind("IMLOG*", 0) != 0)
            continue;
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++logged;
    }
    EXPECT_EQ(logged, 1200);
}
