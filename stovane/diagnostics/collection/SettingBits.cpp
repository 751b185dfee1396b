#include "diagnostics/collection/SettingBits.h"

#include "diagnostics/DumpDecorations.h"
#include "diagnostics/StructurePublisher.h"

#include <bit>

namespace Diagnostics {

void attachSettingBits(const DumpRecord& structure, const char* member, std::uint8_t field,
                       std::span<const SettingBit> bits)
{
    for (const SettingBit& bit : bits) {
        const bool set = (field & bit.mask) != 0;
        const auto position = static_cast<std::uint8_t>(std::countr_zero(bit.mask));
        const DumpRecord entry = makeBitEntry(
            position, metaValue(bit.names.name, set ? bit.names.whenSet : bit.names.whenClear),
            set ? bit.severityWhenSet : nullptr);
        findStructureMember(structure, member)->PublishAttributeComposite(entry);
    }
}

} // namespace Diagnostics
