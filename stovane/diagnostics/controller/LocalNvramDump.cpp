#include "diagnostics/controller/LocalNvramDump.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/controller/LocalNvramBoards.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/ValueFormatters.h"

#include <algorithm>
#include <vector>

namespace Diagnostics {

namespace {

constexpr char RAW_MEMBER[] = "bNVRAMRawHexDump";

template <class Trait>
void dumpImage(TOLKDevice& controller, const DumpRecord& parent, const char* structureName, bool holdsPassword)
{
    SenseControllerCommand<Trait> command;
    if (!readWholeStructure(command, controller)) {
        Operations::publishCommandError(command, structureName, parent, nullptr);
        return;
    }
    std::vector<std::uint8_t> image(command.data(), command.data() + Trait::DEFAULT_SIZE);
    if (holdsPassword) {
        std::fill_n(image.begin() + NVRAM_PASSWORD_AREA_OFFSET, NVRAM_PASSWORD_AREA_SIZE, 0);
    }
    const DumpRecord dump = appendStructureRecord(parent, structureName);
    const auto length = static_cast<std::uint32_t>(image.size());
    publishStructureMember(structureName, image.data(), length, dump);
    appendExplicitMember(dump, MemberTypeName::BYTES, length, Core::AttributeValue(static_cast<std::uint8_t>(0)),
                         RAW_MEMBER, formatByteArray(image.data(), &length));
}

} // namespace

void dumpLocalNvram(TOLKDevice& controller, const DumpRecord& parent, std::uint32_t boardId)
{
    const auto generation = nvramGenerationOf(boardId);
    if (!generation) {
        return;
    }
    switch (*generation) {
    case NvramGeneration::QUORVEL:
        return dumpImage<QuorvelLocalNVRAMTrait>(controller, parent, "QUORVEL_LOCAL_NVRAM", false);
    case NvramGeneration::ZEMT:
        return dumpImage<ZemtLocalNVRAMTrait>(controller, parent, "ZEMT_LOCAL_NVRAM", false);
    case NvramGeneration::DRAXEN:
        return dumpImage<DraxenLocalNVRAMTrait>(controller, parent, "DRAXEN_LOCAL_NVRAM", true);
    case NvramGeneration::PLOVRIN:
        return dumpImage<PlovrinLocalNVRAMTrait>(controller, parent, "PLOVRIN_LOCAL_NVRAM", true);
    }
}

} // namespace Diagnostics
