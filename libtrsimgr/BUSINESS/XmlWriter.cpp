#include "libtrsimgr/BUSINESS/XmlWriter.h"

#include <utility>

namespace {

constexpr int indentationStep = 3;
const char* const markupCharacters = "<&>'\"";
const std::string cdataStart = "<![CDATA[";
const std::string cdataEnd = "]]>";

bool isAllowedCharacter(char character)
{
    const auto code = static_cast<unsigned char>(character);
    return code >= 0x20 || character == '\t' || character == '\n' || character == '\r';
}

std::string withAllowedCharacters(const std::string& text)
{
    std::string cleaned = text;
    for (char& character : cleaned) {
        if (!isAllowedCharacter(character))
            character = ' ';
    }
    return cleaned;
}

// A CDATA section cannot hold its own end: each "]]>" of the text ends one section after
// "]]" and starts the next with ">".
std::string cdataSections(const std::string& text)
{
    std::string wrapped = cdataStart;
    std::size_t from = 0;
    for (std::size_t end = text.find(cdataEnd); end != std::string::npos; end = text.find(cdataEnd, from)) {
        wrapped += text.substr(from, end + 2 - from) + cdataEnd + cdataStart;
        from = end + 2;
    }
    return wrapped + text.substr(from) + cdataEnd;
}

void indent(std::ostream& out, int indentation)
{
    out << std::string(static_cast<std::size_t>(indentation), ' ');
}

} // namespace

std::string ConvertIlligalChars(const std::string& text)
{
    const std::string cleaned = withAllowedCharacters(text);
    if (cleaned.find_first_of(markupCharacters) == std::string::npos)
        return cleaned;
    return cdataSections(cleaned);
}

XmlElementImpl::XmlElementImpl(std::string opening, std::string text, std::string closing)
    : m_opening(std::move(opening)), m_text(ConvertIlligalChars(text)), m_closing(std::move(closing))
{
}

void XmlElementImpl::AddChild(const boost::shared_ptr<XmlElementImpl>& child)
{
    m_children.push_back(child);
}

void XmlElementImpl::writeTo(std::ostream& out, int indentation) const
{
    indent(out, indentation);
    out << "<" << m_opening << ">";
    if (!m_children.empty()) {
        out << "\n";
        for (const boost::shared_ptr<XmlElementImpl>& child : m_children)
            child->writeTo(out, indentation + indentationStep);
        indent(out, indentation);
        if (!m_text.empty()) {
            out << m_text << "\n";
            indent(out, indentation);
        }
    } else {
        out << m_text;
    }
    out << "</" << m_closing << ">\n";
}

XmlElement::XmlElement(const std::string& name) : XmlElement(name, std::string(), name) {}

XmlElement::XmlElement(const std::string& name, const std::string& text) : XmlElement(name, text, name) {}

XmlElement::XmlElement(const std::string& opening, const std::string& text, const std::string& closing)
    : m_body(new XmlElementImpl(opening, text, closing))
{
}

void XmlElement::AddChild(const XmlElement& child)
{
    m_body->AddChild(child.m_body);
}

void XmlElement::writeTo(std::ostream& out, int indentation) const
{
    m_body->writeTo(out, indentation);
}

XmlProcessingInstruction::XmlProcessingInstruction(const std::string& text)
    : m_body(new XmlProcessingInstructionImpl(text))
{
}

void XmlProcessingInstruction::writeTo(std::ostream& out, int indentation) const
{
    indent(out, indentation);
    out << "<?" << m_body->text() << "?>\n";
}

XmlDoc::XmlDoc(const std::string& declaration, const XmlElement& root) : m_declaration(declaration), m_root(root) {}

void XmlDoc::AddProcessingInstruction(const XmlProcessingInstruction& instruction)
{
    m_instructions.push_back(instruction);
}

void XmlDoc::writeTo(std::ostream& out) const
{
    out << "<?xml " << m_declaration << "?>\n";
    for (const XmlProcessingInstruction& instruction : m_instructions)
        instruction.writeTo(out, 0);
    m_root.writeTo(out, 0);
    out << '\0' << "\n";
    out.flush();
}
