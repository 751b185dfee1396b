#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/SharedPtr.h"
#include "common/String.h"

namespace Core {
class Device;
}

// The error state of the command shell and its error messages. Error blocks go straight to
// standard output, never into the printer's page buffer.
class CError {
public:
    // Where the reason comes from why an operation is not available on a device (the device
    // facade provides it).
    class UnavailableReasonSource {
    public:
        virtual ~UnavailableReasonSource() = default;
        // The reason key, or the empty text when the device does not list the operation as
        // unavailable.
        virtual Common::string unavailableReason(const Common::shared_ptr<Core::Device>& device,
                                                 const std::string& operation) const = 0;
    };

    CError() = delete;

    static std::int32_t getErrorCode();
    // Prints the error block (an empty line, the message wrapped after "Error: ", then the
    // detail or an empty line), stores the code and, in exit-on-error mode, records that an
    // error was seen.
    static void reportError(const std::string& message, const std::string& detail, std::int32_t code);
    // Stores the code of an error that the command's own output has already said, with the
    // exit-on-error record, and prints nothing.
    static void recordError(std::int32_t code);
    // How many errors the process has reported with their message, so that a command that goes
    // on past what its output says it could not read stops at an error it reports.
    static std::size_t reportedErrors();
    // Reports with code 1 that the operation cannot run on the device, with the device's
    // reason when it gives one.
    static void reportUnsupportedOperation(const Common::shared_ptr<Core::Device>& device,
                                           const std::string& operation);

    // Code of the last reported error; the exit code of the process.
    static std::int32_t m_nErrorCode;
    static bool m_shouldExitOnError;
    // Set by a report while exit-on-error mode is on; never cleared.
    static bool m_errorEncountered;
    static std::size_t m_reportedErrors;
    // The reason source: the device facade.
    static const UnavailableReasonSource* m_Facade;
};
