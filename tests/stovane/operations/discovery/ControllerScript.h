/*
 * Plays a controller for the discovery tests: the constructor registers reply handlers for one
 * handle on the router, and these build their replies from the public fields at the time of the
 * call. A test can therefore change the fields between two runs of an operation. The handlers hold
 * a pointer to this object, so it must stay at its address for as long as commands may arrive.
 * Replies pass through cut(), which can shorten them, and drive lists are written by placeMap() in
 * the layout that fits the controller's size.
 */
#pragma once

#include "OperationTestFixture.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace OperationTest {

// One logical drive as the scripted controller reports it.
struct ScriptedLogicalDrive {
    // Tests fill this structure by position, as in {{0, 1}, {2, 3}, {3}}, so a new field belongs
    // at the end and the order must not change.
    std::vector<unsigned> data{};
    std::vector<unsigned> spares{};
    std::vector<unsigned> activeSpares{};
    std::vector<unsigned> failed{};
    std::vector<unsigned> original{}; // data drives of the original configuration; none: no original
    std::uint8_t unitFlags = 0;
    std::uint8_t unitStatus = 0;
    // When false, the number still answers a status request with its own status, but its
    // configuration reads as blank and it is not counted in the identify reply.
    bool configured = true;
};

// The controller side of array and drive discovery: identify, and the configuration, status
// and original configuration of each logical-drive number, with maps of a 128-drive
// controller (or extended maps above 128 drives).
class ControllerScript {
public:
    ControllerScript(TestSupport::ScriptedCommandRouter& router, IMHandle handle, std::uint16_t maxPhysical = 128)
        : m_maxPhysical(maxPhysical)
    {
        router.onTolk(handle, IDENTIFY_CONTROLLER_OPCODE, [this](const TestSupport::TolkCall&) -> std::optional<RouterReply> {
            if (identifyFails) {
                return std::nullopt;
            }
            // Works on a copy, so the count and maps of one call do not pile up in the base reply
            // that the tests prepare.
            ReplyBuilder reply = identify;
            reply.byte(0, configuredCount());
            placeMap(reply, 54, 162, present);
            placeMap(reply, 86, 166, nonDisk);
            return cut(IDENTIFY_CONTROLLER_OPCODE, reply.reply());
        });
        router.onTolk(handle, SENSE_CONFIGURATION_OPCODE, [this](const TestSupport::TolkCall& call) {
            return cut(SENSE_CONFIGURATION_OPCODE, configuration(logicalNumberOf(call), false));
        });
        router.onTolk(handle, SENSE_ORIGINAL_CONFIGURATION_OPCODE, [this](const TestSupport::TolkCall& call) {
            return cut(SENSE_ORIGINAL_CONFIGURATION_OPCODE, configuration(logicalNumberOf(call), true));
        });
        router.onTolk(handle, SENSE_LOGICAL_DRIVE_STATUS_OPCODE, [this](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            const auto found = logicalDrives.find(logicalNumberOf(call));
            // The default of -1 matches no logical drive number, so no status read fails unless a
            // test asks for it.
            if (logicalNumberOf(call) == failStatusOf) {
                return std::nullopt;
            }
            // A number that is not scripted gets a blank status, not a failed command.
            ReplyBuilder reply(1536);
            if (found != logicalDrives.end()) {
                reply.byte(0, found->second.unitStatus);
                placeMap(reply, 827, 1008, found->second.activeSpares);
                placeMap(reply, 539, 1004, found->second.failed);
            }
            return cut(SENSE_LOGICAL_DRIVE_STATUS_OPCODE, reply.reply());
        });
    }

    std::map<std::uint16_t, ScriptedLogicalDrive> logicalDrives;
    std::vector<unsigned> present;
    std::vector<unsigned> nonDisk;
    ReplyBuilder identify{512};
    bool identifyFails = false;
    int failStatusOf = -1;
    // Any value from 0 up replaces the counted number of configured logical drives; a negative one
    // leaves the count to logicalDrives.
    int configuredOverride = -1;
    // Replies of these opcodes stop after the given number of bytes, as a data underrun.
    std::map<std::uint8_t, std::size_t> shortReplies;

private:
    std::optional<RouterReply> cut(std::uint8_t opcode, std::optional<RouterReply> reply) const
    {
        const auto found = shortReplies.find(opcode);
        // A limit at or beyond the reply's size changes nothing. With a limit of 100, a 512-byte
        // reply keeps bytes 0 to 99, the other 412 become zero, and the size stays 512.
        if (!reply || found == shortReplies.end() || found->second >= reply->data.size()) {
            return reply;
        }
        std::fill(reply->data.begin() + static_cast<std::ptrdiff_t>(found->second), reply->data.end(), 0);
        reply->commandStatus = 2;
        return reply;
    }

    // Extended maps are placed after the fixed part of each record.
    static constexpr std::uint16_t EXTENDED_AREA = 300;

    std::uint8_t configuredCount() const
    {
        if (configuredOverride >= 0) {
            return static_cast<std::uint8_t>(configuredOverride);
        }
        std::uint8_t count = 0;
        for (const auto& entry : logicalDrives) {
            count += entry.second.configured ? 1 : 0;
        }
        return count;
    }

    // Up to 128 drives the bits go straight to the fixed place. Above that, the reply holds at the
    // offset field the position of a separate area, and the bits go there.
    void placeMap(ReplyBuilder& reply, std::size_t direct, std::size_t extendedOffsetField, const std::vector<unsigned>& drives) const
    {
        if (m_maxPhysical <= 128) {
            for (unsigned drive : drives) {
                reply.bit(direct, drive);
            }
            return;
        }
        // Spreads the areas 40 bytes apart, room for 320 drives each. Identify uses fields 162 and
        // 166, giving 300 + 1 * 40 = 340 and 300 + 5 * 40 = 500. Two fields of one reply with the
        // same remainder by 7 would share an area, so check this when adding a map.
        const auto area = static_cast<std::uint16_t>(EXTENDED_AREA + (extendedOffsetField % 7) * 40);
        reply.word(extendedOffsetField, area);
        for (unsigned drive : drives) {
            reply.bit(area, drive);
        }
    }

    std::optional<RouterReply> configuration(std::uint16_t number, bool original) const
    {
        const std::uint32_t size = m_maxPhysical <= 128 ? 512 : 1024;
        ReplyBuilder reply(size);
        reply.dword(256, size);
        const auto found = logicalDrives.find(number);
        // An unknown or unconfigured number gets a successful reply that carries only its size, so
        // callers may ask for any number.
        if (found == logicalDrives.end() || !found->second.configured) {
            return reply.reply();
        }
        const ScriptedLogicalDrive& drive = found->second;
        const std::vector<unsigned>& data = original ? drive.original : drive.data;
        reply.word(10, static_cast<std::uint16_t>(data.size())).byte(26, drive.unitFlags);
        // The flag is set only in the current configuration, and only if an original one is
        // scripted, which tells the reader that there is one to fetch.
        reply.byte(57, !original && !drive.original.empty() ? 0x02 : 0);
        placeMap(reply, 98, 250, data);
        if (!original) {
            placeMap(reply, 114, 252, drive.spares);
        }
        return reply.reply();
    }

    std::uint16_t m_maxPhysical;
};

}  // namespace OperationTest
