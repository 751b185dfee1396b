#pragma once

#include "common/String.h"
#include "core/AttributeValue.h"

namespace QVYUDCOMMON {

// Severity words of the report's status messages.
extern const Common::string SEVERITY_CRITICAL;
extern const Common::string SEVERITY_WARNING;
extern const Common::string SEVERITY_INFO;

// A control character or a byte outside printable 7-bit ASCII.
bool isNonASCIIChar(char c);

// The name without a leading "ATTR_NAME_".
Common::string stripAttributeNamePrefix(const Common::string& name);

// The value from the underscore that follows its "ATTR_VALUE_" and attribute part, when the
// name starts with "ATTR_NAME_", the value with "ATTR_VALUE_" and the value is long enough; of
// a value whose attribute part differs from the name's, only the leading words the two share
// are cut.
Common::string stripAttributeValuePrefix(const Common::string& name, const Common::string& value);

// The local date and time as the report header shows it ("Tuesday March 04, 2014 3:07:09PM").
Common::string getReportTimeText();

// The number of a hexadecimal text (with or without "0x") in decimal; "0" when the text holds
// no hexadecimal digits.
Common::string hexToDecimalText(const Common::string& hexText);

// The readable value of a controller structure member by its name (and, for names used in
// several structures, its offset); empty for a member without a rule.
Common::string formatStructureMemberValue(const Common::string& memberName, const Common::string& valueText,
                                          const Common::string& offsetText);

// A blank between the words of a mixed-case identifier ("SCSIInitiatorID" gives
// "SCSI Initiator ID").
Common::string splitCamelCaseWords(const Common::string& text);

// An underscore-joined identifier as capitalised words joined by the separator.
Common::string capitalizeWords(const Common::string& text, const Common::string& separator);

// The readable name of the attribute that the entry's value names ("Serial Number"); empty
// when the value holds no name/value pair.
Common::string getAttributeNameText(const Core::Attribute& entry);

} // namespace QVYUDCOMMON
