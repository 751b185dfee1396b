#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/output/CLIPrinter.h"
#include "cli/show/CPerformOp.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

// The object of the show commands: it prints each target device through the view of the
// device's kind. One object serves every target of a command (copies carry its state from one
// target to the next): it remembers the controller heading, the array group and the enclosure
// it printed last, so that a list of devices prints as one grouped report. The mode flags say
// which form of show runs; only the views change the blank-line markers of the configuration
// tree and, for the physical drives of an enclosure, the detail flag.
class CShowOp : public CPerformOp {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;

    // The third argument is the ssp flag and the fourth the configuration tree flag, although
    // the members stand in the other order; the rest follow the members.
    CShowOp(bool detail, std::ostream* stream, bool ssp, bool configTree, bool logicalDriveBlankLineDone,
            bool physicalDriveBlankLineDone, bool arrayBlankLineDone, bool otherBlankLineDone, bool physicalView,
            bool ssdInfo, bool ssdInfoSummary, bool showConfig);
    CShowOp(const CShowOp& other) = default;
    CShowOp& operator=(const CShowOp& other) = default;
    ~CShowOp() override = default;

    // Line and heading printing (CShowOpLines.cpp). The indentation level counts units of
    // three blanks; an attribute whose display text is empty prints nothing, not even the
    // label or the suffix.
    void printAttributeLine(DevicePtr device, const std::string& name, const std::string& label,
                            const std::string& suffix, unsigned level, unsigned width) const;
    // The heading and a line end when it is not empty, differs from the last one returned and
    // the configuration tree is off; otherwise the empty text.
    std::string headerIfChanged(const std::string& heading);
    // The heading of the device's controller when it changed, with the reads its name rests on
    // that gave nothing under it, and its cache status when that gave nothing: a controller with
    // a cache problem is held back from the views, so a view of its devices rests on the read.
    void printHeadingIfChanged(const DevicePtr& device);

    // Group headings of the listings (CShowOpHeadings.cpp): the heading of the array group (or
    // the unassigned group) of a drive or logical drive when the group changes, and the
    // heading of a drive's enclosure when the enclosure changes.
    std::string arrayHeader(DevicePtr device);
    std::string enclosureHeaderIfChanged(DevicePtr drive);

