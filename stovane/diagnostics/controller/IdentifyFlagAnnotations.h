#pragma once

#include "diagnostics/records/DumpRecord.h"

#include <cstdint>
#include <span>

namespace Diagnostics {

// The flag and code fields of an identify reply, read in place (little-endian); a field that
// lies past the delivered bytes reads as 0.
class IdentifyFlagFields {
public:
    explicit IdentifyFlagFields(std::span<const std::uint8_t> reply) : m_reply(reply) {}

    std::uint32_t field(std::uint32_t offset, std::uint32_t width) const;

private:
    std::span<const std::uint8_t> m_reply;
};

// Each adds below the identify dump's member of that field one bit entry per set bit it
// decodes, in ascending bit order, with the bit's meaning and severity.
void annotateControllerFlags(const DumpRecord& dump, const IdentifyFlagFields& reply);
void annotateMoreControllerFlags(const DumpRecord& dump, const IdentifyFlagFields& reply);
void annotateYetMoreControllerFlags(const DumpRecord& dump, const IdentifyFlagFields& reply);
void annotateEvenMoreControllerFlags(const DumpRecord& dump, const IdentifyFlagFields& reply);
void annotateSwappedCableFlags(const DumpRecord& dump, const IdentifyFlagFields& reply);
void annotateMoreSwappedCableFlags(const DumpRecord& dump, const IdentifyFlagFields& reply);
void annotateYetMoreSwappedCableFlags(const DumpRecord& dump, const IdentifyFlagFields& reply);
void annotateExpandDisableCode(const DumpRecord& dump, const IdentifyFlagFields& reply);
// The supported and current redundancy modes, the controller status (its location bit in
// both states) and, when not 0, the redundancy failure reason as the member's own meaning.
void annotateControllerModes(const DumpRecord& dump, const IdentifyFlagFields& reply);

} // namespace Diagnostics
