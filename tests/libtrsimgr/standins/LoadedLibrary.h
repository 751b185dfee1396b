/*
 * Loads a shared library at run time and resolves its C entry points into typed function pointers,
 * so tests call the built binary instead of linking against it. The constructor opens the library
 * first and then passes each exported name through one lookup helper, which reports a missing
 * symbol as a test failure. Callers use the public pointers like ordinary functions.
 */
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"

namespace TrsimgrTest {

// A built information-manager library loaded into this process by path, with its entry
// points; a missing library or entry point fails the test.
class LoadedLibrary {
public:
    // RTLD_NOW resolves undefined symbols at load time, so an unresolved function fails here and
    // not at its first call; RTLD_LOCAL keeps the library's symbols out of later lookups by other
    // libraries.
    explicit LoadedLibrary(const char* path) : m_handle(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(m_handle, nullptr) << dlerror();
        initStatus = entry<ReveVad::InitStatusFunction>("ReveVadInitStatus");
        openObject = entry<ReveVad::OpenObjectFunction>("ReveVadOpenObject");
        closeObject = entry<ReveVad::CloseObjectFunction>("ReveVadCloseObject");
        enumObject = entry<ReveVad::EnumObjectFunction>("ReveVadEnumObject");
        getObjectInfo = entry<ReveVad::GetObjectInfoFunction>("ReveVadGetObjectInfo");
        setObjectInfo = entry<ReveVad::SetObjectInfoFunction>("ReveVadSetObjectInfo");
        controlObject = entry<ReveVad::ControlObjectFunction>("ReveVadControlObject");
        lockObject = entry<ReveVad::LockObjectFunction>("ReveVadLockObject");
        unlockObject = entry<ReveVad::UnlockObjectFunction>("ReveVadUnlockObject");
        registerObject = entry<ReveVad::RegisterObjectFunction>("ReveVadRegisterObject");
        unregisterObject = entry<ReveVad::UnregisterObjectFunction>("ReveVadUnregisterObject");
        getVersion = entry<ReveVad::GetVersionFunction>("ReveVadGetVersion");
        option = entry<ReveVad::OptionFunction>("ReveVadOption");
        supportsEVs = entry<ReveVad::SupportsEVsFunction>("ReveVadSupportsEVs");
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    ReveVad::InitStatusFunction initStatus;
    ReveVad::OpenObjectFunction openObject;
    ReveVad::CloseObjectFunction closeObject;
    ReveVad::EnumObjectFunction enumObject;
    ReveVad::GetObjectInfoFunction getObjectInfo;
    ReveVad::SetObjectInfoFunction setObjectInfo;
    ReveVad::ControlObjectFunction controlObject;
    ReveVad::LockObjectFunction lockObject;
    ReveVad::UnlockObjectFunction unlockObject;
    ReveVad::RegisterObjectFunction registerObject;
    ReveVad::UnregisterObjectFunction unregisterObject;
    ReveVad::GetVersionFunction getVersion;
    ReveVad::OptionFunction option;
    ReveVad::SupportsEVsFunction supportsEVs;

private:
    template <class F>
    F entry(const char* name)
    {
        void* address = dlsym(m_handle, name);
        // EXPECT does not stop the test, so after a failure the pointer stays null and must not be
        // called.
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<F>(address);
    }

    // Not passed to dlclose, so the function pointers stay valid after this object is gone.
    void* m_handle;
};

} // namespace TrsimgrTest
