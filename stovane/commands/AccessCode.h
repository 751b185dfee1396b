#pragma once

#include "commands/ScsiCommand.h"
#include "common/String.h"

#include <cstddef>
#include <cstdint>

// The eight-character code that an external storage system checks before it answers or
// accepts its management commands (host attributes, access lists).
namespace AccessCode {

inline constexpr std::size_t LENGTH = 8;

// Both codes are settings of the system, read from the environment at each use; a setting
// that is absent or empty gives the default.
inline constexpr char MANAGEMENT_CODE_VARIABLE[] = "ZAMXE_ACCESS_CODE";
inline constexpr char PROBE_CODE_VARIABLE[] = "ZAMXE_PROBE_CODE";
inline constexpr char DEFAULT_MANAGEMENT_CODE[] = "STVMGMT1";
inline constexpr char DEFAULT_PROBE_CODE[] = "STVPROBE";
static_assert(sizeof DEFAULT_MANAGEMENT_CODE == LENGTH + 1 && sizeof DEFAULT_PROBE_CODE == LENGTH + 1);

// The code the program presents to storage systems.
Common::string managementCode();
// The code that probes whether selective presentation is enabled: a storage system that
// answers a request carrying it has it disabled. As sent (its first eight bytes) it never
// equals the management code: a setting that would is replaced by a default that differs.
Common::string probeCode();

// Places the first eight characters of the code, zero-padded; an empty code leaves the eight
// bytes zero.
void place(std::uint8_t* destination, const Common::string& code);

} // namespace AccessCode

// A management command of an external storage system (ACCESS CONTROL IN/OUT): it carries
// the access code, empty after construction. Users send with the code first and, when that
// fails, once more with an empty code.
class AccessCodeCommand : public ScsiCommand {
public:
    static constexpr std::size_t CDB_LENGTH = 16;
    // Report replies begin with the data length (bytes after byte 3) and the generation.
    static constexpr std::uint32_t REPORT_HEADER_LENGTH = 8;
    // Parameter lists of the maintain and manage commands begin with this header.
    static constexpr std::uint32_t PARAMETER_HEADER_LENGTH = 28;

    void setAccessCode(const Common::string& code) { m_accessCode = code; }

protected:
    const Common::string& accessCode() const { return m_accessCode; }

    // The 16-byte CDB: operation code, service action, the access code in bytes 2-9 when
    // `withCode`, the allocation or parameter list length in bytes 10-13.
    Cdb<CDB_LENGTH> managementCdb(std::uint8_t operationCode, std::uint8_t serviceAction, bool withCode,
                                  std::uint32_t length) const;
    // The parameter list header: access code in bytes 4-11, new access code in 12-19,
    // generation in 24-27.
    void placeParameterHeader(std::uint8_t* list, const Common::string& newAccessCode, std::uint32_t generation) const;

    // The number of descriptors of the given size a report announces, at most `maxCount`; a
    // data length below the 4 generation bytes announces none.
    static std::uint32_t reportedCount(const std::uint8_t* reply, std::uint32_t descriptorSize, std::uint32_t maxCount);
    static std::uint32_t reportedGeneration(const std::uint8_t* reply);

private:
    Common::string m_accessCode;
};
