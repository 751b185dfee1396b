#pragma once

#include <list>
#include <ostream>
#include <string>

#include <boost/shared_ptr.hpp>

// A small XML writer: the document is built in memory and written to a stream, indented by
// three blanks per level. Elements and processing instructions are handles to shared bodies:
// copying a handle shares the body.

// The form in which a text is stored in an element: a text holding any of < & > ' " is
// wrapped in a CDATA section (split where the text itself holds "]]>"); characters that XML
// does not allow (control characters other than tab, line feed and carriage return) become
// blanks.
std::string ConvertIlligalChars(const std::string& text);

class XmlElementImpl {
public:
    XmlElementImpl(std::string opening, std::string text, std::string closing);

    void AddChild(const boost::shared_ptr<XmlElementImpl>& child);
    void writeTo(std::ostream& out, int indentation) const;

private:
    std::string m_opening;
    std::string m_text; // stored escaped
    std::string m_closing;
    std::list<boost::shared_ptr<XmlElementImpl>> m_children;
};

class XmlElement {
public:
    // The name is both the opening and the closing text; the text is stored escaped.
    explicit XmlElement(const std::string& name);
    XmlElement(const std::string& name, const std::string& text);
    XmlElement(const std::string& opening, const std::string& text, const std::string& closing);

    void AddChild(const XmlElement& child);
    // Without children, one line: opening tag, text, closing tag. With children: the opening
    // tag on its own line, the children three blanks deeper, then the text (when there is
    // one) and the closing tag at the element's indentation.
    void writeTo(std::ostream& out, int indentation) const;

private:
    boost::shared_ptr<XmlElementImpl> m_body;
};

class XmlProcessingInstructionImpl {
public:
    explicit XmlProcessingInstructionImpl(std::string text) : m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

class XmlProcessingInstruction {
public:
    explicit XmlProcessingInstruction(const std::string& text);
    void writeTo(std::ostream& out, int indentation) const;

private:
    boost::shared_ptr<XmlProcessingInstructionImpl> m_body;
};

class XmlDoc {
public:
    XmlDoc(const std::string& declaration, const XmlElement& root);

    void AddProcessingInstruction(const XmlProcessingInstruction& instruction);
    XmlElement getRoot() const { return m_root; }
    // The declaration line, the processing instructions, the root, then a NUL character and
    // a line end; the stream is flushed.
    void writeTo(std::ostream& out) const;

private:
    std::string m_declaration;
    XmlElement m_root;
    std::list<XmlProcessingInstruction> m_instructions;
};
