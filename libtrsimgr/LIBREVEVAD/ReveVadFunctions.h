#pragma once

#include <cstdint>

// The functions the information-manager library exports, with plain C names. A handle is
// an opaque pointer to one object of the library's tree; a null handle is the root. Every
// count and size is 32 bits wide; results are the codes of ReveVadCodes.h. The caller
// provides every buffer and its size.
//
// Programs that load the library at run time look the names up and call them through the
// pointer types below, so declaration and binding share one signature.
extern "C" {

std::uint32_t ReveVadInitStatus();
std::uint32_t ReveVadOpenObject(void* handle, std::uint32_t objectType, void** opened, void* reserved,
                                std::uint32_t* reservedSize);
std::uint32_t ReveVadCloseObject(void* handle);
std::uint32_t ReveVadEnumObject(void* handle, std::uint32_t objectType, std::int32_t index, void** found,
                                void* reserved, std::uint32_t* reservedSize);
std::uint32_t ReveVadGetObjectInfo(void* handle, std::int32_t infoCode, std::int32_t subCode, void* buffer,
                                   std::uint32_t* size);
std::uint32_t ReveVadSetObjectInfo(void* handle, std::int32_t setCode, std::int32_t subCode, void* buffer,
                                   std::uint32_t* size);
// The reply size is taken by value: what an object stores in it never reaches the caller.
std::uint32_t ReveVadControlObject(void* handle, std::int32_t controlCode, std::uint32_t subCode, void* request,
                                   std::uint32_t* requestSize, void* reply, std::uint32_t replySize);
std::uint32_t ReveVadLockObject(void* handle, void* buffer, std::uint32_t* size);
std::uint32_t ReveVadUnlockObject(void* handle, void* buffer, std::uint32_t* size);
std::uint32_t ReveVadRegisterObject(void* handle, std::int32_t code, void* buffer, std::uint32_t* size);
std::uint32_t ReveVadUnregisterObject(void* handle);
// 1 when the version text was written, 0 when not.
std::uint32_t ReveVadGetVersion(char* text, std::uint32_t size);
// Not supported: answers 0x80000004 and reads or writes no argument.
std::uint32_t ReveVadOption(std::uint32_t option, std::uint32_t* value, std::uint32_t write);
std::uint32_t ReveVadSupportsEVs();
// Registers the library's clean-up with the process's exit handlers; run when the library loads.
int revevad_init();

} // extern "C"

namespace ReveVad {

using InitStatusFunction = decltype(&::ReveVadInitStatus);
using OpenObjectFunction = decltype(&::ReveVadOpenObject);
using CloseObjectFunction = decltype(&::ReveVadCloseObject);
using EnumObjectFunction = decltype(&::ReveVadEnumObject);
using GetObjectInfoFunction = decltype(&::ReveVadGetObjectInfo);
using SetObjectInfoFunction = decltype(&::ReveVadSetObjectInfo);
using ControlObjectFunction = decltype(&::ReveVadControlObject);
using LockObjectFunction = decltype(&::ReveVadLockObject);
using UnlockObjectFunction = decltype(&::ReveVadUnlockObject);
using RegisterObjectFunction = decltype(&::ReveVadRegisterObject);
using UnregisterObjectFunction = decltype(&::ReveVadUnregisterObject);
using GetVersionFunction = decltype(&::ReveVadGetVersion);
using OptionFunction = decltype(&::ReveVadOption);
using SupportsEVsFunction = decltype(&::ReveVadSupportsEVs);

} // namespace ReveVad
