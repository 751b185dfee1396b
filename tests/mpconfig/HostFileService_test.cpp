#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "mpconfig/ChildProcess.h"
#include "mpconfig/HostFileService.h"
#include "support/TempDirectory.h"

using Kelvat::HostFileService;

TEST(HostFileService, OnlyTheStreamModesRWAWithBAndPlusAreAccepted)
{
    const std::pair<const char*, bool> modes[] = {
        {"r", true},   {"w", true},   {"a", true},   {"rb", true},  {"wb", true},  {"ab", true},
        {"r+", true},  {"w+", true},  {"a+", true},  {"rb+", true}, {"r+b", true}, {"ab+", true},
        {"", false},   {"x", false},  {"R", false},  {"rw", false}, {"wx", false}, {"r+x", false},
        {"rbb", false}, {"r++", false}, {"rb+b", false}, {"we", false}, {" r", false}, {"r ", false},
    };
    for (const auto& [mode, valid] : modes)
        EXPECT_EQ(HostFileService::isValidMode(mode), valid) << '"' << mode << '"';
}

TEST(HostFileService, ANameIsTakenOnlyWithinItsField)
{
    const char field[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(HostFileService::nameWithin(field, sizeof field), "abcdefgh");
    const char shorter[8] = {'a', 'b', '\0', 'd'};
    EXPECT_EQ(HostFileService::nameWithin(shorter, sizeof shorter), "ab");
}

TEST(HostFileService, HandlesNameOpenFilesOnlyUntilTheyAreClosed)
{
    TestSupport::TempDirectory folder("kelvat-host-files");
    HostFileService files;
    EXPECT_EQ(files.open("", "w"), 0U);
    EXPECT_EQ(files.open(folder.file("refused"), "wx"), 0U);
    EXPECT_FALSE(std::filesystem::exists(folder.file("refused")));

    const std::uint32_t handle = files.open(folder.file("out"), "w");
    ASSERT_NE(handle, 0U);
    EXPECT_LE(handle, HostFileService::capacity);
    for (std::uint32_t unknown : {0U, handle + 1, 0xFFFFFFFFU}) {
        EXPECT_FALSE(files.holds(unknown));
        EXPECT_EQ(files.write(unknown, "x", 1), 0U);
        EXPECT_FALSE(files.close(unknown));
        char buffer[4];
        EXPECT_EQ(files.read(unknown, buffer, sizeof buffer), 0U);
    }
    EXPECT_EQ(files.write(handle, "kept", 4), 4U);
    EXPECT_TRUE(files.close(handle));
    EXPECT_FALSE(files.close(handle));
    EXPECT_EQ(files.write(handle, "lost", 4), 0U);
    std::ifstream written(folder.file("out"));
    std::string text;
    written >> text;
    EXPECT_EQ(text, "kept");
}

TEST(HostFileService, TheTableIsBoundedAndFreedSlotsAreUsedAgain)
{
    TestSupport::TempDirectory folder("kelvat-host-files");
    HostFileService files;
    std::vector<std::uint32_t> handles;
    for (std::size_t index = 0; index < HostFileService::capacity; ++index)
        handles.push_back(files.open(folder.file("f" + std::to_string(index)), "w"));
    for (std::uint32_t handle : handles)
        EXPECT_NE(handle, 0U);
    EXPECT_EQ(files.open(folder.file("one-too-many"), "w"), 0U);
    EXPECT_FALSE(std::filesystem::exists(folder.file("one-too-many")));
    ASSERT_TRUE(files.close(handles[3]));
    EXPECT_EQ(files.open(folder.file("again"), "w"), handles[3]);
}

// Opening a FIFO for reading or writing would wait for its other end for ever; the alarm ends
// the test if that ever happens.
TEST(HostFileService, WhatIsNoRegularFileIsNeverOpened)
{
    TestSupport::TempDirectory folder("kelvat-host-files");
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> requests[] = {
        {fifo, "r"}, {fifo, "w"}, {fifo, "a+"}, {folder.path().string(), "r"}, {"/dev/null", "w"},
    };
    ::alarm(60);
    HostFileService files;
    for (const auto& [name, mode] : requests)
        EXPECT_EQ(files.open(name, mode), 0U) << name << " " << mode;
    ::alarm(0);
    EXPECT_TRUE(files.closeAll());
}

TEST(HostFileService, AFailedWriteIsToldOnceAndFailsTheService)
{
    TestSupport::TempDirectory folder("kelvat-host-files");
    const std::string target = folder.file("written.txt");
    KelvatTest::ChildProcess child([&] {
        KelvatTest::ChildProcess::limitFileSize(10);
        HostFileService files;
        const std::uint32_t handle = files.open(target, "w");
        const std::string data(100, 'd');
        if (handle == 0 || files.write(handle, data.data(), data.size()) != 10 ||
            files.write(handle, data.data(), data.size()) != 0)
            return 1;
        return files.closeAll() ? 2 : 0;
    });
    EXPECT_EQ(KelvatTest::exitCodeOf(child.wait()), 0);
    EXPECT_EQ(child.errors(), "ERROR: Could not write the host file " + target + ": File too large\n");
}
