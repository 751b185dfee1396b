#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/LoadedLibrary.h"

namespace TrsimgrTest {

// The built library loaded by path in a child process, on the simulated machine of
// `machineFile`, with helpers that walk its object tree and send requests.
class SimulatedLibrary : public LoadedLibrary {
public:
    SimulatedLibrary(const std::string& machineFile, const char* libraryPath)
        : LoadedLibrary(simulating(machineFile, libraryPath))
    {
    }

    // The children of `type` below `parent`, in enumeration order.
    std::vector<void*> children(void* parent, std::uint32_t type)
    {
        std::vector<void*> found;
        for (std::int32_t index = 0;; ++index) {
            void* child = nullptr;
            if (enumObject(parent, type, index, &child, nullptr, nullptr) != ReveVad::Result::success)
                return found;
            found.push_back(child);
        }
    }

    // The devices of `type` in the device class `classType`.
    std::vector<void*> devicesOf(std::uint32_t classType, std::uint32_t type)
    {
        void* deviceClass = nullptr;
        EXPECT_EQ(openObject(nullptr, classType, &deviceClass, nullptr, nullptr), ReveVad::Result::success);
        return deviceClass != nullptr ? children(deviceClass, type) : std::vector<void*>();
    }

    template <class Record>
    std::uint32_t info(void* handle, std::uint32_t code, Record& record)
    {
        record = Record{};
        std::uint32_t size = sizeof record;
        return getObjectInfo(handle, static_cast<std::int32_t>(code), 0, &record, &size);
    }

    template <class Record>
    std::uint32_t control(void* handle, std::uint32_t code, std::uint32_t sub, Record& record)
    {
        std::uint32_t size = sizeof record;
        return controlObject(handle, static_cast<std::int32_t>(code), sub, &record, &size, nullptr, 0);
    }

    // One SCSI command (control 0x8002) into `data`, with a 32-byte sense buffer.
    struct Scsi {
        std::uint32_t result;
        std::uint8_t scsiStatus;
        std::uint32_t dataLength;
    };
    Scsi scsi(void* handle, std::vector<std::uint8_t> cdb, std::vector<std::uint8_t>& data,
              std::uint32_t direction = ReveVad::Direction::fromDevice)
    {
        std::uint8_t sense[32] = {};
        ReveVad::REVEVAD_SCSI_REQUEST request = requestFor(cdb, data, sense);
        const std::uint32_t result = control(handle, ReveVad::ControlCode::scsiRequest, direction, request);
        return {result, request.scsiStatus, request.dataLength};
    }

    static ReveVad::REVEVAD_SCSI_REQUEST requestFor(std::vector<std::uint8_t>& cdb, std::vector<std::uint8_t>& data,
                                                    std::uint8_t (&sense)[32])
    {
        ReveVad::REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb.data();
        request.cdbLength = static_cast<std::uint32_t>(cdb.size());
        request.dataBuffer = data.data();
        request.dataLength = static_cast<std::uint32_t>(data.size());
        request.senseBuffer = sense;
        request.senseLength = sizeof sense;
        return request;
    }

private:
    static const char* simulating(const std::string& machineFile, const char* libraryPath)
    {
        setenv("REVEVAD_SIMULATION", machineFile.c_str(), 1);
        return libraryPath;
    }
};

// A text field of a record or reply, up to its first zero byte.
inline std::string textOf(const void* field, std::size_t length)
{
    const char* text = static_cast<const char*>(field);
    std::size_t size = 0;
    while (size < length && text[size] != '\0')
        ++size;
    return std::string(text, size);
}

} // namespace TrsimgrTest
