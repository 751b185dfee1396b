#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/SharedPtr.h"
#include "common/StringMapper.h"

// A display-text mapper over a few rows, for tests. Markers "<n...>" (n a digit) in a text
// are replaced by value n; inserted values are not searched again.
class FakeStringMapper : public QVYUDCOMMON::StringMapper {
public:
    FakeStringMapper(std::initializer_list<Entry> rows) : rows_(rows)
    {
        std::sort(rows_.begin(), rows_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }

    Common::string getString(const Common::string& key) const override
    {
        const auto row = std::find_if(rows_.begin(), rows_.end(), [&key](const Entry& entry) { return entry.key == key; });
        return row == rows_.end() ? key : row->text;
    }

    Common::string getFormattedString(const Common::string& key, const Common::string& value0,
                                      const Common::string& value1, const Common::string& value2,
                                      const Common::string& value3, const Common::string& value4,
                                      const Common::string& value5, const Common::string& value6,
                                      const Common::string& value7, const Common::string& value8,
                                      const Common::string& value9) const override
    {
        const std::array<const Common::string*, 10> values = {&value0, &value1, &value2, &value3, &value4,
                                                              &value5, &value6, &value7, &value8, &value9};
        const std::string text(getString(key).view());
        std::string result;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t close = text.find('>', i);
            const bool marker = text[i] == '<' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
                                close != std::string::npos;
            if (!marker) {
                result += text[i];
                continue;
            }
            result += values[static_cast<std::size_t>(text[i + 1] - '0')]->view();
            i = close;
        }
        return Common::string(std::string_view(result));
    }

    const_iterator begin() const override { return rows_.data(); }
    const_iterator end() const override { return rows_.data() + rows_.size(); }

    // A shared mapper holding the given rows.
    static Common::shared_ptr<QVYUDCOMMON::StringMapper> make(std::initializer_list<Entry> rows)
    {
        return Common::shared_ptr<QVYUDCOMMON::StringMapper>(new FakeStringMapper(rows));
    }

private:
    std::vector<Entry> rows_;
};
