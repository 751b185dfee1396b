#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "common/SharedPtr.h"
#include "core/Capability.h"

// The size and command limits that the caching logical drive operation publishes per RAID
// level, and the checks of the size and of the two command limits against them. Sizes are
// 512-byte block counts in the tables and whole MB (2048 blocks) on the command line.
// The range of a command limit that the answers show; a level whose entry publishes no range
// of its own allows it, as the operation takes any limit in it.
constexpr unsigned COMMAND_LIMIT_MINIMUM = 0;
constexpr unsigned COMMAND_LIMIT_MAXIMUM = 64;

class CachingLunLimits {
public:
    using Table = std::map<std::string, std::string>;

    // Takes the limits of one RAID-level entry of the operation's description. A later
    // entry of the same level replaces what an earlier one gave.
    void collect(const std::string& level, const Common::shared_ptr<Core::Capability>& levelEntry);

    // The typed command limit lies within the level's range (a level without the entry
    // allows the range the answers show); "?" and a text with a non-digit never fit. The
    // empty text counts as 0.
    bool readLimitFits(const std::string& level, const std::string& typed) const;
    bool writeLimitFits(const std::string& level, const std::string& typed) const;

    // The level's bounds and default, as block texts (empty when the level has none).
    std::string minimumBlocks(const std::string& level) const;
    std::string maximumBlocks(const std::string& level) const;
    std::string defaultBlocks(const std::string& level) const;

private:
    Table m_sizeMaximum;
    Table m_sizeMinimum;
    Table m_defaultSize;
    Table m_writeLimits;
    Table m_readLimits;
};

// The block count of the text in whole MB, cut toward zero, as "%d" writes it.
std::string megabytesText(const std::string& blocks);

// The outcome of reading the size parameter.
enum class SizeCheck { FITS, NOT_A_NUMBER, OUT_OF_RANGE };

// Turns the size text ("default" or whole MB, digits only) into its block count text and
// checks it against the level's bounds, both included.
SizeCheck resolveCachingLunSize(std::string& size, const CachingLunLimits& limits, const std::string& level);