    // Shows the device through the view of its type (CShowOpDispatch.cpp); reports a device
    // that no view shows. Always false: no operation runs afterwards.
    bool perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>& operation) override;

    // The views of array controllers (ControllerView*.cpp), arrays (CShowOpArray.cpp), remote
    // volumes (CShowOpRemoteVolume.cpp) and logical drives (LogicalDriveView*.cpp).
    void showArrayController(DevicePtr controller);
    void showArray(DevicePtr array);
    void showRemoteVolume(DevicePtr volume);
    void showLogicalDrive(DevicePtr logicalDrive);

    // Blocks of the drive views: the multi-domain path lines (CShowOpPaths.cpp) and the wear
    // lines of a solid-state drive (CShowOpWear.cpp).
    void showMultiDomainPaths(DevicePtr drive);
    void showSSDWearStatus(DevicePtr drive);

    // The view of a physical drive of an array controller: its headings, then its listing
    // line or, in detail, its block (CShowOpPhysicalDrive.cpp, CShowOpDriveListing.cpp,
    // CShowOpDriveTail.cpp).
    void showPhysicalDrive(DevicePtr drive, bool printArrayHeading);
    // A drive behind a non-array controller: one line, or its short detail block
    // (CShowOpNonVantisDrive.cpp).
    void showNonVantisPhysicalDrive(DevicePtr drive);

    // "show ssdinfo" (CShowOpSSDInfo.cpp): the solid-state drives of one controller, after a
    // refresh of its subtree; in summary mode only added to the class-wide totals, which
    // showSSDInfoSummary prints once at the end of the command and sets back to zero.
    void showSSDInfo(DevicePtr controller);
    void showSSDInfoSummary();
    // Sets the totals to zero; a summary object does so when it is built, so that each
    // summary command starts from zero.
    static void resetSSDInfoSummary();

    // "show ssp" on a controller: the initiators of its storage system and the logical drives
    // presented to each (CShowOpSSP.cpp).
    void showSSP(DevicePtr device);

    // Controllers that the array-controller view does not show (CShowOpControllers.cpp): one
    // line for a failed controller, the heading and the solid-state drives of a non-array one.
    void showFailedController(DevicePtr controller);
    void showNonVantisController(DevicePtr controller);

    // A tape drive: one line or its detail block (CShowOpTapeDrive.cpp).
    void showTapeDrive(DevicePtr tapeDrive);
    // An enclosure processor or expander: one line, or its detail block after the reads of its
    // configuration mode and zoning (CShowOpSEP.cpp).
    void showSEPOrExpander(DevicePtr device);
    // A storage enclosure: its description line or, in detail, its lines, paths, expanders,
    // enclosure processors and drives (CShowOpEnclosure.cpp).
    void showStorageEnclosure(DevicePtr enclosure);
    // The line of the controller's primary or secondary boot volume (CShowOpBootVolumes.cpp).
    void showBootVolumes(DevicePtr controller, const Common::string& attributeName);

    // m_sTargetArrayLabel: the label of the array the plain show's target names; a spare
    // drive is listed under that array.
    std::string m_sTargetArrayLabel;
    CLIPrinter m_printer;
    CMFacade m_facade;
    std::string m_sLastHeader;
    // The array number of the last array heading, or the unassigned drive type after the
    // unassigned heading.
    std::string m_sLastArray;
    std::string m_sLastEnclosure;
    bool m_bDetail;
    bool m_bConfigTree;
    bool m_bSSP;
    bool m_bLogicalDriveBlankLineDone;
    bool m_bPhysicalDriveBlankLineDone;
    bool m_bArrayBlankLineDone;
    bool m_bOtherBlankLineDone;
    bool m_bPhysicalView;
    bool m_bSSDInfo;
    bool m_bSSDInfoSummary;
    bool m_bShowConfig;

    // The totals of "show ssdinfo summary" over the target controllers; zero between commands.
    static std::int32_t m_numSSDs_summary;
    static std::int32_t m_numSSDWearout_summary;
    static std::int32_t m_totalNonVTSSDs_summary;
    static std::int32_t m_totalSSDSAS_summary;
    static std::int32_t m_totalSSDSATA_summary;

private:
    // One piece of an attribute line, given to printAttributeLine.
    struct AttributePiece {
        const char* name;
        const char* label;
        const char* suffix;
        unsigned level;
        unsigned width;
    };
    // How a drive is named: by SCSI bus and ID, or by box and bay with or without its port.
    enum class AddressStyle { Scsi, Port, Box };

    void printTextPiece(const std::string& text, const std::string& label, const std::string& suffix, unsigned level,
                        unsigned width) const;
    void printAttributePieces(const DevicePtr& device, std::initializer_list<AttributePiece> pieces) const;
    AddressStyle addressStyle(const DevicePtr& drive, bool tapeDrive) const;
    DevicePtr spareArray(const DevicePtr& drive) const;
    void printDriveHeadings(const DevicePtr& drive, bool printArrayHeading);
    void printDriveListingLine(const DevicePtr& drive) const;
    void printDriveDetail(const DevicePtr& drive);
    void printDriveAddressLines(const DevicePtr& drive, AddressStyle style);
    void printDriveCommonLines(const DevicePtr& drive) const;
    void printDrivePhyLines(const DevicePtr& drive) const;
    void printDriveAuthenticationLines(const DevicePtr& drive) const;
    void printSSDCount(const char* label, std::int32_t count) const;
    void showSSPMasking(const DevicePtr& storageSystem, const Common::string& initiatorId) const;
    void printTapeDriveDetail(const DevicePtr& tapeDrive, AddressStyle style);
    void printKeyLabelledLines(const DevicePtr& device, std::initializer_list<const char*> names) const;
    void printEnclosureDetailLines(const DevicePtr& enclosure) const;
    void printEnclosureDrives(const DevicePtr& enclosure);
    // A drive whose interface is solid-state SAS or SATA.
    static bool isSolidStateDrive(const DevicePtr& drive);
};
