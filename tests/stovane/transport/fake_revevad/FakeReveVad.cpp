// A fake of the information-manager library for the transport tests: the exported ReveVad
// functions answer from the scripted model and record every call. Built in variants that
// leave out a required or an optional entry.

#include "FakeReveVadModel.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

#include <algorithm>
#include <cstring>

namespace {

using FakeReveVad::Call;
using FakeReveVad::Model;
using FakeReveVad::Node;
using FakeReveVad::Reply;

constexpr std::uint32_t NOT_SUPPORTED = 0x80000004;
constexpr std::uint32_t INVALID_HANDLE = 0x80000008;
constexpr std::uint32_t COMMAND_FAILED = 0x80000009;
constexpr std::uint32_t NO_MORE_ENTRIES = 3;
constexpr std::uint32_t RESCAN_FLAG = 0x4000;

// Shared by all the entry points and by the test. No lock guards it here, so callers must not
// enter the library from two threads at once.
Model g_model;

// Appends a call and returns a reference for the caller to complete. The reference points into a
// vector, so it must not be used after another record(), which may move the elements.
Call& record(const char* function, void* handle, std::uint32_t code = 0)
{
    Call& call = g_model.calls.emplace_back();
    call.function = function;
    call.handle = handle;
    call.code = code;
    return call;
}

// The node of a handle: the root's null handle has none; false for a handle never given out.
bool resolve(void* handle, Node*& node)
{
    // The cast comes before the check, so node may hold an unverified pointer when the result is
    // false. Callers must test the result before they use node.
    node = static_cast<Node*>(handle);
    return handle == nullptr || g_model.isNode(handle);
}

std::uint32_t openClass(std::uint32_t type, void** opened)
{
    // The rescan flag is removed before the lookup: 0x4002 becomes 2 and finds the class added
    // with addClass(2).
    const auto found = g_model.classes.find(type & ~RESCAN_FLAG);
    Node* node = found != g_model.classes.end() ? found->second : nullptr;
    if (opened != nullptr)
        *opened = node;
    return node != nullptr ? 0 : NOT_SUPPORTED;
}

// A scripted error returns before anything is written, leaving the buffer and both status fields
// as the caller set them. Otherwise the shorter of buffer and reply is copied: a 64-byte reply to
// a 512-byte request fills 64 bytes and leaves the rest alone.
std::uint32_t answer(const Reply& reply, void* data, std::uint32_t length, std::uint8_t& scsiStatus,
                     std::uint16_t& commandStatus)
{
    if (reply.result != 0)
        return reply.result;
    if (data != nullptr)
        std::memcpy(data, reply.data.data(), std::min<std::size_t>(length, reply.data.size()));
    scsiStatus = reply.scsiStatus;
    commandStatus = reply.commandStatus;
    return 0;
}

// A direction other than 1 counts as a write: its bytes are recorded even if it then fails, and it
// consumes one entry of writeResults. With {0, 0x80000006} the first write succeeds, the second
// fails and later ones return 0. A read needs a scripted reply for its opcode, or it fails.
std::uint32_t controllerRequest(Node& node, Call& call, std::uint32_t direction, ReveVad::REVEVAD_TOLK_REQUEST& request)
{
    call.opcode = static_cast<std::uint8_t>(request.command);
    if (direction != 1) {
        const auto* bytes = static_cast<const std::uint8_t*>(request.dataBuffer);
        if (bytes != nullptr)
            call.data.assign(bytes, bytes + request.dataLength);
        if (node.writeResults.empty())
            return 0;
        const std::uint32_t result = node.writeResults.front();
        node.writeResults.pop_front();
        return result;
    }
    const auto reply = node.tolkReplies.find(call.opcode);
    if (reply == node.tolkReplies.end())
        return COMMAND_FAILED;
    return answer(reply->second, request.dataBuffer, request.dataLength, request.scsiStatus, request.commandStatus);
}

// Unlike a controller read, a command with no scripted reply succeeds here, without touching the
// buffer or the status fields.
std::uint32_t scsiRequest(Node& node, Call& call, ReveVad::REVEVAD_SCSI_REQUEST& request)
{
    call.opcode = request.cdb != nullptr ? request.cdb[0] : 0;
    const auto reply = node.scsiReplies.find(call.opcode);
    if (reply == node.scsiReplies.end())
        return 0;
    return answer(reply->second, request.dataBuffer, request.dataLength, request.scsiStatus, request.commandStatus);
}

} // namespace

