#include "mpconfig/ReadScriptLogin.h"

#include "mpconfig/CapturedConfigFile.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr char loginAccount[] = "adminname";
constexpr char percentReference[] = "&#37;";

std::string loginPassword()
{
    const char* value = Platform::host().getenv(loginPasswordVariable);
    return value != nullptr && value[0] != '\0' ? value : defaultLoginPassword;
}

std::string attributeText(const std::string& value)
{
    std::string text;
    for (const char character : escape_xml_text(value)) {
        if (character == '%')
            text += percentReference;
        else
            text += character;
    }
    return text;
}

} // namespace

std::string read_script_login()
{
    return std::string("<LOGIN USER_LOGIN=\"") + loginAccount + "\" PASSWORD=\"" + attributeText(loginPassword()) +
           "\">";
}

} // namespace Kelvat
