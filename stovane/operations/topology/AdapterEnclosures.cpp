#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/InquiryCommands.h"
#include "common/PrintfText.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/topology/DiscoverStorageEnclosure.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/ReplyView.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "transport/iterators/CSMIDeviceIterator.h"

namespace Operations {

namespace {

namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace SEPNames = Interface::StorageMod::SEP;

constexpr std::uint8_t ENCLOSURE_SERVICES_DEVICE = 0x0D;
constexpr std::uint8_t EDGE_EXPANDER = 0x20;
constexpr const char* NO_SAS_ADDRESS = "0000000000000000";
constexpr std::size_t PORT_KEY_WIDTH = 2;

constexpr std::uint32_t INQUIRY_LENGTH = 96;
constexpr std::size_t PRODUCT_OFFSET = 16;
constexpr std::size_t PRODUCT_WIDTH = 16;
constexpr std::size_t REVISION_OFFSET = 32;
constexpr std::size_t REVISION_WIDTH = 4;
constexpr std::size_t SERIAL_PAGE_SIZE = 255;
constexpr std::size_t SERIAL_LENGTH_OFFSET = 3;
constexpr std::size_t SERIAL_OFFSET = 4;
constexpr std::uint32_t SERIAL_PAGE_TIMEOUT_SECONDS = 15;

// Expander key -> the enclosure services devices below it, and -> the expanders below it.
using GroupMap = std::map<std::string, std::vector<IMHandle>>;
using ChildMap = std::map<std::string, std::vector<std::string>>;

struct AdapterTree {
    Schema::HostBusAdapter& adapter;
    CSMIDeviceIterator& devices;
    GroupMap groups;
    ChildMap children;
    std::set<std::string> walked;
};

std::string keyOf(std::uint8_t port, const std::string& address)
{
    return std::string(formatHexByte(port).view()) + address;
}

bool isRootKey(const std::string& key)
{
    return key.compare(PORT_KEY_WIDTH, std::string::npos, NO_SAS_ADDRESS) == 0;
}

Schema::PassThru::Address sepAddress(const CSMIDeviceIterator& devices, IMHandle handle)
{
    std::uint8_t sasAddress[8] = {};
    devices.getWWIDBytes(handle, sasAddress);
    Schema::PassThru::Address address{handle, 0, 0};
    std::memcpy(&address[1], sasAddress, sizeof sasAddress);
    return address;
}

Common::string serialOf(ConcretePassThruDevice& sep)
{
    std::uint8_t page[SERIAL_PAGE_SIZE] = {};
    VPDPage80 serial(page);
    serial.setBypassCacheLookup(true);
    serial.setTimeout(SERIAL_PAGE_TIMEOUT_SECONDS);
    if (!serial.execute(&sep)) {
        return Common::string();
    }
    const ReplyView reply(page, sizeof page);
    return reply.rawText(SERIAL_OFFSET, reply.byte(SERIAL_LENGTH_OFFSET)).trimRight().trimLeft();
}

void buildEnclosure(AdapterTree& tree, IMHandle handle, std::uint32_t box)
{
    auto* sep = new Schema::SEP(sepAddress(tree.devices, handle));
    const Common::shared_ptr<Core::Device> ownedSep(sep);
    std::uint8_t inquiry[INQUIRY_LENGTH] = {};
    SCSIIdentify identify(inquiry, INQUIRY_LENGTH);
    identify.setBypassCacheLookup(true);
    if (!identify.execute(&static_cast<ConcretePassThruDevice&>(*sep))) {
        return;
    }
    const ReplyView reply(inquiry, sizeof inquiry);
    const Common::string address(tree.devices.getWWID(handle).c_str());
    const Common::string revision = reply.rawText(REVISION_OFFSET, REVISION_WIDTH).trimRight();
    const Common::string product = reply.rawText(PRODUCT_OFFSET, PRODUCT_WIDTH);
    publishDecimal(*sep, Enclosure::ATTR_NAME_BOX, box);
    publishDecimal(*sep, Enclosure::ATTR_NAME_PORT, tree.devices.getPortIdentifier(handle));
    publishText(*sep, SEPNames::ATTR_NAME_WWID, address);
    publishText(*sep, SEPNames::ATTR_NAME_FIRMWARE_REVISION, revision);
    publishText(*sep, SEPNames::ATTR_NAME_PRODUCT_ID, product);
    const std::uint8_t target = 0;
    auto* enclosure = new Schema::StorageEnclosure(static_cast<std::uint8_t>(box),
                                                   serialOf(static_cast<ConcretePassThruDevice&>(*sep)), address,
                                                   &target);
    const Common::shared_ptr<Core::Device> owned(enclosure);
    enclosure->setEnclosureProcessor(ownedSep);
    publishText(*enclosure, SEPNames::ATTR_NAME_FIRMWARE_REVISION, revision);
    publishText(*enclosure, SEPNames::ATTR_NAME_PRODUCT_ID, product);
    tree.adapter.PublishDevice(owned);
}

// The enclosures of one expander, then those of the expanders below it; an expander met a
// second time (a parent link that leads back) is not walked again.
void discoverExpanderEnclosures(AdapterTree& tree, const std::string& key, std::uint32_t box)
{
    if (!tree.walked.insert(key).second) {
        return;
    }
    const std::vector<IMHandle> group = tree.groups[key];
    for (IMHandle handle : group) {
        if (tree.devices.getDeviceType(handle) == ENCLOSURE_SERVICES_DEVICE) {
            buildEnclosure(tree, handle, box);
        }
    }
    const std::vector<std::string> children = tree.children[key];
    for (const std::string& child : children) {
        discoverExpanderEnclosures(tree, child, box + 1);
    }
}

}  // namespace

Core::OperationReturn DiscoverStorageEnclosure::discoverAdapterEnclosures(Schema::HostBusAdapter& adapter)
{
    CSMIDeviceIterator devices(static_cast<ConcreteSCSIDevice&>(adapter).getHandle());
    AdapterTree tree{adapter, devices, {}, {}, {}};
    for (const IMHandle& handle : devices) {
        const std::string parentKey = keyOf(devices.getExpanderPortIdentifier(handle), devices.getExpanderWWID(handle));
        const std::uint8_t type = devices.getDeviceType(handle);
        if (type == ENCLOSURE_SERVICES_DEVICE && devices.getExpanderWWID(handle) != NO_SAS_ADDRESS) {
            tree.groups[parentKey].push_back(handle);
        } else if (type == EDGE_EXPANDER) {
            tree.children[parentKey].push_back(keyOf(devices.getPortIdentifier(handle), devices.getWWID(handle)));
        }
    }
    const ChildMap attached = tree.children;
    for (const auto& [parentKey, expanders] : attached) {
        if (!isRootKey(parentKey)) {
            continue;
        }
        for (const std::string& expander : expanders) {
            discoverExpanderEnclosures(tree, expander, 1);
        }
    }
    return Core::OperationReturn();
}

}  // namespace Operations
