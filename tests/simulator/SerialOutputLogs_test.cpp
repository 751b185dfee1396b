// The controllers' serial-output log files of the management agent's spool folder: the
// loader's checks of their machine-file field, the write-back, and the files the simulated
// host shows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "simulator/host/MachineTree.h"
#include "simulator/host/SerialOutputLogFiles.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/TempDirectory.h"

namespace {

// The fields are pasted between two commas, so they must hold at least one member. Slot 3 is fixed
// here, and the log file names slot.3 and slot.3.old below follow from it.
std::string machineWith(const std::string& fields, const std::string& driver = "tvork")
{
    return R"({"controllers": [{"model": "Vantis Quorvel", "family": "legacy", "driver": ")" + driver +
           R"(", "slot": 3, "serialNumber": "C01", "firmware": "3.66", )" + fields +
           R"(, "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "146 GB", "type": "sas", "serialNumber": "K1", "model": "TARSEL EG0146"}]}]})";
}

Simulator::MachineReadResult read(const std::string& text)
{
    TestSupport::TempDirectory folder("serial-output-logs");
    const std::string file = folder.file("machine.json");
    // The temporary stream closes with this statement, which puts the text on disk before it is
    // read.
    std::ofstream(file) << text;
    return Simulator::readMachineFile(file);
}

// Returns null when the folder has no such file. The node belongs to the tree, so the tree must
// outlive the pointer.
const Simulator::TreeNode* logFile(const Simulator::FileTree& tree, const std::string& name)
{
    return tree.find(std::string(Simulator::SERIAL_OUTPUT_FOLDER) + "/" + name, true);
}

TEST(SerialOutputLogs, TheLoaderChecksTheFieldAndWritesItBack)
{
    struct Case {
        const char* what;
        // Pasted into the controller as JSON members, name included.
        std::string fields;
        std::string driver;
        std::string problem; // empty: read
    };
    // The first two rows are the ones that load, and both give the old log as "before" because the
    // loop checks that value for every accepted row. The \n is inside a raw string, so the loader
    // sees a JSON escape and decodes it to a newline, which a line may not contain.
    const Case cases[] = {
        {"both logs", R"("serialOutputLogs": {"current": ["boot", "ready"], "old": ["before"]})", "tvork", ""},
        {"the old log only", R"("serialOutputLogs": {"old": ["before"]})", "tvork", ""},
        {"no log", R"("serialOutputLogs": {})", "tvork", "the current log, the old log or both"},
        {"a storage system", R"("serialOutputLogs": {"current": ["a"]})", "fibre", "only a controller in a slot"},
        {"a control character", R"("serialOutputLogs": {"current": ["a\nb"]})", "tvork", "control characters"},
        {"a line that is no text", R"("serialOutputLogs": {"current": [7]})", "tvork", "expected text"},
        {"a log that is no list", R"("serialOutputLogs": {"current": "boot"})", "tvork", "current"},
        {"an unknown member", R"("serialOutputLogs": {"current": ["a"], "older": ["b"]})", "tvork", "older"},
    };
    for (const Case& c : cases) {
        const Simulator::MachineReadResult result = read(machineWith(c.fields, c.driver));
        if (c.problem.empty()) {
            ASSERT_TRUE(result.ok) << c.what << ": " << result.message;
            const std::string written = Simulator::writeMachine(result.machine);
            const Simulator::MachineReadResult again = read(written);
            ASSERT_TRUE(again.ok) << again.message;
            // Writing what was read back must give the same text, or each save would alter the
            // machine file.
            EXPECT_EQ(Simulator::writeMachine(again.machine), written) << c.what;
            ASSERT_TRUE(again.machine.controllers[0].serialOutputLogs.has_value()) << c.what;
            EXPECT_EQ(again.machine.controllers[0].serialOutputLogs->old, std::vector<std::string>{"before"}) << c.what;
            continue;
        }
        EXPECT_FALSE(result.ok) << c.what;
        // Each refusal must give its own reason as well as the field's name, so a row cannot pass
        // by failing for some other cause.
        EXPECT_NE(result.message.find(c.problem), std::string::npos) << c.what << ": " << result.message;
        EXPECT_NE(result.message.find("serialOutputLogs"), std::string::npos) << c.what << ": " << result.message;
    }
}

TEST(SerialOutputLogs, AControllerWithoutTheFieldWritesNone)
{
    // The cache field stands in the place of the logs, since machineWith needs some member there.
    const Simulator::MachineReadResult result = read(machineWith(R"("cache": {"size": "512 MiB"})"));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(Simulator::writeMachine(result.machine).find("serialOutputLogs"), std::string::npos);
}

TEST(SerialOutputLogs, TheSpoolFolderHoldsEachGivenLogUnderTheControllersSlot)
{
    const Simulator::MachineReadResult result =
        read(machineWith(R"("serialOutputLogs": {"current": ["boot", "ready"]})"));
    ASSERT_TRUE(result.ok) << result.message;
    // The tree is kept in a local variable because the nodes looked up below point into it.
    const Simulator::FileTree tree = Simulator::buildMachineTree(result.machine, Simulator::RuntimeState{}).files;
    const Simulator::TreeNode* current = logFile(tree, "slot.3");
    ASSERT_NE(current, nullptr);
    // Every line ends with a newline, the last one too.
    EXPECT_EQ(current->content, "boot\nready\n");
    // A log that is not given has no file, rather than an empty one.
    EXPECT_EQ(logFile(tree, "slot.3.old"), nullptr);
}

TEST(SerialOutputLogs, TheSpoolFolderIsThereWithoutLogs)
{
    const Simulator::MachineReadResult result = read(machineWith(R"("cache": {"size": "512 MiB"})"));
    ASSERT_TRUE(result.ok) << result.message;
    const Simulator::FileTree tree = Simulator::buildMachineTree(result.machine, Simulator::RuntimeState{}).files;
    // The folder itself is looked up first, so that the missing file below is not just the result
    // of a missing folder.
    const Simulator::TreeNode* folder = tree.find(Simulator::SERIAL_OUTPUT_FOLDER, true);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->type, Simulator::TreeNode::Type::directory);
    EXPECT_EQ(logFile(tree, "slot.3"), nullptr);
}

} // namespace
