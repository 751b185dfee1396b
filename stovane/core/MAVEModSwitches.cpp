#include "core/MAVEModSwitches.h"

#include "common/PrintfText.h"

namespace Interface::MAVEMod {

namespace {

constexpr unsigned char MAJOR_VERSION = 6;
constexpr unsigned char MINOR_VERSION = 2;
constexpr unsigned char BUILD_NUMBER = 25;
constexpr unsigned char REVISION_NUMBER = 0;

}  // namespace

bool m_enableDebugXMLFile = false;
bool m_enableProfiling = false;

bool IsDebugXMLFileEnabled()
{
    return m_enableDebugXMLFile;
}

bool IsProfilingEnabled()
{
    return m_enableProfiling;
}

unsigned char GetMajorVersion()
{
    return MAJOR_VERSION;
}

unsigned char GetMinorVersion()
{
    return MINOR_VERSION;
}

unsigned char GetBuildNumber()
{
    return BUILD_NUMBER;
}

unsigned char GetRevisionNumber()
{
    return REVISION_NUMBER;
}

Common::string GetVersionText()
{
    return Common::printfText("%u.%u.%u.%u", unsigned{GetMajorVersion()}, unsigned{GetMinorVersion()},
                              unsigned{GetBuildNumber()}, unsigned{GetRevisionNumber()});
}

}  // namespace Interface::MAVEMod
