#pragma once

#include <string>

namespace Kelvat {

// The setting that holds the login password of the scripts kelvat sends itself to read the
// board's settings; unset or empty, the built-in default stands.
inline constexpr char loginPasswordVariable[] = "KELVAT_LOGIN_PASSWORD";
inline constexpr char defaultLoginPassword[] = "quindaro";

// The login element that opens those read scripts: the fixed account name and the setting's
// password, its reserved characters and '%' (which would begin a script variable) written as
// character references, so that no value can end the attribute or be substituted.
std::string read_script_login();

} // namespace Kelvat
