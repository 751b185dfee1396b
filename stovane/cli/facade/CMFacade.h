#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"

// The command layer's questions to the device tree: of what kind a device is, what it
// belongs to, how its drives are addressed and named, which choices an operation offers.
// The facade keeps nothing between calls and changes nothing in the tree; where there is no
// answer it says so by its result (a null device, an empty text, false, -1) and the caller
// decides what to print. Only checkOperationReturn and reportIncomplete report an error.
class CMFacade {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;
    using DeviceList = Common::list<DevicePtr>;
    using ParameterPairs = std::vector<std::pair<std::string, std::string>>;

    CMFacade() = default;
    CMFacade(const CMFacade&) = default;
    CMFacade& operator=(const CMFacade&) = default;
    virtual ~CMFacade() = default;

    // Classification and lookup (CMFacadeLookup.cpp).
    bool isDeviceType(DevicePtr device, const std::string& type) const;
    bool haveSameInterface(DevicePtr first, DevicePtr second) const;
    // The reason key the operation's filter left on the device; empty when it left none.
    std::string getUnavailableReason(DevicePtr device, const std::string& operation) const;
    // The storage system (enclosure) at or above the device, else the device itself.
    DevicePtr getStorageSystem(DevicePtr device) const;
    DevicePtr getStorageEnclosure(DevicePtr device) const;
    // The array controller the device belongs to; the root when none is above it, null for a
    // storage system without an array controller.
    DevicePtr getController(DevicePtr device) const;
    // The array a drive or logical drive belongs to, else the device itself.
    DevicePtr getArray(DevicePtr device) const;
    // The same array, by the name the handlers of the changing commands call it.
    DevicePtr getAssociatedArray(DevicePtr device) const { return getArray(device); }
    DeviceList getInitiators(DevicePtr device) const;
    // The first physical (with the flag: tape) drive at or below the device carries a box and
    // a bay.
    bool hasBoxBayAddressing(DevicePtr device, bool tapeDrives) const;
    // The same test; the handle becomes that first drive (empty when there is none).
    bool getPhysicalDrives(DevicePtr& device, bool tapeDrives) const;
    std::int32_t getLogicalDriveCount(DevicePtr device) const;
    bool areLogicalDrivesOK(DevicePtr device) const;
    std::int32_t getDataDriveCount(DevicePtr device) const;

    // Display texts and numbering (CMFacadeDisplay.cpp).
    std::string getEnclosureDescription(DevicePtr device, bool longForm) const;
    std::string getAttributeDisplayText(DevicePtr device, const std::string& name) const;
    std::string getLogicalDriveName(DevicePtr device, unsigned width) const;
    std::string padWithZeros(const std::string& text, unsigned width) const;
    static std::string toZeroBased(const std::string& number);
    static std::string toOneBased(const std::string& number);

    // Capabilities, option values and drive-list validation (CMFacadeCapabilities.cpp).
    Common::shared_ptr<Core::Capability> getOptionValue(Common::shared_ptr<Core::Capability> node,
                                                        const std::string& name, const std::string& value) const;
    bool findCapability(DevicePtr device, Common::shared_ptr<Core::DeviceOperation> operation, const std::string& name,
                        const std::string& value) const;
    bool findCapabilityByUniqueId(DevicePtr device, Common::shared_ptr<Core::DeviceOperation> operation,
                                  const std::string& uniqueId) const;
    bool isParityInitializationMethodValid(const std::string& method, const ParameterPairs& parameters) const;
    // The array the drives are the data drives of; the message is written only when they are
    // not exactly those drives.
    DevicePtr validateArrayDrives(const DeviceList& drives, std::string& message) const;

    // Child device lists (CMFacadeChildDevices.cpp).
    static DeviceList getChildDevices(DevicePtr device, const std::string& type);
    // Whether the first device may stay in front of the second (port, box, bay). It is no
    // strict weak order, so it serves only the exchange sort of getChildDevices.
    static bool isBeforeByLocation(DevicePtr first, const DevicePtr& second);

