#include "cli/show/CShowOp.h"

namespace {

constexpr const char INDENT_UNIT[] = "   ";

} // namespace

void CShowOp::printAttributeLine(DevicePtr device, const std::string& name, const std::string& label,
                                 const std::string& suffix, unsigned level, unsigned width) const
{
    std::string prefix;
    for (unsigned unit = 0; unit < level; ++unit) {
        prefix += INDENT_UNIT;
    }
    prefix += label;
    m_printer.printMultiLine(m_facade.getAttributeDisplayText(device, name), prefix, suffix, static_cast<int>(width),
                             defaultHelper);
}

// The configuration tree prints no headings and so remembers none.
std::string CShowOp::headerIfChanged(const std::string& heading)
{
    if (heading.empty() || heading == m_sLastHeader || m_bConfigTree) {
        return std::string();
    }
    m_sLastHeader = heading;
    return heading + "\n";
}
