#pragma once

#include "commands/StructureDictionary.h"
#include "core/OperationReturn.h"
#include "diagnostics/collection/ReadDeviceDiagnosticInfo.h"
#include "diagnostics/records/DumpRecord.h"
#include "interface/DiagnosticRecordNames.h"
#include "support/ByteFields.h"
#include "tests/stovane/diagnostics/DumpMemberText.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CollectionTest {

using TestSupport::putDWord;
using TestSupport::putWord;
namespace Records = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::DumpRecord;
using ReadsTest::Bytes;
using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::ControllerStub;
using ReadsTest::StubReply;

inline constexpr IMHandle DRIVE_HANDLE = 0x5000;

// The diagnostic record that a visit's result refers to; empty when it refers to none.
inline DumpRecord recordOf(const Core::OperationReturn& result)
{
    const Core::AttributeValue value = result.GetValue(Records::ATTR_NAME_DIAGNOSTIC_DATA);
    const auto* record = value.GetAs<DumpRecord>();
    return record != nullptr ? *record : DumpRecord();
}

// The records below the diagnostic record, one line each: the structure name, then "!" for an
// error record.
inline std::string childNames(const DumpRecord& record)
{
    std::string names;
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        const bool error = (*child)->BeginAttribute() != (*child)->EndAttribute() &&
                           (*(*child)->BeginAttribute())->first.view() == Records::ATTR_NAME_ERROR;
        names += TestSupport::keyOf(*child, Records::ATTR_NAME_NAME) + (error ? "!" : "") + "\n";
    }
    return names;
}

// The child record of that structure name; an empty record when there is none.
inline DumpRecord childNamed(const DumpRecord& record, const char* name)
{
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        if (TestSupport::keyOf(*child, Records::ATTR_NAME_NAME) == name) {
            return *child;
        }
    }
    return Diagnostics::makeRecord("", Diagnostics::AttributeMap());
}

// A member's own meaning and severity ("<none>" when absent), then its entries, one a line.
inline std::string memberText(const DumpRecord& structure, const char* member)
{
    const DumpRecord entry = Diagnostics::findStructureMember(structure, member);
    return "META=" + TestSupport::keyOf(entry, Records::ATTR_NAME_META_VALUE) +
           " STATUS=" + TestSupport::keyOf(entry, Records::ATTR_NAME_STATUS) + "\n" +
           TestSupport::memberChildrenText(structure, member);
}

inline std::size_t occurrences(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) {
        ++count;
    }
    return count;
}

template <class Structure>
Bytes bytesOf(const Structure& structure)
{
    return ReadsTest::bytesOf(structure);
}

// The dictionary loaded once for the process.
class CollectionTestBase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
    }

    ControllerStub stub;
    Operations::ReadDeviceDiagnosticInfo read;
};

} // namespace CollectionTest
