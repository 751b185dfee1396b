#pragma once

#include "transport/IMHandle.h"

#include <cstdint>

// The run-time binding of the information-manager library. The library is loaded the first
// time callReveVadInitStatus runs and each exported function is reached through its wrapper.
// A wrapper passes its arguments on unchanged, with the program's handles turned into the
// library's objects and back (LibraryHandles.h); a wrapper whose entry is not bound calls
// nothing and answers "not supported" (0x80000004). A handle the library never gave out is
// answered with "invalid handle" (0x80000008) without a call. Every wrapper holds the
// transport lock.

// Binds the library while the binding is incomplete, then returns ReveVadInitStatus();
// "not initialised" (0x80000003) while that entry is missing.
std::uint32_t callReveVadInitStatus();

std::uint32_t callReveVadOpenObject(IMHandle handle, std::uint32_t objectType, IMHandle* opened, void* buffer,
                                    std::uint32_t* bufferSize);
std::uint32_t callReveVadCloseObject(IMHandle handle);
std::uint32_t callReveVadEnumObject(IMHandle handle, std::uint32_t objectType, std::int32_t index, IMHandle* found,
                                    void* buffer, std::uint32_t* bufferSize);
std::uint32_t callReveVadGetObjectInfo(IMHandle handle, std::int32_t infoCode, std::int32_t subCode, void* buffer,
                                       std::uint32_t* bufferSize);
std::uint32_t callReveVadSetObjectInfo(IMHandle handle, std::int32_t setCode, std::int32_t subCode, void* buffer,
                                       std::uint32_t* bufferSize);
std::uint32_t callReveVadControlObject(IMHandle handle, std::int32_t controlCode, std::uint32_t direction,
                                       void* input, std::uint32_t* inputSize, void* output,
                                       std::uint32_t outputSize);
std::uint32_t callReveVadUnregisterObject(IMHandle handle);
std::uint32_t callReveVadRegisterObject(IMHandle handle, std::int32_t code, void* buffer, std::uint32_t* bufferSize);
std::uint32_t callReveVadLockObject(IMHandle handle, void* buffer, std::uint32_t* bufferSize);
std::uint32_t callReveVadUnlockObject(IMHandle handle, void* buffer, std::uint32_t* bufferSize);
// True when the library wrote its version text (it needs at least 7 bytes).
bool callReveVadGetVersion(char* text, std::uint32_t size);
std::uint32_t callReveVadOption(std::uint32_t option, std::uint32_t* value, std::uint32_t write);
std::uint32_t callReveVadSupportsEVs();

// The cache-file entries: no cache file format exists, so neither touches anything; both
// answer 0x80000000.
std::uint32_t cacheModSerializeDevice(IMHandle handle, const char* fileName);
std::uint32_t cacheModSerializeAll(const char* fileName);