    // Physical drive lookup by address (CMFacadeDriveLookup.cpp).
    DevicePtr selectPhysicalDrives(DevicePtr start, const std::vector<std::string>& parts, bool unassignedOnly) const;
    bool hasPortAddressing(DevicePtr device) const;
    static std::string cutAtAsterisk(const std::string& text);

    // Operation result check and device names (CMFacadeResults.cpp).
    void checkOperationReturn(const Core::OperationReturn& result) const;
    // The lines of the reads a refused change names, each ending in a line feed, so that an empty
    // line follows them under the error; empty when it names none.
    static std::string unreadReadsDetail(const Core::OperationReturn& result);
    // The same for the lines of reads that gave nothing.
    static std::string unreadLinesDetail(const std::vector<std::string>& lines);
    // The same for the reads that leave the disks of the device's logical drives unknown: what a
    // change refused for a drive that may be in use rests on.
    static std::string unknownDiskDetail(const DevicePtr& device);
    // Reports that the command did not complete, naming under the error the reads its change
    // rests on that gave nothing.
    static void reportIncomplete(const std::vector<std::string>& unreadLines);
    std::string getEnclosureName(DevicePtr device) const;
    std::string getArrayName(DevicePtr device, unsigned width) const;

    // Drive lists and device names (CMFacadeDriveList.cpp). The message is written only when
    // the list names a drive that does not exist or one drive twice.
    DeviceList parseDriveList(DevicePtr device, std::string& message, const std::string& drives,
                              const std::string& interfaceFilter, bool& allUnassigned, bool& wildcardUnassigned) const;
    std::string getPhysicalDriveName(DevicePtr device, unsigned width) const;
    std::string getDeviceName(DevicePtr device, unsigned width) const;

    // Parameter value keywords and parameter names (CMFacadeParameters.cpp). The value that
    // an operation takes for a keyword of the attribute (the keyword itself when the attribute
    // has no such keyword); the keyword that stands for a value of the attribute (empty when
    // none does); the command-line name of an attribute (the attribute's own name when it has
    // none); the refusal of a value for the device, without "Error: " or full stop.
    std::string mapParameterValue(const std::string& name, const std::string& value) const;
    static std::string keywordOfValue(const std::string& name, const std::string& value);
    std::string getParameterName(const std::string& attributeName) const;
    std::string invalidOptionMessage(DevicePtr device, const std::string& attributeName,
                                     const std::string& value) const;

    // Option listings (CMFacadeOptionListings.cpp): the "Available options are:" answer for one
    // argument's capability node (a line end before it and after it), for the node that an
    // operation publishes on the device for the attribute, and the drives that a capability
    // names, one "   physicaldrive ..." line each.
    std::string getAvailableOptions(Common::shared_ptr<Core::Capability> node, const std::string& attributeName) const;
    // Builds the text only, printing nothing (the one lookup of an argument's listing, also
    // called printAvailableOptions).
    std::string printAvailableOptions(DevicePtr device, Common::shared_ptr<Core::DeviceOperation> operation,
                                      const std::string& attributeName) const;
    std::string formatDriveList(DevicePtr device, Common::shared_ptr<Core::Capability> capability) const;

    // The check of an operation's (attribute name, value) pairs against the choices that the
    // operation describes for the device (CMFacadeOperationOptions.cpp). Accepted values are
    // rewritten in place into what the operation takes (keywords into attribute values,
    // sizes in MB and their keywords into block counts, a cache ratio into its read
    // percentage); the value "default" may stay and is then never to be sent. Answers false
    // after printing the choices of a "?" value, or after reporting a refused value, a second
    // query or an operation that the device does not offer.
    bool processOperationOptions(DevicePtr device, const std::string& operationName, ParameterPairs& pairs) const;
    // Marks the device's present cache ratio in a cache-ratio listing.
    void markCurrentCacheRatio(std::string& listing, DevicePtr device) const;
};