extern "C" FakeReveVad::Model* fakeReveVadModel()
{
    return &g_model;
}

std::uint32_t ReveVadInitStatus()
{
    record("ReveVadInitStatus", nullptr);
    return g_model.initStatus;
}

std::uint32_t ReveVadOpenObject(void* handle, std::uint32_t objectType, void** opened, void*, std::uint32_t*)
{
    record("ReveVadOpenObject", handle, objectType);
    Node* node = nullptr;
    if (!resolve(handle, node))
        return INVALID_HANDLE;
    // A node can be opened just as itself, with type 0 and no output pointer. Classes are opened
    // through the null root handle.
    if (node != nullptr)
        return objectType == 0 && opened == nullptr ? 0 : NOT_SUPPORTED;
    return openClass(objectType, opened);
}

// Closing changes nothing in the model, so a handle stays valid and can be closed again. The null
// root handle is accepted too.
std::uint32_t ReveVadCloseObject(void* handle)
{
    record("ReveVadCloseObject", handle);
    Node* node = nullptr;
    return resolve(handle, node) ? 0 : INVALID_HANDLE;
}

std::uint32_t ReveVadEnumObject(void* handle, std::uint32_t objectType, std::int32_t index, void** found, void*,
                                std::uint32_t*)
{
    record("ReveVadEnumObject", handle, objectType).index = index;
    Node* node = nullptr;
    if (!resolve(handle, node))
        return INVALID_HANDLE;
    // Under the root each class type has at most one entry. Index 0 opens it or reports it
    // unsupported, and any other index ends the walk.
    if (node == nullptr)
        return index == 0 ? openClass(objectType, found) : NO_MORE_ENTRIES;
    const auto children = node->children.find(objectType & ~RESCAN_FLAG);
    // A type the node has no children for gives the node's own scripted result, distinct from the
    // 3 that marks the end of an existing list.
    if (children == node->children.end())
        return node->missingTypeResult;
    if (index < 0 || static_cast<std::size_t>(index) >= children->second.size())
        return NO_MORE_ENTRIES;
    // The slot's result is returned along with its child. For a slot made by addFailingIndex the
    // child is null, so found is set to null and the result carries the error.
    const auto& [child, result] = children->second[static_cast<std::size_t>(index)];
    if (found != nullptr)
        *found = child;
    return result;
}

std::uint32_t ReveVadGetObjectInfo(void* handle, std::int32_t infoCode, std::int32_t, void* buffer, std::uint32_t* size)
{
    record("ReveVadGetObjectInfo", handle, static_cast<std::uint32_t>(infoCode));
    Node* node = nullptr;
    if (!resolve(handle, node) || node == nullptr)
        return INVALID_HANDLE;
    const auto info = node->info.find(infoCode);
    if (info == node->info.end())
        return NOT_SUPPORTED;
    const auto& [result, bytes] = info->second;
    if (result != 0)
        return result;
    // size holds the buffer's capacity on entry and the record's length on success. A 64-byte
    // record with a capacity of 32 returns 1 and writes nothing; a scripted error is returned
    // before the capacity is looked at.
    if (size == nullptr || *size < bytes.size())
        return 1;
    std::memcpy(buffer, bytes.data(), bytes.size());
    *size = static_cast<std::uint32_t>(bytes.size());
    return 0;
}

