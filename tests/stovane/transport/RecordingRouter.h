#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadLayout.h"
#include "transport/CommandRouter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// One call that reached the router, with a copy of the record as it arrived.
struct RoutedCall {
    enum class Kind { Control, GetInfo, SetInfo };

    Kind kind = Kind::Control;
    IMHandle handle = 0;
    std::uint32_t code = 0;
    std::uint32_t direction = 0; // control: the direction; information calls: the sub-code
    std::uint32_t flags = 0;
    std::uint32_t size = 0;      // the in-size or buffer size passed
    std::vector<std::uint8_t> bytes;
    const void* output = nullptr;
    std::uint32_t outputSize = 0;
};

// A command router that records every call and answers with prepared results. Before a
// control call answers, `controlReply` may write the reply fields into the record;
// information reads answer with `objectInfoCapabilities` in the object-information record.
// It serves the process while the object lives.
class RecordingRouter : public CommandRouter {
public:
    RecordingRouter() { setCommandRouter(this); }
    ~RecordingRouter() override { setCommandRouter(nullptr); }
    RecordingRouter(const RecordingRouter&) = delete;
    RecordingRouter& operator=(const RecordingRouter&) = delete;

    std::uint32_t cacheModControlObject(IMHandle handle, std::uint32_t controlCode, std::uint32_t direction,
                                        std::uint32_t flags, void* input, std::uint32_t* inputSize, void* output,
                                        std::uint32_t outputSize) override
    {
        RoutedCall call = record(RoutedCall::Kind::Control, handle, controlCode, direction, input, *inputSize);
        call.flags = flags;
        call.output = output;
        call.outputSize = outputSize;
        calls.push_back(call);
        if (controlReply)
            controlReply(input);
        return controlResult;
    }

    std::uint32_t cacheModGetObjectInfo(IMHandle handle, std::uint32_t infoCode, std::uint32_t subCode, void* buffer,
                                        std::uint32_t* bufferSize) override
    {
        calls.push_back(record(RoutedCall::Kind::GetInfo, handle, infoCode, subCode, buffer, *bufferSize));
        if (getInfoResult == 0 && *bufferSize >= OBJECT_INFO_SIZE)
            std::memcpy(static_cast<std::uint8_t*>(buffer) + CAPABILITIES_OFFSET, &objectInfoCapabilities,
                        sizeof objectInfoCapabilities);
        return getInfoResult;
    }

    std::uint32_t cacheModSetObjectInfo(IMHandle handle, std::uint32_t setCode, std::uint32_t subCode, void* buffer,
                                        std::uint32_t* bufferSize) override
    {
        calls.push_back(record(RoutedCall::Kind::SetInfo, handle, setCode, subCode, buffer, *bufferSize));
        return setInfoResult;
    }

    std::size_t count(RoutedCall::Kind kind) const
    {
        std::size_t n = 0;
        for (const RoutedCall& call : calls)
            n += call.kind == kind ? 1 : 0;
        return n;
    }

    // The only control call; fails the test when there is not exactly one.
    const RoutedCall& control() const
    {
        static const RoutedCall none;
        EXPECT_EQ(count(RoutedCall::Kind::Control), 1U);
        for (const RoutedCall& call : calls)
            if (call.kind == RoutedCall::Kind::Control)
                return call;
        return none;
    }

    std::vector<RoutedCall> calls;
    std::uint32_t controlResult = 0;
    std::uint32_t getInfoResult = 0;
    std::uint32_t setInfoResult = 0;
    std::uint32_t objectInfoCapabilities = 7;
    std::function<void(void* record)> controlReply;

private:
    static constexpr std::uint32_t OBJECT_INFO_SIZE = 12;
    static constexpr std::size_t CAPABILITIES_OFFSET = 8;

    static RoutedCall record(RoutedCall::Kind kind, IMHandle handle, std::uint32_t code, std::uint32_t direction,
                             const void* buffer, std::uint32_t size)
    {
        RoutedCall call;
        call.kind = kind;
        call.handle = handle;
        call.code = code;
        call.direction = direction;
        call.size = size;
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        call.bytes.assign(bytes, bytes + size);
        return call;
    }
};

// One field of a control record as the interface lays it out for 4-byte pointers: its
// offset there, how many pointer fields precede it, its width (0: a pointer) and the value
// expected in it.
struct RecordField {
    const char* name;
    std::size_t offset32;
    std::size_t pointersBefore;
    std::size_t width;
    std::uint64_t value;
};

inline std::uint64_t pointerValue(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

inline std::uint64_t readLittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | bytes.at(offset + i);
    return value;
}

// Checks every listed field at its native place and that every other byte of the record is 0.
inline void expectRecordFields(const std::vector<std::uint8_t>& bytes, const std::vector<RecordField>& fields)
{
    std::vector<bool> covered(bytes.size(), false);
    for (const RecordField& field : fields) {
        const std::size_t offset = ReveVad::nativeOffset(field.offset32, field.pointersBefore);
        const std::size_t width = field.width != 0 ? field.width : sizeof(void*);
        ASSERT_LE(offset + width, bytes.size()) << field.name;
        EXPECT_EQ(readLittleEndian(bytes, offset, width), field.value) << field.name;
        for (std::size_t i = 0; i < width; ++i)
            covered[offset + i] = true;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!covered[i]) {
            EXPECT_EQ(bytes[i], 0) << "byte " << i << " outside the fields";
        }
    }
}

} // namespace TestSupport
