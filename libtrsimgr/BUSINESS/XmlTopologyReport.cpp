// The XML report of an object and its subtree (information code 10).
#include <algorithm>
#include <cstring>
#include <sstream>

#include "libtrsimgr/BUSINESS/AppendXmlContent.h"
#include "libtrsimgr/BUSINESS/ReveVadAPIInterface.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;

namespace {

const char* const declaration = "version='1.0' encoding='UTF-8'";
// The size value of the request is the length of the caller's text buffer plus this.
constexpr std::uint32_t sizeValueExtra = 4;

std::string reportOf(ReveVadAPIInterface* object, std::uint32_t type, XmlTextFormatter formatter)
{
    const XmlElement report("Report");
    AppendXmlContent append(formatter, report);
    ApiHandleTreeWalker()(object, type, &append);
    std::ostringstream out;
    XmlDoc(declaration, report).writeTo(out);
    return out.str();
}

} // namespace

std::uint32_t ReveVadAPIInterface::funcGetObjInfo(std::int32_t type, REVEVAD_XML_REPORT_INFO* request,
                                                  std::uint32_t* size)
{
    if (request->text == nullptr)
        return Result::bufferTooSmall;
    const std::string document = reportOf(this, static_cast<std::uint32_t>(type), request->formatter);
    const std::uint32_t room = *size - sizeValueExtra;
    *size = room;
    const std::size_t copied = std::min<std::size_t>(room - 1, std::strlen(document.c_str()));
    std::memcpy(request->text, document.data(), copied);
    request->text[copied] = '\0';
    if (room < document.size() + 1)
        return Result::bufferTooSmall;
    *size = static_cast<std::uint32_t>(document.size());
    return Result::success;
}
