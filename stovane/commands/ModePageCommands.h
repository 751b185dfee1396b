#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// MODE SENSE(10) of one page and the two MODE SELECT forms. The buffers belong to the caller.

// One mode page; the page byte carries the page control in bits 7-6 and the page code in
// bits 5-0. Block descriptors are not asked for (DBD).
class SCSIModeSense : public ScsiCommand {
public:
    SCSIModeSense(void* reply, std::uint32_t length, std::uint8_t pageByte, std::uint8_t subpage)
        : m_reply(reply), m_length(length), m_pageByte(pageByte), m_subpage(subpage)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
    std::uint32_t m_length;
    std::uint8_t m_pageByte;
    std::uint8_t m_subpage;
};

// MODE SELECT(6) with PF and SP clear.
class ModeSelect6 : public ScsiCommand {
public:
    ModeSelect6(void* parameters, std::uint8_t length) : m_parameters(parameters), m_length(length) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_parameters;
    std::uint8_t m_length;
};

// MODE SELECT(10); only the low bit of each flag counts.
class SCSIModeSelect : public ScsiCommand {
public:
    SCSIModeSelect(void* parameters, std::uint32_t length, std::uint8_t pageFormat, std::uint8_t savePages)
        : m_parameters(parameters), m_length(length), m_pageFormat(pageFormat), m_savePages(savePages)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_parameters;
    std::uint32_t m_length;
    std::uint8_t m_pageFormat;
    std::uint8_t m_savePages;
};
