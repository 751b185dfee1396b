#include "common/ApplicationName.h"

namespace Common {

Common::string getApplicationName()
{
    return "application.exe";
}

} // namespace Common
