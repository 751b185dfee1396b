#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/DRAVODRIVER/DefaultLinuxDravoDriver.h"
#include "libtrsimgr/PELSKDRIVER/DefaultLinuxPelskDriver.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxNonVantis.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkScsiSGDriver.h"
#include "libtrsimgr/VTDRIVERS/EsxVorkDrivers.h"

// The driver discoverers of the library: one RequestingDevice per driver that can look for
// controllers and bus adapters on this machine, made when the root is built.
//
// The drivers are listed by group below, in their order of trial. A driver class T joins its
// group's list and is then made by addDiscoverer<T>: it is constructed with its success flag
// (`T(bool& ok)`), its node chained to the operating-system node, and listed when it reports
// success. For example:
//     using ArrayControllerDrivers = DriverList<DefaultLinuxVorkDriver, DefaultLinuxVorkScsiSGDriver>;
namespace LibraryStartup {

template <class... Drivers>
struct DriverList {};

// The array-controller drivers; always tried.
using ArrayControllerDrivers = DriverList<DefaultLinuxVorkDriver, DefaultLinuxVorkScsiSGDriver,
                                          DefaultLinuxVorkScsiSDDriver, DefaultOrmelEsxDriver>;
// The driver of non-array SAS/SATA host adapters; left out when REVEVAD_BYPASS_NONVT is on.
using NonArrayAdapterDrivers = DriverList<DefaultLinuxNonVantis>;
// The SAS host bus adapter driver; always tried.
using SasAdapterDrivers = DriverList<Driver::LsiLinuxDravoDriver>;
// The Fibre Channel host bus adapter drivers (Emulex, then QLogic); left out when
// REVEVAD_BYPASS_FIBRE is on.
using FibreChannelDrivers = DriverList<Driver::EmulexPelskDriver, Driver::QlogicPelskDriver>;

// Writes the attempt of one driver to the log.
void logDiscovererAttempt(const std::string& identifier, bool succeeded);

// Makes driver T and its discoverer, logs the attempt and appends the discoverer when the
// driver reported success; returns that flag. A driver that fails is deleted with its chain.
template <class T>
bool addDiscoverer(std::list<ManageableDevice*>& discoverers)
{
    bool ok = false;
    RequestChainNode::Sp chain(new T(ok));
    ManageableDevice* device = new RequestingDevice<T, ReveVad::ObjectType::none>(chain);
    chain.release();
    logDiscovererAttempt(device->identifier(), ok);
    if (!ok) {
        delete device;
        return false;
    }
    discoverers.push_back(device);
    return true;
}

template <class... Drivers>
void addDiscoverers(DriverList<Drivers...>, std::list<ManageableDevice*>& discoverers)
{
    (addDiscoverer<Drivers>(discoverers), ...);
}

// Whether the environment variable exists and the first character of its value equals the
// first character of `value`.
bool isEVFound(const char* name, const char* value);

// Replaces the driver discoverers with those the factory appends (null restores them);
// returns the factory it replaces. For tests that stand in drivers of their own.
using DiscovererFactory = void (*)(std::list<ManageableDevice*>& discoverers);
DiscovererFactory setDiscovererFactory(DiscovererFactory factory);

} // namespace LibraryStartup

// Appends the driver discoverers that could be made to the list, in their order of trial;
// always 0.
std::uint32_t CreateDiscoverers(std::list<ManageableDevice*>* discoverers);
