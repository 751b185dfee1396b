#pragma once

#include <ostream>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/show/CPerformOp.h"

// The object of "show status": a short health summary of each target device, printed by
// the device's type (an array controller's block, one line for an array, a logical drive,
// a physical drive or a storage enclosure). It runs no device operation.
class CStatusOp : public CPerformOp {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;

    // Starts a new command: no spare and no unread cache status has been printed yet.
    explicit CStatusOp(std::ostream* stream);
    CStatusOp(const CStatusOp& other) = default;
    CStatusOp& operator=(const CStatusOp& other) = default;
    ~CStatusOp() override = default;

    // Prints the device's status, or reports that it has none; always false.
    bool perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>& operation) override;

private:
    void showControllerStatus(const DevicePtr& controller) const;
    void showArrayStatus(const DevicePtr& array) const;
    void showLogicalDriveStatus(const DevicePtr& logicalDrive) const;
    void showPhysicalDriveStatus(const DevicePtr& drive) const;
    void showStorageEnclosureStatus(const DevicePtr& enclosure) const;

    // "   " + label + the display text of the attribute, once per member; nothing when empty.
    void printStatusLine(const DevicePtr& device, const char* name, const char* label) const;
    // Before the first status line of a device of a controller whose cache status could not be
    // read, the line that says so: such a controller with a cache problem is held back from
    // the views.
    void sayUnreadCacheStatusOnce(const DevicePtr& device) const;
    // The drive's spare role (", spare", ", active spare" or empty); false when the drive is a
    // spare already printed by this command.
    static bool takeSpareRole(const DevicePtr& drive, std::string& role);

    CMFacade m_facade;

    // The spares printed by the current command, by device identity: the devices are only
    // compared, never used, and the list is emptied when the next command starts. Every copy
    // of the command object sees the same list.
    static std::vector<const Core::Device*> m_sPrintedSparesList;
    // The controllers whose unread cache status the current command has said, kept as the
    // spares are.
    static std::vector<const Core::Device*> m_sUnreadCacheSaidList;
};
