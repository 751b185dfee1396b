/*
 * Checks which registration functions a new set of shell services holds, and that a read-only
 * start runs the real storage registration but not the configuration one, which a counter
 * replaces.
 */
#include <gtest/gtest.h>

#include "catalogue/ConfigModRegistration.h"
#include "catalogue/StorageModRegistration.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "cli/target/ShellServices.h"
#include "tests/stovane/catalogue/RecordedStatus.h"

// The start-up with the storage and configuration modules of the build, in a process whose
// first start is read-only.
namespace {

int configurationCalls = 0;

void recordConfiguration()
{
    ++configurationCalls;
}

TEST(BuiltInModules, AreInstalledFromTheStart)
{
    const ShellServices::Services services;
    EXPECT_EQ(services.registerStorageModOperations, &registerStorageModOperations);
    EXPECT_EQ(services.registerConfigModOperations, &registerConfigModOperations);
}

TEST(BuiltInModules, ReadOnlyStartRegistersStorageButNeverConfiguration)
{
    ShellServices::services().registerConfigModOperations = recordConfiguration;
    const TestSupport::ScriptedReply cdbError = CatalogueTest::commandReply(255, 5, 0x24, 0);
    // The general status proves that the storage module is not registered yet. After the start the
    // same reply maps to a more specific one, so no earlier test in this process may start the
    // library.
    ASSERT_STREQ(CatalogueTest::mappedStatus(cdbError), "ATTR_VALUE_STATUS_FAILURE");

    applyOperationFilter(true);
    EXPECT_STREQ(CatalogueTest::mappedStatus(cdbError), "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB");
    EXPECT_EQ(configurationCalls, 0);

    // Asking for a writing start afterwards must not make up for the skipped registration.
    startDeviceLibrary(false);
    applyOperationFilter(false);
    applyEmbeddedOperationFilter(false);
    EXPECT_EQ(configurationCalls, 0);
}

} // namespace
