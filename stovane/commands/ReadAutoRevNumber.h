#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// Reads 256 bytes of an enclosure processor's memory, 4 bytes per write-then-read step, and
// reports the byte three places after the first 's' (0x73). The result is left untouched
// when a step fails or when the memory holds no 's' with three bytes after it; both make
// the send fail.
class ReadAutoRevNumber : public ScsiCommand {
public:
    explicit ReadAutoRevNumber(std::uint8_t* result) : m_result(result) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t* m_result;
};
