#include "operations/control/ReadSerialOutputBuffer.h"

#include "commands/ReadSOB.h"
#include "core/FilterReturn.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/DumpRecord.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "operations/control/SerialOutputRing.h"
#include "operations/framework/OperationFramework.h"

#include <string>
#include <string_view>

namespace Operations {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Result = Interface::MAVEMod::OperationReturn;

using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using Diagnostics::appendRecord;
using Diagnostics::appendStructureRecord;
using Diagnostics::constantText;
using Diagnostics::formatDWordValue;
using Diagnostics::makeRecord;

constexpr char STRUCTURE_NAME[] = "SERIAL_OUTPUT_BUFFER";
constexpr char WORD_TYPE[] = "DWORD";
constexpr char TEXT_TYPE[] = "char []";
constexpr char TEXT_MEMBER[] = "bSerialOutput";
constexpr std::uint8_t WORD_SIZE = 4;

class ReadSerialOutputBufferFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

void appendWordMember(const DumpRecord& structure, const char* name, std::uint32_t value)
{
    AttributeMap map;
    map[Records::ATTR_NAME_NAME] = constantText(name);
    map[Records::ATTR_NAME_TYPE] = constantText(WORD_TYPE);
    map[Records::ATTR_NAME_SIZE] = Core::AttributeValue(WORD_SIZE);
    map[Records::ATTR_NAME_VALUE] = Core::AttributeValue(formatDWordValue(&value));
    appendRecord(structure, Records::ATTR_NAME_MEMBER, map);
}

void appendTextMember(const DumpRecord& structure, const std::string& text)
{
    AttributeMap map;
    map[Records::ATTR_NAME_NAME] = constantText(TEXT_MEMBER);
    map[Records::ATTR_NAME_TYPE] = constantText(TEXT_TYPE);
    map[Records::ATTR_NAME_SIZE] = Core::AttributeValue(static_cast<std::uint32_t>(text.size()));
    map[Records::ATTR_NAME_VALUE] = Core::AttributeValue(Common::string(std::string_view(text)));
    appendRecord(structure, Records::ATTR_NAME_MEMBER, map);
}

void publishBuffer(const DumpRecord& structure, const std::uint8_t* buffer, const SerialOutputHeader& header)
{
    appendWordMember(structure, "dwVersion", header.version);
    appendWordMember(structure, "dwSignature", header.signature);
    appendWordMember(structure, "dwLength", header.length);
    appendWordMember(structure, "dwWrapped", header.wrapped);
    appendWordMember(structure, "dwSplitOffset", header.splitOffset);
    appendWordMember(structure, "dwLockupValid", header.lockupValid);
    appendWordMember(structure, "dwLockupCode", header.lockupCode);
    appendTextMember(structure, reassembleSerialOutput(buffer, header));
}

} // namespace

ReadSerialOutputBuffer::ReadSerialOutputBuffer() : Core::DeviceOperation(ON_REQUEST_READ_FLAGS) {}

Common::string ReadSerialOutputBuffer::pNameImpl() const
{
    return Interface::DiagnosticMod::StorageSystem::OPERATION_READ_SERIAL_OUTPUT_BUFFER;
}

Common::shared_ptr<Core::Filter> ReadSerialOutputBuffer::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSerialOutputBufferFilter);
}

// A read counted as a success that left no buffer is recorded as the failed read it was.
Core::OperationReturn ReadSerialOutputBuffer::visit(Schema::StorageSystem& system)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    const DumpRecord data = makeRecord(Records::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    result.PublishAttribute(Core::Attribute(Common::string(Records::ATTR_NAME_DIAGNOSTIC_DATA), Core::AttributeValue(data)));
    ReadSOB command;
    SCSIDevice& channel = system;
    if (!command.execute(&channel) || command.getData() == nullptr) {
        publishCommandError(command, STRUCTURE_NAME, data, nullptr);
        return result;
    }
    const DumpRecord structure = appendStructureRecord(data, STRUCTURE_NAME);
    const std::optional<SerialOutputHeader> header = readSerialOutputHeader(command.getData(), command.getLength());
    if (!header) {
        result.PublishAttribute(Core::Attribute(Common::string(Result::ATTR_NAME_STATUS),
                                                Core::AttributeValue(Result::ATTR_VALUE_STATUS_FAILURE)));
        return result;
    }
    publishBuffer(structure, command.getData(), *header);
    return result;
}

} // namespace Operations
