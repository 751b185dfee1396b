#pragma once

#include "fake_revevad/FakeReveVadModel.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "platform/Host.h"
#include "platform/RealHostIo.h"
#include "transport/CacheSettings.h"
#include "transport/CachedObjectAccess.h"
#include "transport/CachedSends.h"
#include "transport/IMHandle.h"
#include "transport/InformationManagerBinding.h"
#include "transport/LibraryHandles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

// Loading the fake information-manager library in place of libtrsimgr: the test program
// poses as <variant>/bin/stovane, so the binding finds <variant>/lib/libtrsimgr.so.
namespace TransportTest {

inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* WITHOUT_LOCK = "without_lock";
inline constexpr const char* WITHOUT_EVS = "without_evs";
inline constexpr const char* NO_LIBRARY = "no_library";

inline std::string variantRoot(const std::string& variant)
{
    return std::string(FAKE_REVEVAD_ROOT) + "/" + variant;
}

inline std::string fakeLibraryPath(const std::string& variant)
{
    return variantRoot(variant) + "/lib/libtrsimgr.so";
}

// The host seam of a test program posing as stovane in a variant's folder; it records every
// library the program opens. It serves the process from construction on.
class FakeProgramHost : public Platform::RealHostIo {
public:
    explicit FakeProgramHost(const std::string& variant) : program(variantRoot(variant) + "/bin/stovane")
    {
        Platform::setHost(this);
    }

    ssize_t readlink(const char* path, char* buffer, std::size_t size) override
    {
        if (std::string(path) != "/proc/self/exe")
            return RealHostIo::readlink(path, buffer, size);
        const std::size_t length = std::min(size, program.size());
        std::memcpy(buffer, program.data(), length);
        return static_cast<ssize_t>(length);
    }

    void* dlopen(const char* file, int flags) override
    {
        opened.emplace_back(file);
        return RealHostIo::dlopen(file, flags);
    }

    std::string program;
    std::vector<std::string> opened;
};

// The model of a fake library the program has loaded; null when it has not.
inline FakeReveVad::Model* loadedModel(const std::string& variant)
{
    void* library = ::dlopen(fakeLibraryPath(variant).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return nullptr;
    auto model = reinterpret_cast<FakeReveVad::Model* (*)()>(::dlsym(library, "fakeReveVadModel"));
    return model != nullptr ? model() : nullptr;
}

// Binds the complete fake once per process; its model, emptied.
inline FakeReveVad::Model& boundFake()
{
    static FakeProgramHost host(COMPLETE);
    static FakeReveVad::Model* model = [] {
        callReveVadInitStatus();
        return loadedModel(COMPLETE);
    }();
    model->reset();
    return *model;
}

// Switches the command cache off, emptying it, and on again with the given switches.
inline void restartCache(bool virtualState = false, bool deviceCacheDefault = true, bool inheritance = true)
{
    const auto code = [](bool on) { return on ? CacheMod::SettingCode::ON : CacheMod::SettingCode::OFF; };
    CacheMod::_CACHEMOD_SETTINGS off;
    off.cacheMod = CacheMod::SettingCode::OFF;
    CacheMod::cacheModModuleSettings(&off);
    CacheMod::_CACHEMOD_SETTINGS on{CacheMod::SettingCode::ON, code(virtualState), code(deviceCacheDefault),
                                    code(inheritance)};
    CacheMod::cacheModModuleSettings(&on);
}

inline void switchCacheOff()
{
    CacheMod::_CACHEMOD_SETTINGS off;
    off.cacheMod = CacheMod::SettingCode::OFF;
    CacheMod::cacheModModuleSettings(&off);
}

// The program's handle of a node of the fake.
inline IMHandle handleOf(const FakeReveVad::Node& node)
{
    return LibraryHandles::fromLibrary(const_cast<FakeReveVad::Node*>(&node));
}

// Opens the class through the cache (with the rescan flag) and enumerates its children of
// the type from index 0, so that each becomes part of the handle tree; their handles.
inline std::vector<IMHandle> enumerate(IMHandle parent, std::uint32_t type, std::int32_t count)
{
    std::vector<IMHandle> handles;
    for (std::int32_t index = 0; index < count; ++index) {
        IMHandle child = 0;
        if (CacheMod::cacheModEnumObject(parent, type, index, &child, nullptr, nullptr) == 0)
            handles.push_back(child);
    }
    return handles;
}

inline IMHandle openClass(std::uint32_t type)
{
    IMHandle opened = 0;
    CacheMod::cacheModOpenObject(0, type, &opened, nullptr, nullptr);
    return opened;
}

// One controller request with its own buffers, sent through the cache.
struct TolkSend {
    std::uint8_t opcode = 0;
    std::uint32_t address = 0;
    std::uint16_t driveField = 0;
    std::uint32_t direction = 1;
    std::uint32_t flags = 0;
    std::uint32_t transferLength = 0;
    FakeReveVad::Bytes data = FakeReveVad::Bytes(16);
    FakeReveVad::Bytes sense = FakeReveVad::Bytes(32);
    ReveVad::REVEVAD_TOLK_REQUEST record{};

    std::uint32_t send(IMHandle handle)
    {
        record = {};
        record.command = opcode;
        record.commandAddress = address;
        record.unitSelector = driveField;
        record.dataBuffer = data.empty() ? nullptr : data.data();
        record.dataLength = static_cast<std::uint32_t>(data.size());
        record.senseBuffer = sense.data();
        record.senseLength = static_cast<std::uint32_t>(sense.size());
        record.transferLength = transferLength;
        std::uint32_t size = sizeof(record);
        return CacheMod::cacheModControlObject(handle, 0x8001, direction, flags, &record, &size, nullptr, 0);
    }
};

// A fixture with the fake bound and the command cache freshly on (device caches on,
// inheritance on, virtual state off), and no call recorded yet.
class FakeLibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        model = &boundFake();
        restartCache();
        model->calls.clear();
    }

    void TearDown() override { switchCacheOff(); }

    FakeReveVad::Model* model = nullptr;
};

} // namespace TransportTest
