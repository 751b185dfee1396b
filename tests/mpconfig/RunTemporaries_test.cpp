#include "mpconfig/RunTemporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/ChildProcess.h"
#include "mpconfig/OutputFile.h"
#include "mpconfig/StaleTemporaries.h"
#include "support/TempDirectory.h"

namespace {

namespace RunTemporaries = Kelvat::RunTemporaries;

constexpr const char* captureMembers[] = {"one", "two", nullptr};

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RunTemporariesTest : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return m_folder.file(name); }
    // The names in the folder, with every mark shown as "MARK".
    std::vector<std::string> names(const std::string& folder) const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            found.push_back(name.starts_with(".kelvatRun.") ? "MARK" : name);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<std::string> names() const { return names(m_folder.path().string()); }
    std::string markText() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            if (entry.path().filename().string().starts_with(".kelvatRun."))
                return readFile(entry.path().string());
        return {};
    }

    TestSupport::TempDirectory m_folder{"kelvat-temporaries"};
};

TEST_F(RunTemporariesTest, WhatARunMadeIsMarkedUntilItIsRemovedOrForgotten)
{
    writeFile(at("copy"), "copy");
    ASSERT_TRUE(RunTemporaries::add(at("copy")));
    struct stat copy {};
    ASSERT_EQ(::stat(at("copy").c_str(), &copy), 0);
    EXPECT_EQ(markText(), "f " + std::to_string(copy.st_dev) + " " + std::to_string(copy.st_ino) + " copy\n");

    ASSERT_EQ(::mkdir(at("capture").c_str(), 0700), 0);
    writeFile(at("capture/one"), "1");
    ASSERT_TRUE(RunTemporaries::add(at("capture"), captureMembers));
    struct stat capture {};
    ASSERT_EQ(::stat(at("capture").c_str(), &capture), 0);
    EXPECT_EQ(markText(), "f " + std::to_string(copy.st_dev) + " " + std::to_string(copy.st_ino) + " copy\nd " +
                              std::to_string(capture.st_dev) + " " + std::to_string(capture.st_ino) +
                              " capture/one/two\n");

    RunTemporaries::forget(at("copy"));
    EXPECT_EQ(RunTemporaries::remove(at("capture")), 0);
    // Forgotten, the copy stays; the folder went with its files, and the mark with the last entry.
    EXPECT_EQ(names(), std::vector<std::string>{"copy"});
    EXPECT_EQ(RunTemporaries::remove(at("copy")), 0);
    EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(RunTemporariesTest, TheNextRunRemovesOnlyWhatAKilledRunLeft)
{
    KelvatTest::ChildProcess killed([&] {
        writeFile(at("copy"), "copy");
        writeFile(at("replaced"), "the run's");
        ::mkdir(at("capture").c_str(), 0700);
        writeFile(at("capture/one"), "1");
        writeFile(at("capture/two"), "2");
        RunTemporaries::add(at("copy"));
        RunTemporaries::add(at("replaced"));
        RunTemporaries::add(at("capture"), captureMembers);
        Kelvat::OutputFile log;
        log.open(at("capture/log.xml"));
        std::fputs("half a log", log.stream());
        std::fflush(log.stream());
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(WTERMSIG(killed.wait()), SIGKILL);
    EXPECT_EQ(names(), (std::vector<std::string>{"MARK", "capture", "copy", "replaced"}));
    EXPECT_EQ(names(at("capture")).size(), 4U); // its two files, the log's temporary file and its mark
    // The administrator puts a file of his own at one of the names.
    writeFile(at("mine"), "the administrator's");
    ASSERT_EQ(std::rename(at("mine").c_str(), at("replaced").c_str()), 0);

    // A run that lives holds its mark.
    int release[2];
    int ready[2];
    ASSERT_EQ(::pipe(release), 0);
    ASSERT_EQ(::pipe(ready), 0);
    KelvatTest::ChildProcess living([&] {
        ::close(release[1]);
        writeFile(at("held"), "held");
        RunTemporaries::add(at("held"));
        char byte = 0;
        if (::write(ready[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) < 0)
            return 1;
        return RunTemporaries::remove(at("held")) == 0 ? 0 : 2;
    });
    ::close(release[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    Kelvat::sweep_stale_temporaries(m_folder.path().string());
    EXPECT_EQ(names(), (std::vector<std::string>{"MARK", "held", "replaced"}));
    EXPECT_EQ(readFile(at("replaced")), "the administrator's");

    ::close(release[1]);
    EXPECT_EQ(KelvatTest::exitCodeOf(living.wait()), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"replaced"});
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
