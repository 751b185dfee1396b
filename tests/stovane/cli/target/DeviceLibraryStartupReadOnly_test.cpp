/*
 * Starts the library read-only over fake modules that record their registration, then compares the
 * recorded calls and the enabled operations with the filter tables. The state belongs to the
 * process: set-up runs before each test, yet each module is expected only once.
 */
#include <gtest/gtest.h>

#include "cli/target/DeviceLibraryStartup.h"
#include "tests/stovane/cli/FakeOperationModules.h"

// A process whose first start of the device library is a read-only one (a one-shot "show"
// or "version"): the configuration module is never registered, whatever comes later.
namespace {

using FakeModules::enabled;
using FakeModules::tableOperations;
using FakeModules::withoutEmbedded;

class ReadOnlyStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeModules::install();
        applyOperationFilter(true);
    }
};

TEST_F(ReadOnlyStart, SkipsTheConfigurationModule)
{
    const std::vector<std::string> expected = {"storage", "presentation", "cache", "diagnostic"};
    EXPECT_EQ(FakeModules::calls(), expected);
}

TEST_F(ReadOnlyStart, OffersTheReadsButNoConfigurationOperation)
{
    for (const std::string& type : FakeModules::shellTypes()) {
        SCOPED_TRACE(type);
        // Embedded operations are taken out first, because the last test enables them and they may
        // still be there. The false argument leaves configuration operations out of the expected
        // list.
        EXPECT_EQ(withoutEmbedded(enabled(type), type), tableOperations(Target::SHELL_OPERATION_PAIRS, type, false));
    }
}

TEST_F(ReadOnlyStart, LaterWritingCommandsOfTheProcessStillGetNoConfigurationOperation)
{
    startDeviceLibrary(false);
    applyOperationFilter(false);
    applyEmbeddedOperationFilter(false);

    const std::vector<std::string> expected = {"storage", "presentation", "cache", "diagnostic"};
    EXPECT_EQ(FakeModules::calls(), expected);
    // Even after the writing filters, the controller has only the non-configuration part of both
    // tables, the shell's pairs before the embedded ones.
    std::vector<std::string> controller = tableOperations(Target::SHELL_OPERATION_PAIRS, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", false);
    const std::vector<std::string> embeddedReads =
        tableOperations(Target::EMBEDDED_OPERATION_PAIRS, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", false);
    controller.insert(controller.end(), embeddedReads.begin(), embeddedReads.end());
    EXPECT_EQ(enabled("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"), controller);
}

} // namespace
