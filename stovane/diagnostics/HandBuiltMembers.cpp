#include "diagnostics/HandBuiltMembers.h"

#include "diagnostics/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"

namespace Operations {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

AttributeMap namedMember(const char* name, const char* typeName)
{
    AttributeMap map;
    map[Names::ATTR_NAME_NAME] = constantText(name);
    map[Names::ATTR_NAME_TYPE] = constantText(typeName);
    return map;
}

Common::string byteArrayText(const Common::string& bytes)
{
    const std::uint32_t size = bytes.size();
    return formatByteArray(reinterpret_cast<const std::uint8_t*>(bytes.c_str()), &size);
}

DumpRecord appendUnplacedMember(const DumpRecord& parent, const char* name, const char* typeName, unsigned char size,
                                const Common::string& value)
{
    AttributeMap map = namedMember(name, typeName);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return appendRecord(parent, Names::ATTR_NAME_MEMBER, map);
}

DumpRecord appendInstanceRecord(const DumpRecord& memberStructure, unsigned int offset)
{
    AttributeMap map;
    map[Names::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    return appendRecord(memberStructure, Names::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, map);
}

} // namespace Operations
