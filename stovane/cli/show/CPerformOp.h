#pragma once

#include <ostream>

#include "cli/output/CLIPrinter.h"
#include "cli/target/ShellServices.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

// The base of the command objects that a command applies to each of its target devices. A
// subclass either does its work for the device in perform (typically printing) and answers
// false, or hands back the device operation to run and answers true; the base then runs it
// and reports a result that is not a success. Objects are copyable, and copies print to the
// same stream.
class CPerformOp {
public:
    explicit CPerformOp(std::ostream* stream);
    CPerformOp(const CPerformOp& other) = default;
    CPerformOp& operator=(const CPerformOp& other) = default;
    virtual ~CPerformOp() = default;

    // The base answers true and leaves the operation empty.
    virtual bool perform(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::DeviceOperation>& operation);

    void operator()(Common::shared_ptr<Core::Device> device);
    // The entry's device; the entry's re-enumeration flag does not matter here.
    void operator()(const TargetEntry& entry);

protected:
    CLIPrinter m_printer;
};
