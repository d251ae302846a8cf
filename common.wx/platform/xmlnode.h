#pragma once

// The program's small XML document kit: element trees in wide texts,
// parsed with an expected first element and written in one exact indented
// form, which the stored document files depend on.
//
// An XmlNode is a handle: copies share the same element, and the tree
// lives as long as one handle to any of its elements does. The tree is
// held in pugixml's document, which keeps the texts in UTF-8 in a few
// large blocks; handles convert names and values when they are asked.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pugi {
struct xml_node_struct;
}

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
    struct Tree;

    XmlNode() = default;  // the empty handle

    // A new top element, not attached to anything.
    static XmlNode CreateTop(const wxString& name);

    // Parses `text` and returns its first top-level element whose name
    // equals `expectedTag` (letter case ignored); any top-level element
    // when `expectedTag` is empty. `results` may be null.
    static XmlNode Parse(const wxString& text, const wxString& expectedTag, XmlResults* results);
    // The same for UTF-16LE bytes (a leading byte-order mark is skipped),
    // without the detour through a wide text.
    static XmlNode ParseUtf16LE(const void* data, size_t size, const wxString& expectedTag, XmlResults* results);

    // Reads a file in UTF-8 or UTF-16 (told by its byte-order mark) and
    // parses it as Parse does. A missing file gives XmlErrorFileNotFound;
    // a folder or a file that cannot be read gives XmlErrorFileRead.
    static XmlNode ParseFile(const wxString& path, const wxString& expectedTag, XmlResults* results);

    bool IsEmpty() const { return !m_node; }
    explicit operator bool() const { return !IsEmpty(); }
    bool operator==(const XmlNode& other) const { return m_node == other.m_node; }
    bool operator!=(const XmlNode& other) const { return m_node != other.m_node; }

    wxString GetName() const;
    void SetName(const wxString& name);

    // Adds a child element at the end and returns it; an empty handle when
    // this handle is empty.
    XmlNode AddChild(const wxString& name);
    // Names may also be given as UTF-8 (in practice ASCII literals), which
    // spares the wide text: writers and readers of large trees use them.
    XmlNode AddChild(const char* name);
    // Appends text content.
    void AddText(const wxString& text);

    // Adds an attribute after the existing ones (a second one of the same
    // name is kept, as the writer must keep insertion order).
    void AddAttribute(const wxString& name, const wxString& value);
    void AddAttribute(const char* name, const wxString& value);
    void AddAttribute(const char* name, const char* value);
    // Replaces the value of the first attribute of that name, or adds it.
    void SetAttribute(const wxString& name, const wxString& value);
    bool DeleteAttribute(const wxString& name);

    // Looks up an attribute by name (letter case ignored); none when absent.
    std::optional<wxString> FindAttribute(const wxString& name) const;
    wxString GetAttribute(const wxString& name, const wxString& fallback = wxString()) const;
    wxString GetAttribute(const char* name, const wxString& fallback = wxString()) const;
    bool HasAttribute(const wxString& name) const;
    // The stored UTF-8 text of an attribute, null when absent: for readers
    // of many attributes that convert into buffers of their own. It stays
    // valid while the attribute is neither changed nor deleted and the
    // tree lives.
    const char* FindAttributeUtf8(const char* name) const;
    // Several at once, in one pass over the attributes: values[i] is the
    // text of the first attribute named names[i], or null.
    void FindAttributesUtf8(const char* const names[], const char* values[], size_t count) const;
    int AttributeCount() const;
    wxString AttributeName(int index) const;
    wxString AttributeValue(int index) const;

    // Child elements, all or those of one name (letter case ignored).
    int ChildCount() const;
    int ChildCount(const wxString& name) const;
    int ChildCount(const char* name) const;
    XmlNode GetChild(int index) const;
    XmlNode GetChild(const wxString& name, int index = 0) const;
    XmlNode GetChild(const char* name, int index = 0) const;
    XmlNode GetParent() const;
    // The next element after this one under the same parent whose name
    // equals `name` (letter case ignored); for walking long lists.
    XmlNode GetNextSibling(const char* name) const;
    // Detaches this element from its parent; the handle stays valid.
    void Detach();

    // The element's text content (all text parts joined).
    wxString GetText() const;
    int TextCount() const;

    // The element and its subtree in the kit's indented form: each element
    // on a line of its own, one blank of indent per level, LF line ends.
    // An empty handle gives an empty text.
    wxString ToString() const;
    // The same text as UTF-16LE bytes, optionally behind the byte-order mark.
    std::string ToUtf16LE(bool withBom) const;
    // The same handed to `sink` in pieces of some tens of kilobytes, so
    // that a writer never holds the whole text.
    using ByteSink = std::function<void(const char* data, size_t size)>;
    void WriteUtf16LE(bool withBom, const ByteSink& sink) const;

    // Writes "<?xml version=\"1.0\" encoding=\"utf-16\"?>" and the tree as
    // UTF-16LE with byte-order mark. The file is replaced only when the
    // whole text was written.
    bool WriteFile(const wxString& path) const;

private:
    XmlNode(std::shared_ptr<Tree> tree, pugi::xml_node_struct* node) : m_tree(std::move(tree)), m_node(node) {}
    std::shared_ptr<Tree> m_tree;
    pugi::xml_node_struct* m_node = nullptr;
};

// Escapes text for attribute values and element content in the kit's form.
wxString XmlEscape(const wxString& text, bool inAttribute);

}  // namespace xmlkit
