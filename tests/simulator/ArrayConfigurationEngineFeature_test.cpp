// The array configuration engine is a feature of the machine file, reported in the identify
// reply's first feature byte.
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineStore.h"
#include "support/TempDirectory.h"

namespace {

// Names no features, which makes it the unfeatured case as it stands; the test derives the other
// from it.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "HOST01", "firmware": "2.14",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]}
  ]
})";

TEST(ArrayConfigurationEngineFeature, IsReportedOnlyWhenTheMachineFileGivesIt)
{
    for (const bool featured : {false, true}) {
        std::string text = MACHINE;
        if (featured) {
            const std::string key = "\"firmware\": \"2.14\",";
            // Goes in right after the firmware entry, giving "firmware": "2.14", "features":
            // ["ace"], and leaving the rest valid JSON.
            text.replace(text.find(key), key.size(), key + " \"features\": [\"ace\"],");
        }
        TestSupport::TempDirectory folder{"ace-feature"};
        const std::string file = folder.file("machine.json");
        // The temporary stream is flushed and closed at the end of this statement, before the
        // store reads the file.
        std::ofstream(file) << text;
        Simulator::MachineStore store(file);
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
        // Zeroed, so a set feature bit can only have come from the command.
        IDENTIFY_CONTROLLER reply{};
        const Simulator::LegacyCommand command{0x11, false, 0, 0, 0, reinterpret_cast<std::uint8_t*>(&reply), sizeof reply};
        ASSERT_EQ(Simulator::runLegacyCommand(store, {0, std::nullopt}, command).commandStatus, 0);
        // Bit 4 is tested in both directions: set with the feature, clear without it.
        EXPECT_EQ((reply.pbFeaturesSupported[0] & 0x10) != 0, featured);
    }
}

}  // namespace
