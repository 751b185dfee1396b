#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Simulator {

// Where a value stands in a machine file, such as "$.controllers[0].drives[2].bay": a chain
// from the value back to the document's root, written out only when a problem is reported.
// A path refers to its parent's path, which must outlive it.
class JsonPath {
public:
    // The document itself, "$".
    JsonPath() = default;
    // A member of an object, ".name".
    JsonPath(const JsonPath& parent, std::string_view name) : m_parent(&parent), m_name(name) {}
    // An element of a list, "[index]".
    JsonPath(const JsonPath& parent, std::size_t index) : m_parent(&parent), m_index(index), m_isIndex(true) {}

    std::string text() const;

private:
    void appendTo(std::string& result) const;

    const JsonPath* m_parent = nullptr;
    std::string_view m_name;
    std::size_t m_index = 0;
    bool m_isIndex = false;
};

} // namespace Simulator
