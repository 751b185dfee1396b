/*
 * Lets the diagnostic module register the drive fail operation, runs a read-only start and checks
 * that the operation is still not among those enabled for physical drives.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/target/DeviceLibraryStartup.h"
#include "tests/stovane/cli/FakeOperationModules.h"

// A read-only shell, which may change nothing, offers no forced drive fail.
namespace {

constexpr const char* PHYSICAL_DRIVE = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* FAIL = "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE";

void diagnosticModuleWithFail()
{
    FakeModules::registerPair(PHYSICAL_DRIVE, FAIL);
}

TEST(DriveFailStart, OffersNoDriveFail)
{
    FakeModules::install();
    // Must be set before the filter call, which runs the module registrations.
    ShellServices::services().registerDiagnosticModOperations = diagnosticModuleWithFail;
    applyOperationFilter(true);
    const std::vector<std::string> offered = FakeModules::enabled(PHYSICAL_DRIVE);
    EXPECT_FALSE(std::find(offered.begin(), offered.end(), FAIL) != offered.end());
}

} // namespace
