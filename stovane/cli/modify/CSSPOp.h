#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CMFacade.h"
#include "cli/show/CPerformOp.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

// The selective storage presentation (SSP) settings of a storage system: the switch, the
// access lists of its logical drives and the connection names and host modes of its host
// adapters (the initiators below it). Applied to target devices, it changes the access lists
// of each logical drive from the mask (withdraw) and unmask (grant) texts; its other members
// are called directly. Every outcome is printed or reported through CError.
class CSSPOp : public CPerformOp {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;

    // CSSPOp.cpp
    CSSPOp(const std::string& mask, const std::string& unmask, std::ostream* stream);
    CSSPOp(const CSSPOp& other) = default;
    CSSPOp& operator=(const CSSPOp& other) = default;
    ~CSSPOp() override = default;

    // Switches SSP of the device (a storage system) on or off; nothing when it already is.
    void setSSPState(DevicePtr device, bool enable);
    // False when a member of the list that is "all" or "none" is also the connection name of
    // an initiator below the device (then it names adapters, not every or no adapter); unless
    // quiet, each such member is warned about.
    bool checkMaskKeywords(const std::string& list, DevicePtr device, bool quiet);

    // CSSPOpAccess.cpp: withdraws the mask list's adapters from the logical drive's access
    // list and grants the unmask list's ones, in one operation; a list naming an unknown
    // adapter sends nothing. Answers false.
    bool perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>& operation) override;

    // CSSPOpHosts.cpp: the connection name of one adapter (an empty name removes it), and the
    // host mode of the adapters named by ids or connection names.
    void setConnectionName(DevicePtr controller, const std::string& adapterId, const std::string& name);
    void setHostMode(DevicePtr controller, const std::string& specifiers, const std::string& mode);

private:
    // CSSPOp.cpp
    bool isSSPEnabled(DevicePtr device) const;
    // The adapter ids (ATTR_NAME_INITIATOR_ID) of the initiators below the device.
    std::vector<std::string> adapterIds(DevicePtr scope) const;
    // The stored form of the id among those below the scope, trailing blanks ignored on
    // both sides; empty when none matches.
    std::string findAdapterId(DevicePtr scope, const std::string& id) const;
    // The initiator below the scope with that stored id.
    DevicePtr findInitiator(DevicePtr scope, const std::string& id) const;
    // The adapter ids of the initiators below the scope that carry the connection name.
    std::vector<std::string> adaptersNamed(DevicePtr scope, const std::string& name) const;
    void printWarning(const std::string& text) const;

    // CSSPOpAccess.cpp: the adapter ids a mask or unmask text names (the other text decides
    // what "none" means); false, with the unknown member reported, when it names an adapter
    // the storage system does not know.
    bool accessList(std::string text, const std::string& otherText, DevicePtr storageSystem,
                    std::vector<std::string>& adapters);

    std::string m_mask;
    std::string m_unmask;
    CMFacade m_facade;
};
