#pragma once

#include <vector>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "common/StringMapper.h"

// The command-line program's mapper over the one display-text table. Every instance reads
// the same class-wide table, which the first construction fills; the table never changes
// afterwards.
class CLIStringMapper : public QVYUDCOMMON::StringMapper {
public:
    CLIStringMapper();
    ~CLIStringMapper() override = default;

    Common::string getString(const Common::string& key) const override;
    // The key's text with each marker "<" digit ... ">" replaced by the value of that digit.
    // The search goes on after the inserted value, so a value is never expanded itself.
    Common::string getFormattedString(const Common::string& key, const Common::string& value0,
                                      const Common::string& value1, const Common::string& value2,
                                      const Common::string& value3, const Common::string& value4,
                                      const Common::string& value5, const Common::string& value6,
                                      const Common::string& value7, const Common::string& value8,
                                      const Common::string& value9) const override;
    const_iterator begin() const override;
    const_iterator end() const override;

private:
    static std::vector<Entry> sm_stringTable;
};

// The process's long-lived mapper, made before main runs.
extern Common::shared_ptr<QVYUDCOMMON::StringMapper> defaultStringMapper;

// The display text of the key through defaultStringMapper. The second text does not change
// the result.
Common::string getMappedString(const Common::string& key, const Common::string& unused);

// The display text of an attribute value (sizes, numbers and keys turned into texts),
// through defaultStringMapper.
Common::string getDisplayValue(const Common::string& attributeName, const Common::string& value,
                               const Common::string& deviceType);
