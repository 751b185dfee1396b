// The access code and probe code sent to external storage systems are settings with defaults.
#include "commands/AccessCode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct SettingCase {
    const char* what;
    const char* management; // null: not set
    const char* probe;
    std::string expectedManagement;
    std::string expectedProbe;
};

void set(const char* variable, const char* value)
{
    if (value != nullptr)
        setenv(variable, value, 1);
    else
        unsetenv(variable);
}

TEST(AccessCodeSettings, TheCodesComeFromTheirSettingsAndTheProbeCodeNeverPassesForTheAccessCode)
{
    const SettingCase cases[] = {
        {"defaults", nullptr, nullptr, "STVMGMT1", "STVPROBE"},
        {"empty settings are the defaults", "", "", "STVMGMT1", "STVPROBE"},
        {"both set", "SITEKEY1", "SITEPRB1", "SITEKEY1", "SITEPRB1"},
        {"a probe code equal to the access code", "SITEKEY1", "SITEKEY1", "SITEKEY1", "STVPROBE"},
        {"a probe code equal as sent: its first 8 characters", "SITEKEY1", "SITEKEY1-LONGER", "SITEKEY1", "STVPROBE"},
        {"the access code set to the default probe code", "STVPROBE", nullptr, "STVPROBE", "STVMGMT1"},
        {"both set to the default probe code", "STVPROBE", "STVPROBE", "STVPROBE", "STVMGMT1"},
        {"a short access code", "KEY", nullptr, "KEY", "STVPROBE"},
    };
    for (const SettingCase& c : cases) {
        set(AccessCode::MANAGEMENT_CODE_VARIABLE, c.management);
        set(AccessCode::PROBE_CODE_VARIABLE, c.probe);
        EXPECT_EQ(std::string(AccessCode::managementCode().c_str()), c.expectedManagement) << c.what;
        EXPECT_EQ(std::string(AccessCode::probeCode().c_str()), c.expectedProbe) << c.what;
    }
    unsetenv(AccessCode::MANAGEMENT_CODE_VARIABLE);
    unsetenv(AccessCode::PROBE_CODE_VARIABLE);
}

} // namespace
