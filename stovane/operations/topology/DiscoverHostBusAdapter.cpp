#include "operations/topology/DiscoverHostBusAdapter.h"

#include <algorithm>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/topology/ArrayControllerIterator.h"
#include "operations/topology/BusParameters.h"
#include "operations/topology/CommandRecord.h"
#include "operations/topology/DriveLimits.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/HostDeviceLocation.h"
#include "operations/topology/InformationManagerWalk.h"
#include "schema/HostBusAdapter.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/iterators/HostBusAdapterIterator.h"
#include "transport/iterators/HostControllerIterator.h"

namespace Operations {

namespace {

namespace Adapter = Interface::StorageMod::HostBusAdapter;
namespace Controller = Interface::StorageMod::ArrayController;
using HostRecord = ReveVad::REVEVAD_HOST_DEVICE_INFO;
using AddressList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;

const char* const BUS_TYPE_NAMES[] = {Adapter::ATTR_VALUE_BUS_TYPE_ISA, Adapter::ATTR_VALUE_BUS_TYPE_EISA,
                                      Adapter::ATTR_VALUE_BUS_TYPE_PCI};

constexpr std::size_t INTERNAL_PORT_COUNT_OFFSET = 492;
constexpr std::size_t EXTERNAL_PORT_COUNT_OFFSET = 493;
constexpr std::size_t INTERNAL_PORT_TABLE_OFFSET = 708;
constexpr std::size_t EXTERNAL_PORT_TABLE_OFFSET = 964;
constexpr std::size_t PORT_ENTRY_SIZE = 32;
constexpr std::size_t SAS_ADDRESS_WIDTH = 8;
// Each port table holds this many entries.
constexpr unsigned PORT_TABLE_ENTRIES = 8;
constexpr const char* NO_SAS_ADDRESS = "0000000000000000";
constexpr std::uint8_t HOST_ADDRESS_BYTE = 0;

Common::string busTypeText(std::uint32_t code)
{
    return code < std::size(BUS_TYPE_NAMES) ? Common::string(BUS_TYPE_NAMES[code]) : Common::string();
}

Common::string recordText(const char* field, std::size_t width)
{
    return ReplyView(reinterpret_cast<const std::uint8_t*>(field), width).text(0, width);
}

void publishCommonBlock(Schema::HostBusAdapter& adapter, const HostRecord& record)
{
    publishText(adapter, Adapter::ATTR_NAME_BUS_TYPE, busTypeText(record.busType));
    HostDeviceLocation::publishPciAddress(adapter, record);
    HostDeviceLocation::publishSlotLocation(adapter, record);
    const std::uint32_t boardId = HostDeviceLocation::boardId(record, false);
    HostDeviceLocation::publishSubsystemId(adapter, boardId);
    publishText(adapter, Adapter::ATTR_NAME_SUBSYSTEM_ID_HEX, dwordToHexString(boardId));
    publishText(adapter, Adapter::ATTR_NAME_STATUS, Common::string(Adapter::ATTR_VALUE_STATUS_OK));
}

void appendPortAddresses(AddressList& addresses, const ReplyView& reply, std::size_t tableOffset, unsigned count)
{
    for (unsigned i = 0; i < std::min(count, PORT_TABLE_ENTRIES); ++i) {
        const Common::string address = hexBytes(reply.bytes(tableOffset + i * PORT_ENTRY_SIZE, SAS_ADDRESS_WIDTH));
        if (address != NO_SAS_ADDRESS) {
            addresses.push_back(Core::AttributeValue(address));
        }
    }
}

void publishSasAddresses(Schema::HostBusAdapter& adapter, ConcreteTOLKDevice& controller)
{
    SenseControllerCommand<SenseSubsystemInformationTrait> information;
    if (information.execute(&controller)) {
        const ReplyView reply = replyOf(information);
        AddressList addresses;
        appendPortAddresses(addresses, reply, INTERNAL_PORT_TABLE_OFFSET, reply.byte(INTERNAL_PORT_COUNT_OFFSET));
        appendPortAddresses(addresses, reply, EXTERNAL_PORT_TABLE_OFFSET, reply.byte(EXTERNAL_PORT_COUNT_OFFSET));
        publishValue(adapter, Adapter::ATTR_NAME_SAS_ADDRESS, Core::AttributeValue(addresses));
    }
    if (!adapter.HasAttribute(Adapter::ATTR_NAME_SAS_ADDRESS)) {
        publishText(adapter, Adapter::ATTR_NAME_STATUS, Common::string(Adapter::ATTR_VALUE_STATUS_WARNING_NO_SAS_ADDRESS));
    }
}

void publishAccessId(Schema::HostBusAdapter& adapter, const std::string& accessId)
{
    publishText(adapter, Adapter::ATTR_NAME_ACCESS_ID, Common::string(accessId.c_str()));
    if (!adapter.HasAttribute(Adapter::ATTR_NAME_ACCESS_ID)) {
        publishText(adapter, Adapter::ATTR_NAME_STATUS, Common::string(Adapter::ATTR_VALUE_STATUS_WARNING_NO_ACCESS_ID));
    }
}

void discoverFibreAdapters(Schema::ModRoot& root)
{
    HostBusAdapterIterator adapters;
    for (const IMHandle& handle : adapters) {
        const ReveVad::REVEVAD_FIBRE_DEVICE_INFO& fibre = adapters.getFibreDeviceInfo(handle);
        auto* adapter = new Schema::HostBusAdapter(handle);
        const Common::shared_ptr<Core::Device> owned(adapter);
        publishText(*adapter, Adapter::ATTR_NAME_WWN_NODE, hexBytes(fibre.nodeWwn, sizeof fibre.nodeWwn));
        publishText(*adapter, Adapter::ATTR_NAME_WWN_PORT, hexBytes(fibre.portWwn, sizeof fibre.portWwn));
        publishCommonBlock(*adapter, adapters.getHostDeviceInfo(handle));
        root.PublishDevice(owned);
    }
}

void discoverSasAdapters(Schema::ModRoot& root)
{
    HostControllerIterator adapters;
    for (const IMHandle& handle : adapters) {
        const HostRecord& record = adapters.getHostDeviceInfo(handle);
        auto* adapter = new Schema::HostBusAdapter(handle);
        const Common::shared_ptr<Core::Device> owned(adapter);
        publishCommonBlock(*adapter, record);
        publishText(*adapter, Controller::ATTR_NAME_FIRMWARE_VERSION,
                    recordText(record.firmwareVersion, sizeof record.firmwareVersion));
        publishText(*adapter, Controller::ATTR_NAME_OPTION_ROM_VERSION,
                    recordText(record.optionRomVersion, sizeof record.optionRomVersion));
        publishText(*adapter, Interface::StorageMod::StorageEnclosure::ATTR_NAME_SERIAL_NUMBER,
                    recordText(record.serialNumber, sizeof record.serialNumber));
        root.PublishDevice(owned);
    }
}

void discoverControllerPorts(Schema::ModRoot& root)
{
    ArrayControllerIterator controllers;
    for (const IMHandle& handle : controllers) {
        auto* adapter = new Schema::HostBusAdapter(handle);
        const Common::shared_ptr<Core::Device> owned(adapter);
        ConcreteTOLKDevice controller(handle, HOST_ADDRESS_BYTE, DEFAULT_DRIVE_LIMITS.logical, DEFAULT_DRIVE_LIMITS.physical);
        SenseControllerCommand<IdentifyControllerTrait> identify;
        identify.execute(&controller);
        publishCommonBlock(*adapter, controllers.getHostDeviceInfo(handle));
        if (isSASIdentify(replyOf(identify))) {
            publishSasAddresses(*adapter, controller);
        } else {
            publishAccessId(*adapter, controllers.getName(handle));
        }
        root.PublishDevice(owned);
    }
}

}  // namespace

Core::OperationReturn DiscoverHostBusAdapter::visit(Schema::ModRoot& root)
{
    publishInformationManagerVersion(root);
    discoverFibreAdapters(root);
    discoverSasAdapters(root);
    discoverControllerPorts(root);
    return Core::OperationReturn();
}

}  // namespace Operations
