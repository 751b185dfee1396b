#pragma once

#include <deque>

#include "libtrsimgr/BUSINESS/ApiHandleTreeWalker.h"
#include "libtrsimgr/BUSINESS/TopologyConfiguration.h"
#include "libtrsimgr/BUSINESS/XmlWriter.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadEventRecords.h"

// The operation of the XML report's tree walk: one element per object, named after the
// object's type and nested as the objects are. The element text is the caller's formatter's
// text for objects of the asked type, else the default text: the handle as 16 hexadecimal
// digits and the third word of the object's information.
class AppendXmlContent : public ApiHandlerOperation {
public:
    // `report` receives the first object's element.
    AppendXmlContent(ReveVad::XmlTextFormatter formatter, const XmlElement& report);

    void operator()(ReveVadAPIInterface* node, bool matches) override;
    void pop() override;

    // The element name of an object type: its name with blanks made underscores, or
    // "Type_0x<hex>" for a type without a name, so that every name is a valid XML name.
    static std::string elementName(const TopologyConfiguration& topology, std::uint32_t type);

private:
    ReveVad::XmlTextFormatter m_formatter;
    std::deque<XmlElement> m_stack;
    TopologyConfiguration m_topology;
};
