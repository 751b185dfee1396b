/*
 * Starts the library for writing over fake modules, then compares the registration calls and the
 * enabled operations with the shell and embedded tables. The first start of the process fixes what
 * is registered, so the repeated set-up before each test adds nothing, and the tests must hold in
 * whatever state earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/target/DeviceLibraryStartup.h"
#include "commands/StructureDictionary.h"
#include "core/MAVEModSwitches.h"
#include "tests/stovane/cli/FakeOperationModules.h"

// A process whose first start of the device library is a writing one (the interactive and
// embedded starts).
namespace {

using FakeModules::enabled;
using FakeModules::tableOperations;
using FakeModules::withoutEmbedded;

class WritingStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeModules::install();
        applyOperationFilter(false);
    }
};

TEST_F(WritingStart, RegistersEveryModuleOnceInOrder)
{
    const std::vector<std::string> expected = {"storage", "presentation", "cache", "config", "diagnostic"};
    EXPECT_EQ(FakeModules::calls(), expected);
    EXPECT_FALSE(Interface::MAVEMod::IsDebugXMLFileEnabled());
    EXPECT_FALSE(Interface::MAVEMod::IsProfilingEnabled());
    EXPECT_GT(structureDictionary().structureCount(), 0u);
}

TEST_F(WritingStart, EnablesExactlyTheShellTablePerTypeInTableOrder)
{
    for (const std::string& type : FakeModules::shellTypes()) {
        SCOPED_TRACE(type);
        // The embedded pairs may already have been added by another test, so they are removed
        // before the comparison, which also checks the order.
        EXPECT_EQ(withoutEmbedded(enabled(type), type), tableOperations(Target::SHELL_OPERATION_PAIRS, type));
    }
}

TEST_F(WritingStart, RegisteredOperationOutsideTheTablesStaysUnavailable)
{
    const std::vector<std::string> names = enabled(FakeModules::UNLISTED_TYPE);
    // The fake modules do register this operation, so its absence shows that the filter works as a
    // list of what is allowed.
    EXPECT_EQ(std::count(names.begin(), names.end(), FakeModules::UNLISTED_OPERATION), 0);
}

TEST_F(WritingStart, LaterStartsAndFiltersAddNothing)
{
    // Applied before the snapshots because its first use does add pairs; otherwise the repeat
    // further down could change the lists.
    applyEmbeddedOperationFilter(false);
    const std::vector<std::string> controllerBefore = enabled("ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    const std::vector<std::string> rootBefore = enabled("ATTR_VALUE_TYPE_MOD_ROOT");
    const std::size_t callsBefore = FakeModules::calls().size();

    // A read-only request after a writing start must neither register again nor take operations
    // away.
    startDeviceLibrary(true);
    applyOperationFilter(true);
    applyOperationFilter(false);
    applyEmbeddedOperationFilter(false);

    EXPECT_EQ(FakeModules::calls().size(), callsBefore);
    EXPECT_EQ(enabled("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"), controllerBefore);
    EXPECT_EQ(enabled("ATTR_VALUE_TYPE_MOD_ROOT"), rootBefore);
}

TEST_F(WritingStart, EmbeddedFilterAppendsItsSixPairsAfterTheShellTable)
{
    applyEmbeddedOperationFilter(false);
    for (const char* type : {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}) {
        SCOPED_TRACE(type);
        // Shell pairs come first and embedded ones follow. Of the six embedded pairs, one belongs
        // to the storage system and five to the controller.
        std::vector<std::string> expected = tableOperations(Target::SHELL_OPERATION_PAIRS, type);
        const std::vector<std::string> embedded = tableOperations(Target::EMBEDDED_OPERATION_PAIRS, type);
        expected.insert(expected.end(), embedded.begin(), embedded.end());
        EXPECT_EQ(enabled(type), expected);
    }
}

} // namespace
