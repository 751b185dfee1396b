#include "diagnostics/HandBuiltMembers.h"

#include "commands/TypeProxy.h"
#include "interface/DiagnosticRecordNames.h"
#include "transport/iterators/HexText.h"

namespace Operations {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

constexpr const char ARRAY_MEMBER_NAME[] = "array";

template <class Size>
void appendMember(const DumpRecord& instance, const char* type, const char* name, Size size,
                  const Common::string& value)
{
    AttributeMap map;
    map[Names::ATTR_NAME_TYPE] = constantText(type);
    map[Names::ATTR_NAME_NAME] = constantText(name);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    appendRecord(instance, Names::ATTR_NAME_MEMBER, map);
}

} // namespace

DumpRecord appendArrayRecord(const DumpRecord& structure, const char* elementType)
{
    AttributeMap map;
    map[Names::ATTR_NAME_TYPE] = constantText(elementType);
    map[Names::ATTR_NAME_NAME] = constantText(ARRAY_MEMBER_NAME);
    return appendRecord(structure, Names::ATTR_NAME_MEMBER_STRUCTURE, map);
}

DumpRecord appendInstanceRecord(const DumpRecord& array, unsigned int offset)
{
    AttributeMap map;
    map[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    return appendRecord(array, Names::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, map);
}

void appendValueMember(const DumpRecord& instance, const char* type, const char* name, unsigned char size,
                       const Common::string& value)
{
    appendMember(instance, type, name, size, value);
}

void appendValueMember(const DumpRecord& instance, const char* type, const char* name, unsigned int size,
                       const Common::string& value)
{
    appendMember(instance, type, name, size, value);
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
    const std::string digits = HexText::bytesToHexString(bytes, static_cast<int>(size), std::string());
    return Common::string(std::string_view(digits));
}

} // namespace Operations
