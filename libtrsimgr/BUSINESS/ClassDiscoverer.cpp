/*
 * Fans one discovery request out to the driver discoverers of a device class, which are all handed
 * the same result list. Adding a discoverer hands over its ownership, so it must not be deleted
 * elsewhere.
 */
#include "libtrsimgr/BUSINESS/ClassDiscoverer.h"

#include <cstdio>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

ClassDiscoverer::ClassDiscoverer(std::uint32_t classType) : m_classType(classType) {}

ClassDiscoverer::~ClassDiscoverer()
{
    for (ManageableDevice* discoverer : m_discoverers)
        delete discoverer;
    m_discoverers.clear();
}

std::uint32_t ClassDiscoverer::objectType() const
{
    return ReveVad::ObjectType::none;
}

std::uint32_t ClassDiscoverer::classType() const
{
    return m_classType;
}

std::string ClassDiscoverer::identifier() const
{
    char text[24] = {};
    // Class type 0x2A gives "class 0x2a"; even eight digits need only 17 of the 24 bytes.
    std::snprintf(text, sizeof text, "class 0x%x", m_classType);
    return text;
}

std::uint32_t ClassDiscoverer::funcDiscover(std::uint32_t type, DeviceList& found)
{
    for (ManageableDevice* discoverer : m_discoverers)
        discoverer->funcDiscover(type, found);
    return ReveVad::Result::success;
}

void ClassDiscoverer::AddDiscoverer(ManageableDevice* discoverer)
{
    m_discoverers.push_back(discoverer);
}
