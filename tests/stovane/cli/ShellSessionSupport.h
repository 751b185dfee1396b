#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/output/ErrorReporter.h"
#include "cli/target/ShellServices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "stovane/core/TestDevices.h"

// A scripted target for the shell's tests: resolution finds the devices of the script (none
// and an error when the script says so), locking fails when the script says so, and every call
// is written to the script's log.
namespace ShellTest {

struct TargetScript {
    TargetList devices;
    std::int32_t errorCode = 0;
    // The error code of a lock refused after the resolution, which keeps its devices.
    std::int32_t lockErrorCode = 0;
    std::vector<std::string> log;
};

inline TargetScript& script()
{
    static TargetScript current;
    return current;
}

inline void record(const std::string& event) { script().log.push_back(event); }

inline std::string flag(bool value) { return value ? "1" : "0"; }

class FakeTarget : public ShellServices::Target {
public:
    void setReadOnly(bool readOnly) override { record("readonly=" + flag(readOnly)); }
    void setTarget(const std::string& text, const TargetList& devices, bool quiet, bool lock,
                   const std::string& commandWord) override
    {
        record("resolve[" + text + "] quiet=" + flag(quiet) + " lock=" + flag(lock) + " word=" + commandWord);
        m_text = text;
        m_devices = devices;
        if (script().errorCode != 0) {
            CError::reportError("target not found", "", script().errorCode);
            return;
        }
        m_devices.insert(m_devices.end(), script().devices.begin(), script().devices.end());
    }
    void getDevices(TargetList& devices) const override { devices.insert(devices.end(), m_devices.begin(), m_devices.end()); }
    std::string resolvedText() const override { return m_text; }
    std::string controllerWord() const override { return ""; }
    void lockStorageSystems() override
    {
        record("lock");
        if (script().lockErrorCode != 0) {
            CError::reportError("locked by another instance", "", script().lockErrorCode);
        }
    }
    void unlockStorageSystems() override { record("unlock"); }
    void rescan(bool quick) override { record("rescan quick=" + flag(quick)); }
    // Re-enumerates the controller, or the storage system it belongs to, as the target does.
    bool rereadController(TargetEntry& entry) override
    {
        if (!entry.reenumerated) {
            const Common::shared_ptr<Core::Device> parent = entry.device->GetParent();
            const bool inStorageSystem =
                parent && parent->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                    Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
            Core::Device::ReenumeratePredicate everything;
            (inStorageSystem ? parent : entry.device)->Reenumerate(everything);
            entry.reenumerated = true;
        }
        return true;
    }
    bool rereadDevicesBehind(TargetEntry& entry) override { return rereadController(entry); }
    void reportUnreadControllers() override {}

private:
    std::string m_text;
    TargetList m_devices;
};

inline std::unique_ptr<ShellServices::Target> makeFakeTarget(std::ostream*) { return std::make_unique<FakeTarget>(); }

inline TargetEntry deviceEntry(const char* key)
{
    return TargetEntry{Common::shared_ptr<Core::Device>(new CoreTest::TestLeaf(key)), false};
}

// Fresh error state, an empty service table with the scripted target, and standard output
// collected (the error reporter writes there).
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CError::m_nErrorCode = 0;
        CError::m_shouldExitOnError = false;
        CError::m_errorEncountered = false;
        ShellServices::services() = ShellServices::Services{};
        ShellServices::services().makeTarget = makeFakeTarget;
        script() = TargetScript{};
        m_saved = std::cout.rdbuf(m_output.rdbuf());
    }

    void TearDown() override
    {
        std::cout.rdbuf(m_saved);
        ShellServices::services() = ShellServices::Services{};
        CError::m_nErrorCode = 0;
    }

    std::string takeOutput()
    {
        const std::string text = m_output.str();
        m_output.str("");
        return text;
    }

    std::ostringstream m_output;
    std::streambuf* m_saved = nullptr;
};

} // namespace ShellTest
