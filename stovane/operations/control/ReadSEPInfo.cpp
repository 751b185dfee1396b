#include "operations/control/ReadSEPInfo.h"

#include "commands/ExpanderAndSwitchCommands.h"
#include "core/FilterReturn.h"
#include "interface/DiagnosticModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"

#include <array>
#include <cstring>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::DiagnosticMod::SEP;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr std::size_t DESCRIPTOR_ID_OFFSET = 12;
constexpr std::uint8_t EXPANDER_REVISION_DESCRIPTOR = 0x11;
constexpr std::size_t REVISION_OFFSET = 20;
constexpr char FIRST_REVISION_LETTER = 'A';
constexpr char REVISION_PREFIX[] = "Rev ";

class ReadSEPInfoFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device || !device->HasAttributeAndIs(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID,
                                                  ReadSEPInfo::EXPANDER_CARD_PRODUCT_ID))
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return result;
    }
};

// The low-order byte of the revision word, which the command left in host order.
std::uint8_t revisionNumber(const std::array<std::uint8_t, ReadExpanderAsicRevision::DATA_LENGTH>& reply)
{
    std::uint32_t revision = 0;
    std::memcpy(&revision, reply.data() + REVISION_OFFSET, sizeof revision);
    return static_cast<std::uint8_t>(revision & 0xFF);
}

} // namespace

ReadSEPInfo::ReadSEPInfo() : Core::DeviceOperation(WRITE_OPERATION_FLAGS) {}

Common::string ReadSEPInfo::pNameImpl() const
{
    return Names::OPERATION_READ_SEP_INFO;
}

Common::shared_ptr<Core::Filter> ReadSEPInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSEPInfoFilter);
}

// The reply starts zero-filled, so bytes a short reply does not reach read as 0 and such a
// reply fails the descriptor test instead of decoding what the buffer held before.
Core::OperationReturn ReadSEPInfo::visit(Schema::SEP& sep)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    std::array<std::uint8_t, ReadExpanderAsicRevision::DATA_LENGTH> reply{};
    ReadExpanderAsicRevision command(reply.data());
    if (!executeCommand(command, sep, result))
        return result;
    if (reply[DESCRIPTOR_ID_OFFSET] != EXPANDER_REVISION_DESCRIPTOR) {
        Core::OperationReturn invalid{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
        invalid.PublishAttribute(Core::Attribute(Common::string(Result::ATTR_NAME_OPERATION_FAILURE_REASON),
                                                 Core::AttributeValue(Names::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID)));
        return invalid;
    }
    std::string revision(REVISION_PREFIX);
    revision += static_cast<char>(static_cast<std::uint8_t>(FIRST_REVISION_LETTER + revisionNumber(reply)));
    sep.PublishAttribute(Core::Attribute(Common::string(Names::ATTR_NAME_ASIC_REVISION),
                                         Core::AttributeValue(Common::string(revision.c_str()))));
    return result;
}

} // namespace Operations
