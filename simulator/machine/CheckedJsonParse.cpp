#include "simulator/machine/CheckedJsonParse.h"

#include <vector>

namespace Simulator {

namespace {

using json = nlohmann::json;

// Builds the document from the parser's events; each open object or list is a frame, and an
// object's frame keeps the key whose value comes next.
class DocumentBuilder : public nlohmann::json_sax<json> {
public:
    explicit DocumentBuilder(CheckedJson& result) : m_result(result) {}

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return place(value); }
    bool number_unsigned(number_unsigned_t value) override { return place(value); }
    bool number_float(number_float_t value, const string_t&) override { return place(value); }
    bool string(string_t& value) override { return place(std::move(value)); }
    bool binary(binary_t& value) override { return place(std::move(value)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        Frame& frame = m_frames.back();
        const bool twice = frame.container->contains(name);
        frame.key = std::move(name);
        if (twice && m_result.duplicate.empty())
            m_result.duplicate = path();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        m_result.error = error.what();
        return false;
    }

private:
    struct Frame {
        json* container;
        std::string key;
    };

    // Stores a value where the parser is: the document itself, the next element of a list or
    // the member of the key just read (a key given twice keeps its last value).
    json* store(json&& value)
    {
        if (m_frames.empty()) {
            m_result.document = std::move(value);
            return &m_result.document;
        }
        Frame& frame = m_frames.back();
        if (frame.container->is_array()) {
            auto& elements = frame.container->get_ref<json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        json& member = frame.container->get_ref<json::object_t&>()[frame.key];
        member = std::move(value);
        return &member;
    }

    bool place(json&& value)
    {
        store(std::move(value));
        return true;
    }

    bool open(json&& container)
    {
        m_frames.push_back({store(std::move(container)), {}});
        return true;
    }

    bool close()
    {
        m_frames.pop_back();
        return true;
    }

    // "$", then ".key" for each object and "[index]" for each list on the way to the key
    // being read.
    std::string path() const
    {
        std::string result = "$";
        for (const Frame& frame : m_frames) {
            if (frame.container->is_object())
                result += "." + frame.key;
            else
                result += "[" + std::to_string(frame.container->size() - 1) + "]";
        }
        return result;
    }

    CheckedJson& m_result;
    std::vector<Frame> m_frames;
};

} // namespace

CheckedJson parseCheckedJson(std::string_view text)
{
    CheckedJson result;
    DocumentBuilder builder(result);
    json::sax_parse(text, &builder);
    return result;
}

} // namespace Simulator
