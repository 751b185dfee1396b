#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/machine/DeviceVocabulary.h"

// How an emulated drive sanitizes: a drive that can (its `sanitize` methods) reports it in
// Identify Physical Drive's sanitize-erase support byte, and Erase Drive may start erasing it
// with one of the methods it has. A sanitize erase is kept as erase pattern 5 (crypto
// scramble), 6 (block erase) or 7 (overwrite), and the erase progress report shows it with
// the code that asked for it.
namespace Simulator {

// The support byte: bit 0x01 when the drive sanitizes at all, a bit for each method.
std::uint8_t sanitizeSupportByte(const std::optional<std::vector<std::string>>& methods);

// The pattern of the sanitize erase a start word's code asks for, when the drive has that
// method; none otherwise.
std::optional<unsigned> sanitizePatternOf(std::uint16_t code, const std::optional<std::vector<std::string>>& methods);

// The pattern bits an erase shows in the progress report.
std::uint16_t erasePatternBits(unsigned pattern);

} // namespace Simulator
