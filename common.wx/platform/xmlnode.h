#pragma once

// The program's small XML document kit: element trees in wide texts,
// parsed with an expected first element and written in one exact indented
// form, which the stored document files depend on.
//
// An XmlNode is a handle: copies share the same element, and the tree
// lives as long as one handle to any of its elements does.

#include <wx/string.h>

#include <memory>

namespace xmlkit {

// Error numbers the reader reports. 0 is success; the number is shown to
// the user inside file error messages, so the values must stay stable.
enum XmlError : int {
    XmlErrorNone = 0,
    XmlErrorEmpty = 1,             // no text at all
    XmlErrorSyntax = 2,            // malformed markup
    XmlErrorBadStartTag = 3,
    XmlErrorBadAttribute = 4,
    XmlErrorMissingEndTag = 5,     // the element is still delivered
    XmlErrorUnmatchedEndTag = 6,
    XmlErrorBadEndTag = 7,
    XmlErrorBadComment = 8,
    XmlErrorBadCData = 9,
    XmlErrorBadDeclaration = 10,
    XmlErrorBadText = 11,
    XmlErrorNoElements = 12,       // nothing but comments or declarations
    XmlErrorFirstTagNotFound = 13, // no top-level element of the asked name
    XmlErrorFileNotFound = 14,
    XmlErrorFileRead = 15,
    XmlErrorOutOfMemory = 16,
};

struct XmlResults {
    int error = XmlErrorNone;
    int line = 0;    // 1-based; 0 where no position applies
    int column = 0;  // 1-based, counted in characters
};

// English description of a reader error number.
wxString XmlErrorText(int error);

class XmlNode {
public:
    struct Element;

    XmlNode() = default;  // the empty handle

    // A new top element, not attached to anything.
    static XmlNode CreateTop(const wxString& name);

    // Parses `text` and returns its first top-level element whose name
    // equals `expectedTag` (letter case ignored); any top-level element
    // when `expectedTag` is empty. `results` may be null.
    static XmlNode Parse(const wxString& text, const wxString& expectedTag, XmlResults* results);

    // Reads a file in UTF-8 or UTF-16 (told by its byte-order mark) and
    // parses it as Parse does.
    static XmlNode ParseFile(const wxString& path, const wxString& expectedTag, XmlResults* results);

    bool IsEmpty() const { return !m_elem; }
    explicit operator bool() const { return !IsEmpty(); }
    bool operator==(const XmlNode& other) const { return m_elem == other.m_elem; }
    bool operator!=(const XmlNode& other) const { return m_elem != other.m_elem; }

    wxString GetName() const;
    void SetName(const wxString& name);

    // Adds a child element at the end and returns it; an empty handle when
    // this handle is empty.
    XmlNode AddChild(const wxString& name);
    // Appends text content.
    void AddText(const wxString& text);

    // Adds an attribute after the existing ones (a second one of the same
    // name is kept, as the writer must keep insertion order).
    void AddAttribute(const wxString& name, const wxString& value);
    // Replaces the value of the first attribute of that name, or adds it.
    void SetAttribute(const wxString& name, const wxString& value);
    bool DeleteAttribute(const wxString& name);

    // Looks up an attribute by name (letter case ignored); null when absent.
    const wxString* FindAttribute(const wxString& name) const;
    wxString GetAttribute(const wxString& name, const wxString& fallback = wxString()) const;
    bool HasAttribute(const wxString& name) const { return FindAttribute(name) != nullptr; }
    int AttributeCount() const;
    wxString AttributeName(int index) const;
    wxString AttributeValue(int index) const;

    // Child elements, all or those of one name (letter case ignored).
    int ChildCount() const;
    int ChildCount(const wxString& name) const;
    XmlNode GetChild(int index) const;
    XmlNode GetChild(const wxString& name, int index = 0) const;
    XmlNode GetParent() const;
    // Detaches this element from its parent; the handle stays valid.
    void Detach();

    // The element's text content (all text parts joined).
    wxString GetText() const;
    int TextCount() const;

    // The element and its subtree in the kit's indented form: each element
    // on a line of its own, one blank of indent per level, LF line ends.
    // An empty handle gives an empty text.
    wxString ToString() const;

    // Writes "<?xml version=\"1.0\" encoding=\"utf-16\"?>" and the tree as
    // UTF-16LE with byte-order mark. The file is replaced only when the
    // whole text was written.
    bool WriteFile(const wxString& path) const;

private:
    explicit XmlNode(std::shared_ptr<Element> elem) : m_elem(std::move(elem)) {}
    std::shared_ptr<Element> m_elem;
    friend class XmlBuilder;
};

// Escapes text for attribute values and element content in the kit's form.
wxString XmlEscape(const wxString& text, bool inAttribute);

}  // namespace xmlkit
