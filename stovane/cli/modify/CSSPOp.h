#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/output/CLIPrinter.h"
#include "cli/show/CPerformOp.h"
#include "common/CompoundAttributeValue.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

// The selective storage presentation (SSP) settings of a storage system: the switch, the
// access lists of its logical drives and the connection names and host modes of its host
// adapters (the initiators below it). Applied to target devices, it changes the access list
// of each logical drive from the mask (withdraw) and unmask (grant) texts; its other members
// are called directly. What it prints goes through its own printer; failures are reported
// through CError.
class CSSPOp : public CPerformOp {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;

    // CSSPOp.cpp: the switch.
    CSSPOp(const std::string& mask, const std::string& unmask, std::ostream* stream);
    CSSPOp(const CSSPOp& other) = default;
    CSSPOp& operator=(const CSSPOp& other) = default;
    ~CSSPOp() override = default;

    // Whether SSP is on for the storage system the device stands for (the device itself when
    // it carries the SSP state); a storage system that cannot switch it counts as off.
    bool isSSPEnabled(DevicePtr device) const;
    // Switches SSP of the device (a storage system) on or off; nothing when it already is.
    void setSSPState(DevicePtr device, bool enable);

    // CSSPOpAdapters.cpp: the adapters a storage system knows. The connection names are those
    // of the initiators below the device itself; the adapter ids and the lookup search below
    // the device's parent (a controller's storage system). Lists hold each text once, in the
    // order found.
    Common::CompoundAttributeValue getConnectionNames(DevicePtr device) const;
    Common::CompoundAttributeValue getAdapterIds(DevicePtr device) const;
    // The ids of the initiators whose connection name is exactly the name (the empty name:
    // those without one).
    Common::CompoundAttributeValue getAdapterIdsForConnectionName(DevicePtr device, const std::string& name) const;
    // The stored form of the id, trailing blanks ignored on both sides; empty when none
    // matches.
    std::string findAdapterId(DevicePtr device, const std::string& text) const;

    // CSSPOpAccess.cpp: the access lists of logical drives. Applied to one target: checks it
    // and changes its access list; answers false, leaving the operation handle empty.
    bool perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>& operation) override;
    // True when an access-list change may go ahead on the device; otherwise reported why.
    bool checkLogicalDriveTarget(DevicePtr device);
    // Withdraws the mask list's adapters and grants the unmask list's in one operation; a
    // list naming an unknown adapter changes nothing. Always true.
    bool updateAccessList(DevicePtr logicalDrive);
    // The adapter ids the mask value (or the unmask value) names, with the keywords "all" and
    // "none" and connection names resolved; false, with the list empty and the unknown item
    // reported, when an item names no adapter.
    bool resolveAdapterIdList(DevicePtr storageSystem, bool mask, Common::CompoundAttributeValue& adapterIds);
    // True when no item of the value that is "all" or "none" is also a connection name of an
    // initiator below the device; unless quiet, each such item is warned about.
    bool checkKeywordConflicts(const std::string& value, DevicePtr device, bool quiet) const;
    // Replaces every connection name of the list by the adapter ids that carry it, each name
    // expanded at most once.
    void expandConnectionNames(DevicePtr storageSystem, Common::CompoundAttributeValue& items) const;

    // CSSPOpHosts.cpp: the connection name of one adapter (an empty name removes it), and the
    // host mode of the adapters the specifier names by ids or connection names.
    void setConnectionName(DevicePtr controller, const std::string& adapterId, const std::string& name);
    bool hasNonDefaultHostMode(DevicePtr controller, const std::string& adapterId) const;
    void setHostMode(DevicePtr target, const std::string& specifier, const std::string& hostMode);
    void applyHostMode(DevicePtr target, const std::string& adapterId, const std::string& hostMode);

private:
    // The initiator below the device with exactly that adapter id.
    DevicePtr findInitiator(const DevicePtr& device, const std::string& adapterId) const;
    void printWarning(const std::string& text) const;

    CLIPrinter m_sspPrinter;
    std::string m_mask;
    std::string m_unmask;
    CMFacade m_facade;
};

// The text without its trailing blanks (only the blank character itself).
std::string trimTrailingBlanks(const std::string& text);
// The pieces between the delimiters, empty ones kept: the empty text is one empty piece.
std::vector<std::string> splitString(const std::string& text, const std::string& delimiter);

// The members joined by the separator; the empty range gives the empty text.
template <class Iterator>
std::string joinStringList(Iterator first, Iterator last, const std::string& separator)
{
    std::string text;
    for (; first != last; ++first) {
        text += std::string(first->c_str()) + separator;
    }
    return text.empty() ? text : text.substr(0, text.size() - separator.size());
}
