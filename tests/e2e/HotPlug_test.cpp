/*
 * Runs one interactive shell over a private copy of the demo machine and rewrites that copy's
 * machine file while the shell waits between two identical listings. The shell process stays the
 * same throughout, so the second listing can differ only if the shell reads the file again. The
 * order matters: the first listing has to be out before the file changes. The whole output is then
 * cut at the prompts and the two listings are compared, both with fixed text and with each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MachineCopy.h"
#include "StovaneProcess.h"

namespace {

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const char* const PROMPT = "=> ";

// The blocks the prompt separates: what each command printed, the banner first.
std::vector<std::string> blocksOf(const std::string& output)
{
    std::vector<std::string> blocks;
    std::size_t start = 0;
    for (std::size_t prompt = output.find(PROMPT); prompt != std::string::npos; prompt = output.find(PROMPT, start)) {
        blocks.push_back(output.substr(start, prompt - start));
        // The prompt is three characters long, so one found at offset 40 makes the next block
        // start at 43.
        start = prompt + std::string(PROMPT).size();
    }
    // What follows the last prompt is a block too, even when empty: n prompts give n + 1 blocks.
    blocks.push_back(output.substr(start));
    return blocks;
}

// Replaces the machine file as another program would: a whole new file renamed into place.
void changeMachine(const std::string& path, const std::function<void(nlohmann::json&)>& change)
{
    nlohmann::json machine;
    std::ifstream(path) >> machine;
    change(machine);
    const std::string temporary = path + ".new";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the rename.
    std::ofstream(temporary) << machine.dump(2);
    std::filesystem::rename(temporary, path);
}

const std::string UNASSIGNED_BEFORE = "   unassigned\n\n"
                                      "      physicaldrive 2E:1:1 (port 2E:box 1:bay 1, SATA, 1000.0 GB, OK)\n"
                                      "      physicaldrive 2E:1:2 (port 2E:box 1:bay 2, SATA, 1000.0 GB, OK)\n"
                                      "      physicaldrive 2E:1:3 (port 2E:box 1:bay 3, SAS, 600.0 GB, OK)\n"
                                      "      physicaldrive 2E:1:4 (port 2E:box 1:bay 4, SAS, 600.0 GB, OK)\n\n";
// Bay 4 is gone and bay 5 is new. The heading and the closing blank line are part of the text, so
// an extra or leftover drive would break the match.
const std::string UNASSIGNED_AFTER = "   unassigned\n\n"
                                     "      physicaldrive 2E:1:1 (port 2E:box 1:bay 1, SATA, 1000.0 GB, OK)\n"
                                     "      physicaldrive 2E:1:2 (port 2E:box 1:bay 2, SATA, 1000.0 GB, OK)\n"
                                     "      physicaldrive 2E:1:3 (port 2E:box 1:bay 3, SAS, 600.0 GB, OK)\n"
                                     "      physicaldrive 2E:1:5 (port 2E:box 1:bay 5, SATA, 1000.0 GB, OK)\n\n";

// The shell refreshes the controllers a command names before it runs it, so a drive plugged
// in (and one pulled) while it waits at the prompt shows in the next listing.
TEST(HotPlugTest, ADriveAddedAndOneRemovedWhileTheShellRunsShowInItsNextListing)
{
    const E2E::MachineCopy copy("hotplug");
    const E2E::Launch launch = copy.onCopyOf(DEMO_MACHINE, {"-nocmdlinehistory"});
    const std::string machine = copy.folder().file("machine.json");
    E2E::StovaneProcess shell(launch);
    shell.readUntil(PROMPT);
    shell.send("ctrl slot=4 pd all show\n");
    // Waits for the last drive of the first listing; changing the file sooner could let the new
    // drives into it.
    shell.readUntil("2E:1:4 (port");

    changeMachine(machine, [](nlohmann::json& described) {
        nlohmann::json& drives = described["controllers"][1]["drives"];
        // A copy, not a reference: the erase below shifts the array's elements.
        nlohmann::json added = drives[4];
        added["bay"] = 5;
        added["serialNumber"] = "HOTPLUG00001";
        for (auto drive = drives.begin(); drive != drives.end(); ++drive) {
            if ((*drive)["port"] == "2E" && (*drive)["bay"] == 4) {
                drives.erase(drive);
                // The erase invalidates the iterator, so the loop must end here.
                break;
            }
        }
        drives.push_back(added);
    });
    shell.send("ctrl slot=4 pd all show\nexit\n");
    shell.closeInput();
    const std::string output = shell.readAll();

    const std::vector<std::string> blocks = blocksOf(output);
    // Three prompts give four blocks: banner, first listing, second listing, and whatever follows
    // exit.
    ASSERT_EQ(blocks.size(), 4u) << output;
    EXPECT_NE(blocks[1].find(UNASSIGNED_BEFORE), std::string::npos) << blocks[1];
    EXPECT_NE(blocks[2].find(UNASSIGNED_AFTER), std::string::npos) << blocks[2];
    EXPECT_EQ(blocks[1].substr(0, blocks[1].find("   unassigned")), blocks[2].substr(0, blocks[2].find("   unassigned")))
        << "the arrays are unchanged";
    EXPECT_EQ(shell.exitStatus(), 0);
}

} // namespace
