#pragma once

#include <cstddef>
#include <string>

#include "common/List.h"
#include "cli/show/CShowOp.h"

// The array-controller view of the show commands: the brief line of a controller (with its
// location lines) and its detailed view, a heading, notes and nine sections. One object
// serves one controller's view and carries what its sections share: the NVRAM message and
// the logical-drive test that the status section makes, and the controllers of the same
// storage system that the status section finds and the backup-power section walks again.
class ControllerView {
public:
    using DevicePtr = CShowOp::DevicePtr;
    using DeviceList = Common::list<DevicePtr>;

    ControllerView(CShowOp& show, DevicePtr controller);

    // Nothing for a standby controller in a chassis slot.
    void showBrief();
    void showDetail();

    // An attribute line: the attribute and the label in front of its display text.
    struct AttributeLabel {
        const char* name;
        const char* label;
    };

private:
    void printNotes() const;
    // The sections of the detailed view, in output order (ControllerViewIdentity.cpp,
    // ControllerViewSettings.cpp, ControllerViewCache.cpp, ControllerViewAdapter.cpp).
    void printControllerIdentity() const;
    void printControllerStatus();
    void printControllerRevisions() const;
    void printControllerScanSettings() const;
    void printControllerTuning() const;
    void printControllerCache() const;
    void printControllerBackupPower(const DeviceList& controllers) const;
    void printControllerAdapterAndPairing() const;
    void printControllerBoot() const;
    // Within the adapter lines: the NVRAM message, when the checksum state calls for one.
    void printControllerNvramNote() const;

    void printOtherControllers();
    void printBackupPowerBlock(const DevicePtr& controller) const;
    void printTemperatures() const;

    // One attribute line of the controller (indentation 1, a line end after the value).
    void printLine(const AttributeLabel& line) const;
    template <std::size_t N>
    void printLines(const AttributeLabel (&lines)[N]) const
    {
        for (const AttributeLabel& line : lines) {
            printLine(line);
        }
    }
    void printLineOf(const DevicePtr& device, const char* name, const char* label) const;
    // "   " + the text, as one line.
    void printIndented(const std::string& text) const;

    CShowOp& m_show;
    DevicePtr m_controller;
    std::string m_nvramStatusMessage;
    bool m_hasLogicalDrives = false;
    DeviceList m_storageSystemControllers;
};
