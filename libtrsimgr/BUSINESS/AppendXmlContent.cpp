/*
 * Builds the XML report while a tree walk runs. Each visit adds an element to the one on top of
 * the stack and makes it the new top, and pop removes it when the walk leaves the subtree. The
 * report given at construction stays at the bottom, so visits and pops must balance.
 */
#include "libtrsimgr/BUSINESS/AppendXmlContent.h"

#include <algorithm>
#include <cstdio>

#include "libtrsimgr/BUSINESS/ReveVadAPIInterface.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

using namespace ReveVad;

namespace {

// The formatter writes at most 1023 characters and a NUL into a zeroed buffer of this size.
constexpr std::size_t formatterBufferSize = 1024;

std::string formattedText(XmlTextFormatter formatter, void* handle)
{
    char text[formatterBufferSize] = {};
    formatter(handle, text);
    text[formatterBufferSize - 1] = '\0';
    return text;
}

std::string defaultText(const void* handle, std::uint32_t capabilities)
{
    char text[48] = {};
    // The longest text is 29 characters (18 for the handle, a blank, 10 for the capabilities), so
    // it fits; capabilities 5 gives 0x05.
    std::snprintf(text, sizeof text, "0x%016llX 0x%02X",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)), capabilities);
    return text;
}

} // namespace

AppendXmlContent::AppendXmlContent(XmlTextFormatter formatter, const XmlElement& report) : m_formatter(formatter)
{
    m_stack.push_back(report);
}

std::string AppendXmlContent::elementName(const TopologyConfiguration& topology, std::uint32_t type)
{
    std::string name = topology.getTypeStrName(type);
    // A nameless type 0x1F becomes Type_0x1F; the longest fallback is 15 characters and a NUL.
    if (name.empty()) {
        char fallback[24] = {};
        std::snprintf(fallback, sizeof fallback, "Type_0x%X", type);
        return fallback;
    }
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

void AppendXmlContent::operator()(ReveVadAPIInterface* node, bool matches)
{
    REVEVAD_OBJECT_INFO info{};
    std::uint32_t size = sizeof info;
    node->ReveVadGetObjectInfo(static_cast<std::int32_t>(InfoCode::objectInfo), 0, &info, &size);
    const std::string text = m_formatter != nullptr && matches ? formattedText(m_formatter, node->handle())
                                                               : defaultText(node->handle(), info.capabilities);
    XmlElement element(elementName(m_topology, info.objectType), text);
    // The parent's child and the stack entry must stand for the same element, or children added
    // later would be missing from the report.
    m_stack.back().AddChild(element);
    m_stack.push_back(element);
}

void AppendXmlContent::pop()
{
    m_stack.pop_back();
}
