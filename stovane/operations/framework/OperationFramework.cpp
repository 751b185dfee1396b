#include "operations/framework/OperationFramework.h"

#include <string>

#include "common/HexText.h"
#include "interface/MAVEModNames.h"

namespace Operations {

namespace {

namespace Names = Interface::MAVEMod::OperationReturn;

Common::string toCommonString(const std::string& text)
{
    return Common::string(std::string_view(text));
}

}  // namespace

void publishArgumentStatus(const char* status, const char* argumentName, Core::OperationReturn& result)
{
    Core::AttributePublisher::PublishAttribute(result, Core::Attribute(Common::string(Names::ATTR_NAME_STATUS),
                                                                       Core::AttributeValue(status)));
    Core::AttributePublisher::PublishAttribute(result, Core::Attribute(Common::string(Names::ATTR_NAME_ARGUMENT_NAME),
                                                                       Core::AttributeValue(argumentName)));
}

bool applySharedFilter(Core::Filter& shared, const Common::shared_ptr<Core::Device>& device,
                       Core::FilterReturn& result)
{
    result = shared.Apply(device);
    return result.m_available;
}

Common::string byteToHexString(const std::uint8_t& byte)
{
    return toCommonString(Common::byteToHexString(byte));
}

Common::string bytesToHexString(const std::uint8_t* bytes, int count, const Common::string& separator)
{
    if (bytes == nullptr) {
        return Common::string();
    }
    return toCommonString(Common::bytesToHexString(bytes, count, std::string(separator.c_str(), separator.size())));
}

}  // namespace Operations