std::uint32_t ReveVadSetObjectInfo(void* handle, std::int32_t setCode, std::int32_t, void* buffer, std::uint32_t* size)
{
    Call& call = record("ReveVadSetObjectInfo", handle, static_cast<std::uint32_t>(setCode));
    // The bytes are recorded before the handle is checked, so even a rejected call shows what it
    // tried to set.
    if (buffer != nullptr && size != nullptr) {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        call.data.assign(bytes, bytes + *size);
    }
    Node* node = nullptr;
    return resolve(handle, node) ? 0 : INVALID_HANDLE;
}

std::uint32_t ReveVadControlObject(void* handle, std::int32_t controlCode, std::uint32_t direction, void* request,
                                   std::uint32_t* requestSize, void*, std::uint32_t)
{
    Call& call = record("ReveVadControlObject", handle, static_cast<std::uint32_t>(controlCode));
    call.direction = direction;
    Node* node = nullptr;
    if (!resolve(handle, node))
        return INVALID_HANDLE;
    // Without a node or a complete request, 0x8003 is the one code that succeeds.
    if (node == nullptr || request == nullptr || requestSize == nullptr)
        return controlCode == 0x8003 ? 0 : NOT_SUPPORTED;
    // The size check comes before the cast, so a request is read as a record only when it is large
    // enough. A shorter one falls through to the last line and returns 1.
    if (controlCode == 0x8001 && *requestSize >= sizeof(ReveVad::REVEVAD_TOLK_REQUEST))
        return controllerRequest(*node, call, direction, *static_cast<ReveVad::REVEVAD_TOLK_REQUEST*>(request));
    if (controlCode == 0x8002 && *requestSize >= sizeof(ReveVad::REVEVAD_SCSI_REQUEST))
        return scsiRequest(*node, call, *static_cast<ReveVad::REVEVAD_SCSI_REQUEST*>(request));
    return controlCode == 0x8005 ? 0 : 1;
}

// Records the call and refuses it without looking at the handle, as the register, lock and unlock
// entries below do too.
std::uint32_t ReveVadUnregisterObject(void* handle)
{
    record("ReveVadUnregisterObject", handle);
    return NOT_SUPPORTED;
}

std::uint32_t ReveVadRegisterObject(void* handle, std::int32_t, void*, std::uint32_t*)
{
    record("ReveVadRegisterObject", handle);
    return NOT_SUPPORTED;
}

#ifndef FAKE_WITHOUT_LOCK_OBJECT
std::uint32_t ReveVadLockObject(void* handle, void*, std::uint32_t*)
{
    record("ReveVadLockObject", handle);
    return NOT_SUPPORTED;
}
#endif

std::uint32_t ReveVadUnlockObject(void* handle, void*, std::uint32_t*)
{
    record("ReveVadUnlockObject", handle);
    return NOT_SUPPORTED;
}

// The result runs opposite to the other calls: 1 means the text was written, 0 that the buffer was
// too small.
std::uint32_t ReveVadGetVersion(char* text, std::uint32_t size)
{
    record("ReveVadGetVersion", nullptr, size);
    if (size < 7)
        return 0;
    std::strncpy(text, "9.40-12", size);
    return 1;
}

std::uint32_t ReveVadOption(std::uint32_t option, std::uint32_t* value, std::uint32_t write)
{
    Call& call = record("ReveVadOption", nullptr, option);
    call.direction = write;
    if (value != nullptr) {
        // The incoming value is kept in the record before a read can overwrite it.
        call.index = static_cast<std::int32_t>(*value);
        if (g_model.optionResult == 0 && write == 0)
            *value = g_model.optionValue;
        // A stored value is what the next read returns. Both directions need optionResult to be 0;
        // with the model's default of 0x80000004 the value is neither read nor changed.
        if (g_model.optionResult == 0 && write == 1)
            g_model.optionValue = *value;
    }
    return g_model.optionResult;
}

#ifndef FAKE_WITHOUT_SUPPORTS_EVS
std::uint32_t ReveVadSupportsEVs()
{
    record("ReveVadSupportsEVs", nullptr);
    return 0;
}
#endif
