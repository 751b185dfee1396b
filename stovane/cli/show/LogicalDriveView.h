#pragma once

#include <cstdint>
#include <string>

#include "cli/show/CShowOp.h"

// The logical-drive view of the show commands: the headings, then the one-line form or the
// detailed block of six sections. One object serves one logical drive; it holds the status
// text that both forms show and the indentation of the detailed lines.
class LogicalDriveView {
public:
    using DevicePtr = CShowOp::DevicePtr;

    LogicalDriveView(CShowOp& show, DevicePtr logicalDrive);

    void show();

private:
    void printParityInitializationNotice() const;
    void printOneLine() const;
    void printDetail() const;

    // The sections of the detailed block, in output order (LogicalDriveViewGeometry.cpp,
    // LogicalDriveViewHost.cpp, LogicalDriveViewGroups.cpp).
    void printSizeAndGeometry() const;
    void printFullStripeSize(std::uint32_t parityGroups) const;
    void printStatusCachingAndErase() const;
    void printPreferredPath() const;
    void printDiskName() const;
    void printMountPoints() const;
    void printLockAndAccess() const;
    void printLabelAndGroups() const;
    void printGroups(const char* type, const char* numberName, const char* heading) const;
    void printCachingVolume() const;
    void printCacheStatistics() const;
    void printWhatCouldNotBeRead() const;

    // An attribute line of the detailed block: nine blanks, the label, the display text.
    void printDetailLine(const char* name, const std::string& label, const char* suffix = "\n") const;
    // A line the view builds itself: nine blanks and the text.
    void printIndented(const std::string& text) const;

    // The detailed lines stand three indentation units in.
    static constexpr unsigned DETAIL_LEVEL = 3;

    CShowOp& m_show;
    DevicePtr m_drive;
    std::string m_statusText;
    const std::string m_detailIndent;
};
