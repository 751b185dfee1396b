#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/output/CLIPrinter.h"
#include "cli/show/CPerformOp.h"

// The create command's object for one logical drive: on a controller target it chooses or
// builds the array from the named drives, on an array target it uses that array; then it
// creates the logical drive there and, when that fails, deletes again an array it built that
// is left without a logical drive. It does all of it in perform and hands nothing back to
// the base; every failure is reported where it is found.
class CCreateOp : public CPerformOp {
public:
    // The values as the create handler passes them: a parameter the user did not give holds
    // "default", except the drives and the drive type, which are empty then.
    CCreateOp(const std::string& raid, const std::string& parityGroups, const std::string& stripSize,
              const std::string& sectors, const std::string& size, const std::string& arrayAccelerator,
              const std::string& drives, const std::string& reserved, const std::string& driveType,
              const std::string& parityInitMethod, std::ostream* stream);
    CCreateOp(const CCreateOp& other);
    CCreateOp& operator=(const CCreateOp& other);
    ~CCreateOp() override = default;

    // Always false: the operation handle is never set.
    bool perform(Common::shared_ptr<Core::Device> device,
                 Common::shared_ptr<Core::DeviceOperation>& operation) override;

    // True when the creation may go on; false after printing the drive types ("?") or
    // reporting a drive type that no drive of the controller has.
    bool checkDriveType(const Common::shared_ptr<Core::Device>& controller);
    // Deletes the array without examining the result; nothing when the array does not offer it.
    void deleteNewArray(const Common::shared_ptr<Core::Device>& array);
    // True when the logical drive may be created on the target, which a controller target
    // leaves as the chosen or new array; false after a reported failure.
    bool prepareArray(Common::shared_ptr<Core::Device>& target);
    // The new array built from the unassigned drives of the list; empty after a reported failure.
    Common::shared_ptr<Core::Device> createArray(Common::shared_ptr<Core::Device> target, CMFacade::DeviceList drives);
    // True when the logical drive was made on the array and no error is recorded.
    bool createLogicalDrive(const Common::shared_ptr<Core::Device>& array);

    const std::string& drives() const { return m_drives; }
    const std::string& driveType() const { return m_driveType; }
    const std::string& parityInitMethod() const { return m_parityInitMethod; }

private:
    void warnOfRenamedArrays(const Common::shared_ptr<Core::Device>& array, std::uint16_t arrayNumber,
                             std::int32_t newDrive) const;

    std::string m_raid;
    std::string m_parityGroups;
    std::string m_stripSize;
    std::string m_sectors;
    std::string m_size;
    std::string m_arrayAccelerator;
    std::string m_drives;
    std::string m_reserved;
    std::string m_driveType;
    std::string m_parityInitMethod;
    CLIPrinter m_printer;
    CMFacade m_facade;
};
