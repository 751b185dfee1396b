#include "diagnostics/HandBuiltMembers.h"

#include "commands/TypeProxy.h"
#include "common/HexText.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

constexpr const char ARRAY_MEMBER_NAME[] = "array";

template <class Size>
DumpRecord appendMember(const DumpRecord& parent, const char* type, const char* name, Size size,
                        const Common::string& value)
{
    AttributeMap map = namedMember(name, type);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return appendRecord(parent, Names::ATTR_NAME_MEMBER, map);
}

} // namespace

AttributeMap namedMember(const char* name, const char* typeName)
{
    AttributeMap map;
    map[Names::ATTR_NAME_NAME] = constantText(name);
    map[Names::ATTR_NAME_TYPE] = constantText(typeName);
    return map;
}

DumpRecord appendArrayRecord(const DumpRecord& structure, const char* elementType)
{
    return appendRecord(structure, Names::ATTR_NAME_MEMBER_STRUCTURE, namedMember(ARRAY_MEMBER_NAME, elementType));
}

DumpRecord appendInstanceRecord(const DumpRecord& memberStructure, unsigned int offset)
{
    AttributeMap map;
    map[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    return appendRecord(memberStructure, Names::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, map);
}

DumpRecord appendValueMember(const DumpRecord& parent, const char* type, const char* name, unsigned char size,
                             const Common::string& value)
{
    return appendMember(parent, type, name, size, value);
}

DumpRecord appendValueMember(const DumpRecord& parent, const char* type, const char* name, unsigned int size,
                             const Common::string& value)
{
    return appendMember(parent, type, name, size, value);
}

Common::string byteArrayText(const Common::string& bytes)
{
    const std::uint32_t size = bytes.size();
    return formatByteArray(reinterpret_cast<const std::uint8_t*>(bytes.c_str()), &size);
}

Common::string formatCharacters(const std::uint8_t* bytes, std::uint32_t size)
{
    Common::string text;
    const StringTypeProxy proxy{Common::string(MemberTypeName::CHARACTERS)};
    proxy.toString(bytes, size, text);
    return text;
}

Common::string formatHexDigits(const std::uint8_t* bytes, std::uint32_t size)
{
    const std::string digits = Common::bytesToHexString(bytes, static_cast<int>(size), std::string());
    return Common::string(std::string_view(digits));
}

} // namespace Diagnostics
