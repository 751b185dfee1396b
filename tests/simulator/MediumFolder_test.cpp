#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/FileText.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fileText;

namespace fs = std::filesystem;

constexpr char mountPoint[] = "/tmp/simulated-medium-folder";

std::string withMediumFolder()
{
    std::string text = TestSupport::smallMachine();
    const std::string medium = R"("size": "1 GB"})";
    text.replace(text.find(medium), medium.size(), R"("size": "1 GB", "folder": "usb"})");
    return text;
}

// The files written to a removable medium land in its folder beside the machine file, never
// through a link planted there.
class MediumFolderTest : public ::testing::Test {
protected:
    MediumFolderTest()
    {
        fs::create_directories(usb);
        EXPECT_EQ(host.mkdir(mountPoint, 0755), 0);
        EXPECT_EQ(host.mount("/dev/disk/by-id/usb-Stick_A-0:0-part1", mountPoint, "vfat", 0, nullptr), 0);
    }
    ~MediumFolderTest() override { host.umount(mountPoint); }

    void writeToMedium(const std::string& inside, const std::string& bytes)
    {
        const int fd = host.open((std::string(mountPoint) + inside).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(host.write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        EXPECT_EQ(host.close(fd), 0);
    }

    TestSupport::SimulatedMachine machine{withMediumFolder()};
    Platform::HostIo& host = Platform::host();
    fs::path usb = machine.folder().path() / "usb";
    fs::path victim = machine.folder().path() / "victim";
};

TEST_F(MediumFolderTest, AFileLandsInTheMediumsFolder)
{
    writeToMedium("/report.zip", "PK");
    EXPECT_EQ(fileText(usb / "report.zip"), "PK");
    EXPECT_EQ(fs::status(usb / "report.zip").permissions(), fs::perms(0644));
}

TEST_F(MediumFolderTest, ALinkPlantedAtTheFilesNameIsReplacedNotFollowed)
{
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, usb / "report.zip");
    writeToMedium("/report.zip", "PK");
    EXPECT_EQ(fileText(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(usb / "report.zip"));
    EXPECT_EQ(fileText(usb / "report.zip"), "PK");
}

TEST_F(MediumFolderTest, ALinkPlantedAsAFolderOnTheWayIsNotFollowed)
{
    fs::create_directory(victim);
    fs::create_directory_symlink(victim, usb / "logs");
    writeToMedium("/logs/x.txt", "log");
    EXPECT_TRUE(fs::is_empty(victim));
    EXPECT_TRUE(fs::is_symlink(usb / "logs"));
}

} // namespace
