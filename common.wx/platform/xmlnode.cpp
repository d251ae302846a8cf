/*
 * Parses XML from texts, bytes or files into pugixml trees, reads and edits them through handles,
 * and writes them back in an indented form. Handles share one Tree, which owns the pugixml
 * document, a holding place for detached elements and a small memory of recent child lookups; the
 * raw node pointer in a handle is valid because that handle also keeps the Tree alive. Reading
 * goes from load_buffer through MapStatus and FindTop to a handle on one top-level element.
 * Writing goes from WriteTree through Open and AppendEscaped into a UTF-8 or UTF-16LE output, and
 * the latter needs a final Flush. Texts are converted between wxString and the stored UTF-8 at the
 * edges.
 */
#include "platform/xmlnode.h"

#include "platform/textencoding.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace xmlkit {

struct XmlNode::Tree {
    pugi::xml_document doc;
    // Detached elements move here: pugixml frees a removed node at once,
    // but a handle to it must stay usable.
    pugi::xml_node limbo;
    // The last children found by position, one for each of the last few
    // parents, so that walking the children of nested elements one by one
    // is linear instead of quadratic.
    struct Found {
        // Null marks an entry that cannot match, since GetChild looks up with a non-null parent
        // only.
        pugi::xml_node_struct* parent = nullptr;
        std::string name;  // UTF-8; empty: any element
        // Position of node among the children of parent that match name, not among all its child
        // nodes.
        int index = -1;
        pugi::xml_node_struct* node = nullptr;
        // Value of the counter `uses` at the last hit or store. Entries never filled stay at 0 and
        // so are taken before any live one is overwritten.
        uint64_t used = 0;
    };
    static constexpr size_t kFound = 4;
    Found found[kFound];
    uint64_t uses = 0;

    // Clearing the parent is enough to disable an entry. AddChild, AddText and Detach call this
    // before they alter a child list, as an entry pairs a node with a position that such a change
    // may shift.
    void Forget() {
        for (Found& f : found)
            f.parent = nullptr;
    }
    // An entry serves only positions at or after its own, because GetChild follows sibling links
    // forwards. With position 4 remembered, asking for 5 starts at 4, while asking for 3 misses
    // and starts at the first child. Names are compared exactly here, so two spellings of one name
    // merely use separate entries.
    Found* Lookup(pugi::xml_node_struct* parent, std::string_view name, int index) {
        for (Found& f : found)
            if (f.parent == parent && f.index <= index && f.name == name) {
                f.used = ++uses;
                return &f;
            }
        return nullptr;
    }
    void Remember(pugi::xml_node_struct* parent, std::string_view name, int index, pugi::xml_node_struct* node) {
        // The same walk again, else the entry used longest ago.
        Found* slot = &found[0];
        for (Found& f : found) {
            if (f.parent == parent && f.name == name) {
                slot = &f;
                break;
            }
            if (f.used < slot->used)
                slot = &f;
        }
        slot->parent = parent;
        // Copies the name: the view may point into a converted text that lives only for the
        // duration of the caller's call.
        slot->name.assign(name);
        slot->index = index;
        slot->node = node;
        slot->used = ++uses;
    }
};

namespace {

// No end-of-line normalisation: a carriage return inside a value must come
// back as it was written.
constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_trim_pcdata;

pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Plain text and CDATA count alike throughout. The writer escapes both, so a CDATA section is
// written back as ordinary escaped text.
bool IsText(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

wxString Str(const char* s) { return textenc::FromUtf8(s, std::strlen(s)); }

// Bytes from 0x80 up pass through unchanged, and no locale is consulted.
char AsciiLower(unsigned c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

// A stored name against an asked one, both UTF-8, letter case ignored:
// ASCII by hand, anything else through wxString's comparison.
bool SameName(const char* stored, std::string_view name) {
    const size_t n = name.size();
    // Most names are stored as they are asked for, or differ in their
    // first letter.
    size_t same = 0;
    // The test for the terminating zero keeps the scan inside `stored` when it is the shorter of
    // the two.
    while (same < n && stored[same] != 0 && stored[same] == name[same])
        ++same;
    if (same == n && stored[n] == 0)
        return true;
    // Cheap refusal for the common miss: "width" against "height" ends here. It holds only when
    // both first bytes are ASCII, as other letters may have case partners of a different byte
    // length.
    if (n && static_cast<unsigned char>(stored[0]) < 0x80 && static_cast<unsigned char>(name[0]) < 0x80 &&
        AsciiLower(static_cast<unsigned char>(stored[0])) != AsciiLower(static_cast<unsigned char>(name[0])))
        return false;
    size_t i = 0;
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(stored[i]);
        const auto x = static_cast<unsigned char>(name[i]);
        if (c == 0)
            return false;
        // Once either side leaves ASCII, the whole names are compared again, not just their rests,
        // because byte positions no longer correspond.
        if (c >= 0x80 || x >= 0x80)
            return Str(stored).IsSameAs(textenc::FromUtf8(name.data(), name.size()), false);
        if (c != x && AsciiLower(c) != AsciiLower(x))
            return false;
    }
    // All n asked bytes have matched by now. For "ab" against a stored "abc" the rest is 'c',
    // which is ASCII, so the names differ.
    const auto rest = static_cast<unsigned char>(stored[i]);
    // A longer stored name can still match when its rest is not ASCII
    // (one asked letter may stand for a longer stored sequence).
    return rest == 0 ? true : rest >= 0x80 && Str(stored).IsSameAs(textenc::FromUtf8(name.data(), n), false);
}

// Gives the first match in stored order, so a later duplicate stays hidden behind it. A null node
// gives a null attribute, which lets callers pass the pointer of an empty handle unchecked.
pugi::xml_attribute FindAttr(pugi::xml_node_struct* node, std::string_view name) {
    if (!node)
        return pugi::xml_attribute();
    for (pugi::xml_attribute a : Node(node).attributes())
        if (SameName(a.name(), name))
            return a;
    return pugi::xml_attribute();
}

// Where the writer puts its text: UTF-8 as it is, or UTF-16LE converted
// in large pieces (the file form, without a UTF-8 copy of the whole text).
class Utf8Out {
public:
    explicit Utf8Out(std::string& out) : m_out(out) {}
    void Append(const char* s, size_t n) { m_out.append(s, n); }
    void Append(const char* s) { m_out.append(s); }
    void Put(char c) { m_out += c; }
    void Repeat(char c, size_t n) { m_out.append(n, c); }
    // Nothing is held back here; it exists so that WriteTree can end both kinds of output in the
    // same way.
    void Flush() {}

private:
    std::string& m_out;
};

// Collects UTF-8 in a fixed buffer and converts it when the buffer fills. There is no flush on
// destruction, so text still in the buffer is lost unless Flush is called last.
class Utf16Out {
public:
    // Only a reference is kept: the sink must be a named object that outlives this one.
    explicit Utf16Out(const XmlNode::ByteSink& sink) : m_sink(sink) {}
    void Append(const char* s, size_t n) {
        // What is buffered goes out first, so order is kept even when a large piece bypasses the
        // buffer. With 65,000 bytes held, adding 1,000 exceeds 65,536: the 65,000 are sent and the
        // 1,000 start the buffer again.
        if (m_used + n > kSize) {
            Flush();
            if (n > kSize) {
                Send(s, n);
                return;
            }
        }
        std::memcpy(m_buf.get() + m_used, s, n);
        m_used += n;
    }
    void Append(const char* s) { Append(s, std::strlen(s)); }
    // For single ASCII characters only; feeding a longer UTF-8 sequence byte by byte could let a
    // flush split it.
    void Put(char c) {
        if (m_used == kSize)
            Flush();
        m_buf[m_used++] = c;
    }
    void Repeat(char c, size_t n) {
        for (; n; --n)
            Put(c);
    }
    // Whole texts only ever go in, so a piece never ends inside a character.
    void Flush() {
        Send(m_buf.get(), m_used);
        m_used = 0;
    }

private:
    void Send(const char* s, size_t n) {
        // An empty buffer never reaches the sink, so a second Flush is harmless.
        if (n == 0)
            return;
        // The string is reused to keep its capacity. The pointer given to the sink is therefore
        // good only during the call, and a sink that needs the bytes later must copy them.
        m_converted.clear();
        textenc::AppendUtf8AsUtf16LE(m_converted, s, n);
        m_sink(m_converted.data(), m_converted.size());
    }

    static constexpr size_t kSize = 64 * 1024;
    const XmlNode::ByteSink& m_sink;
    std::unique_ptr<char[]> m_buf{new char[kSize]};
    size_t m_used = 0;
    std::string m_converted;
};

template <typename Out>
void Indent(Out& out, int level) { out.Repeat(' ', static_cast<size_t>(level)); }

template <typename Out>
void AppendEscaped(Out& out, const char* s, bool inAttribute) {
    // Start of the stretch not yet written. Ordinary characters just extend it, and it is written
    // in one piece before each entity and at the end: "a<b" goes out as "a", "&lt;", "b".
    const char* run = s;
    for (; *s; ++s) {
        const char* entity;
        switch (*s) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '\t': entity = "&#09;"; break;
            // A line feed inside a value is written as a reference, so it cannot break the
            // one-line-per-element layout.
            case '\n': entity = "&#10;"; break;
            // Without this a quote ends the value early and the file
            // cannot be read back.
            case '"':
                if (!inAttribute)
                    continue;
                entity = "&quot;";
                break;
            default: continue;
        }
        out.Append(run, static_cast<size_t>(s - run));
        out.Append(entity);
        run = s + 1;
    }
    out.Append(run, static_cast<size_t>(s - run));
}

// Tells the writer which of three forms to use: self-closed, text on one line, or children on
// lines of their own. It stops at the first element, since that alone settles the form. An empty
// text node still counts as content, so an element given an empty text is written as <a></a> and
// not <a/>.
bool HasContent(const pugi::xml_node& n, bool& hasElement) {
    bool any = false;
    hasElement = false;
    for (pugi::xml_node c : n.children()) {
        if (c.type() == pugi::node_element) {
            hasElement = true;
            return true;
        }
        any = any || IsText(c);
    }
    return any;
}

// An element whose start tag is written and whose children are not finished: `next` is the child
// to write next, and `level` is the indent of the children, one more than that of the element.
struct Frame {
    pugi::xml_node element;
    pugi::xml_node next;
    int level;
};

// Writes the start of an element, its whole content when that holds no
// child element, or pushes it for its children.
template <typename Out>
void Open(const pugi::xml_node& e, int level, Out& out, std::vector<Frame>& stack) {
    Indent(out, level);
    out.Put('<');
    out.Append(e.name());
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
        out.Put(' ');
        out.Append(a.name());
        out.Append("=\"", 2);
        AppendEscaped(out, a.value(), true);
        out.Put('"');
    }
    bool hasElement = false;
    if (!HasContent(e, hasElement)) {
        out.Append("/>\n", 3);
        return;
    }
    out.Put('>');
    if (!hasElement) {
        // Without child elements the text parts are written side by side on the tag's own line, so
        // no blanks or line ends are added to the value.
        for (pugi::xml_node c : e.children())
            if (IsText(c))
                AppendEscaped(out, c.value(), false);
        out.Append("</", 2);
        out.Append(e.name());
        out.Append(">\n", 2);
        return;
    }
    out.Put('\n');
    stack.push_back({e, e.first_child(), level + 1});
}

// The kit's indented form; iterative, so that deep trees cannot exhaust
// the stack.
template <typename Out>
void WriteTree(const pugi::xml_node& top, Out& out) {
    std::vector<Frame> stack;
    // For <a><b>x</b></a> this writes "<a>" and pushes a frame of level 1; the loop then writes "
    // <b>x</b>" and, when no child is left, "</a>" at indent 0.
    Open(top, 0, out, stack);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.next) {
            // Frames start at level 1, so this indent is never negative, which the cast in Indent
            // relies on.
            Indent(out, f.level - 1);
            out.Append("</", 2);
            out.Append(f.element.name());
            out.Append(">\n", 2);
            stack.pop_back();
            continue;
        }
        // Child and level are copied, and the frame is advanced, before Open is called: Open may
        // push onto the stack, which can move its storage and leave `f` dangling.
        const pugi::xml_node c = f.next;
        const int level = f.level;
        f.next = c.next_sibling();
        // Text beside child elements gets a line of its own. The blanks and line end added around
        // it are trimmed again by the parse flags when the text is read.
        if (IsText(c)) {
            Indent(out, level);
            AppendEscaped(out, c.value(), false);
            out.Put('\n');
        } else if (c.type() == pugi::node_element) {
            Open(c, level, out, stack);
        }
    }
    out.Flush();
}

// Translates pugixml's status into the kit's stable numbers. `atEnd` and `blank` split statuses
// that pugixml reports as one: "<a><b>" ends with elements open and gives XmlErrorMissingEndTag,
// while a text of blanks gives XmlErrorEmpty and a lone comment XmlErrorNoElements.
int MapStatus(pugi::xml_parse_status status, bool atEnd, bool blank) {
    switch (status) {
        case pugi::status_ok: return XmlErrorNone;
        case pugi::status_file_not_found: return XmlErrorFileNotFound;
        case pugi::status_io_error: return XmlErrorFileRead;
        case pugi::status_out_of_memory: return XmlErrorOutOfMemory;
        case pugi::status_bad_pi:
        case pugi::status_bad_doctype: return XmlErrorBadDeclaration;
        case pugi::status_bad_comment: return XmlErrorBadComment;
        case pugi::status_bad_cdata: return XmlErrorBadCData;
        case pugi::status_bad_pcdata: return XmlErrorBadText;
        case pugi::status_bad_start_element: return atEnd ? XmlErrorMissingEndTag : XmlErrorBadStartTag;
        case pugi::status_bad_attribute: return XmlErrorBadAttribute;
        case pugi::status_bad_end_element: return XmlErrorBadEndTag;
        case pugi::status_end_element_mismatch: return atEnd ? XmlErrorMissingEndTag : XmlErrorUnmatchedEndTag;
        case pugi::status_no_document_element: return blank ? XmlErrorEmpty : XmlErrorNoElements;
        default: return XmlErrorSyntax;
    }
}

// Line and column (1-based, in characters) of a byte offset into UTF-8 text.
void Position(const std::string& utf8, ptrdiff_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    // A negative offset counts as the start, and one past the text as its end.
    size_t end = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), utf8.size());
    for (size_t i = 0; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
}

// The first top-level element of the asked name (any name when empty).
pugi::xml_node FindTop(const pugi::xml_document& doc, const wxString& expectedTag) {
    // Only direct children of the document are tested; an element of that name deeper down is not
    // found.
    const std::string tag = textenc::ToUtf8(expectedTag);
    for (pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_element && (tag.empty() || SameName(n.name(), tag)))
            return n;
    return pugi::xml_node();
}

bool WriteBytesReplacing(const std::string& target, const std::string& bytes) {
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the target in a single step. The process number keeps two programs saving the same
    // file from sharing a temporary.
    std::string temp = target + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        // The scope around the stream closes it before the rename. A full disk may show only at
        // the flush, hence the state is tested after it.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// The whole file, through the C library: a folder opens like a file and
// fails only at reading, where the standard streams throw instead of
// answering. Missing files are told from unreadable ones.
int ReadWholeFile(const wxString& path, std::string& bytes) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.fn_str(), "rb"), &std::fclose);
    // ENOTDIR means that a part of the path is not a folder, so the file cannot exist and counts
    // as missing.
    if (!file)
        return errno == ENOENT || errno == ENOTDIR ? XmlErrorFileNotFound : XmlErrorFileRead;
    char buffer[64 * 1024];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, count);
    // fread gives 0 both at the end and on failure; only ferror tells them apart. Bytes read
    // before a failure stay in `bytes`, so callers must look at the result first.
    return std::ferror(file.get()) ? XmlErrorFileRead : XmlErrorNone;
}

}  // namespace

wxString XmlErrorText(int error) {
    switch (error) {
        case XmlErrorNone: return "No error";
        case XmlErrorEmpty: return "No XML data";
        case XmlErrorSyntax: return "Syntax error";
        case XmlErrorBadStartTag: return "Malformed start tag";
        case XmlErrorBadAttribute: return "Malformed attribute";
        case XmlErrorMissingEndTag: return "Missing end tag";
        case XmlErrorUnmatchedEndTag: return "End tag does not match its start tag";
        case XmlErrorBadEndTag: return "Malformed end tag";
        case XmlErrorBadComment: return "Malformed comment";
        case XmlErrorBadCData: return "Malformed CDATA section";
        case XmlErrorBadDeclaration: return "Malformed declaration or processing instruction";
        case XmlErrorBadText: return "Malformed text";
        case XmlErrorNoElements: return "No element found";
        case XmlErrorFirstTagNotFound: return "First tag not found";
        case XmlErrorFileNotFound: return "File not found";
        case XmlErrorFileRead: return "File cannot be read";
        case XmlErrorOutOfMemory: return "Out of memory";
        default: return "Unknown error";
    }
}

// Uses the writer's own escaping, so the result equals what a tree would contain: a"b becomes
// a&quot;b for an attribute and stays as it is for content.
wxString XmlEscape(const wxString& text, bool inAttribute) {
    std::string utf8;
    Utf8Out out(utf8);
    AppendEscaped(out, textenc::ToUtf8(text).c_str(), inAttribute);
    return textenc::FromUtf8(utf8);
}

XmlNode XmlNode::CreateTop(const wxString& name) {
    auto tree = std::make_shared<Tree>();
    // The element's memory belongs to the document inside the Tree. Moving the shared pointer does
    // not move the Tree, so the node pointer stays good.
    pugi::xml_node top = tree->doc.append_child(textenc::ToUtf8(name).c_str());
    return XmlNode(std::move(tree), top.internal_object());
}

XmlNode XmlNode::Parse(const wxString& text, const wxString& expectedTag, XmlResults* results) {
    XmlResults local;
    XmlResults& res = results ? *results : local;
    // Cleared first, so that a reused results object does not carry over an earlier error.
    res = XmlResults();

    const std::string utf8 = textenc::ToUtf8(text);
    auto tree = std::make_shared<Tree>();
    // load_buffer parses a copy of its own, which leaves `utf8` intact for the offset search and
    // Position below.
    pugi::xml_parse_result pr = tree->doc.load_buffer(utf8.data(), utf8.size(), kParseFlags, pugi::encoding_utf8);
    bool blank = utf8.find_first_not_of(" \t\r\n") == std::string::npos;
    // pugixml reports a document that ends inside an open element at its
    // last character; no further markup after the offset means the end tag
    // is missing rather than wrong.
    size_t offset = pr.offset < 0 ? 0 : static_cast<size_t>(pr.offset);
    bool atEnd = offset >= utf8.size() || utf8.find('<', offset) == std::string::npos;
    res.error = MapStatus(pr.status, atEnd, blank);
    if (res.error != XmlErrorNone)
        Position(utf8, pr.offset, res.line, res.column);

    // With a missing or unmatched end tag, what was parsed up to that point is still returned. A
    // non-empty handle therefore does not prove success; callers that need the whole document must
    // check the error.
    bool deliverPartial = res.error == XmlErrorNone || res.error == XmlErrorMissingEndTag ||
                          res.error == XmlErrorUnmatchedEndTag;
    pugi::xml_node found = FindTop(tree->doc, expectedTag);
    if (!found) {
        // A parse error takes precedence over the missing element. Only a well-formed document
        // reports XmlErrorFirstTagNotFound, which has no position.
        if (res.error == XmlErrorNone) {
            res.error = XmlErrorFirstTagNotFound;
            res.line = 0;
            res.column = 0;
        }
        return XmlNode();
    }
    if (!deliverPartial)
        return XmlNode();
    return XmlNode(std::move(tree), found.internal_object());
}

XmlNode XmlNode::ParseUtf16LE(const void* data, size_t size, const wxString& expectedTag, XmlResults* results) {
    auto* p = static_cast<const unsigned char*>(data);
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        p += 2;
        size -= 2;
    }
    // Drops a trailing half unit: 7 bytes are read as 6.
    size &= ~size_t(1);
    auto tree = std::make_shared<Tree>();
    const pugi::xml_parse_result pr = tree->doc.load_buffer(p, size, kParseFlags, pugi::encoding_utf16_le);
    // Only full success returns from here. A parse error and a missing expected element both go on
    // to Parse, which may still deliver a partial tree.
    if (pr.status == pugi::status_ok) {
        if (pugi::xml_node found = FindTop(tree->doc, expectedTag)) {
            if (results)
                *results = XmlResults();
            return XmlNode(std::move(tree), found.internal_object());
        }
    }
    // The error and its position as the text reader reports them; errors
    // are rare, so the second pass costs nothing that matters.
    return Parse(textenc::FromUtf16LE(p, size), expectedTag, results);
}

XmlNode XmlNode::ParseFile(const wxString& path, const wxString& expectedTag, XmlResults* results) {
    XmlResults local;
    XmlResults& res = results ? *results : local;
    try {
        std::string bytes;
        // Records the outcome of reading; on success Parse clears it and reports its own.
        res = XmlResults{ReadWholeFile(path, bytes), 0, 0};
        if (res.error != XmlErrorNone)
            return XmlNode();
        return Parse(textenc::FromBytesByBom(bytes.data(), bytes.size()), expectedTag, results);
    } catch (const std::bad_alloc&) {
        res = XmlResults{XmlErrorOutOfMemory, 0, 0};
    } catch (const std::exception&) {
        res = XmlResults{XmlErrorFileRead, 0, 0};
    }
    return XmlNode();
}

wxString XmlNode::GetName() const { return m_node ? Str(Node(m_node).name()) : wxString(); }

void XmlNode::SetName(const wxString& name) {
    if (m_node)
        Node(m_node).set_name(textenc::ToUtf8(name).c_str());
}

XmlNode XmlNode::AddChild(const wxString& name) { return AddChild(textenc::ToUtf8(name).c_str()); }

XmlNode XmlNode::AddChild(const char* name) {
    if (!m_node)
        return XmlNode();
    // Remembered positions are dropped before the list of children changes.
    m_tree->Forget();
    pugi::xml_node child = Node(m_node).append_child(name);
    return XmlNode(m_tree, child.internal_object());
}

void XmlNode::AddText(const wxString& text) {
    if (!m_node)
        return;
    m_tree->Forget();
    // Adds a separate text node per call. After "a" and "b", TextCount gives 2 and GetText "ab";
    // once an element holding only these is written and read back, they are one part.
    Node(m_node).append_child(pugi::node_pcdata).set_value(textenc::ToUtf8(text).c_str());
}

void XmlNode::AddAttribute(const wxString& name, const wxString& value) {
    AddAttribute(textenc::ToUtf8(name).c_str(), value);
}

void XmlNode::AddAttribute(const char* name, const wxString& value) {
    AddAttribute(name, textenc::ToUtf8(value).c_str());
}

void XmlNode::AddAttribute(const char* name, const char* value) {
    // The other overloads end here, so an empty handle is ignored for all of them. Attributes are
    // not children, so the remembered positions can stay.
    if (m_node)
        Node(m_node).append_attribute(name).set_value(value);
}

void XmlNode::SetAttribute(const wxString& name, const wxString& value) {
    if (!m_node)
        return;
    // The match ignores letter case and only the value is replaced: setting "ID" on an element
    // that holds "id" keeps the stored spelling.
    if (pugi::xml_attribute a = FindAttr(m_node, textenc::ToUtf8(name)))
        a.set_value(textenc::ToUtf8(value).c_str());
    else
        AddAttribute(name, value);
}

bool XmlNode::DeleteAttribute(const wxString& name) {
    // Removes only the first match; a duplicate behind it becomes the one that lookups find. An
    // empty handle yields a null attribute, and the next line then gives false without touching
    // the node.
    pugi::xml_attribute a = FindAttr(m_node, textenc::ToUtf8(name));
    return a && Node(m_node).remove_attribute(a);
}

// Keeps an absent attribute apart from one with an empty value, which GetAttribute with its
// default fallback cannot do.
std::optional<wxString> XmlNode::FindAttribute(const wxString& name) const {
    if (pugi::xml_attribute a = FindAttr(m_node, textenc::ToUtf8(name)))
        return Str(a.value());
    return std::nullopt;
}

wxString XmlNode::GetAttribute(const wxString& name, const wxString& fallback) const {
    return GetAttribute(textenc::ToUtf8(name).c_str(), fallback);
}

wxString XmlNode::GetAttribute(const char* name, const wxString& fallback) const {
    pugi::xml_attribute a = FindAttr(m_node, name);
    // The fallback stands in for an absent attribute only; one that is present but empty gives an
    // empty text.
    return a ? Str(a.value()) : fallback;
}

const char* XmlNode::FindAttributeUtf8(const char* name) const {
    pugi::xml_attribute a = FindAttr(m_node, name);
    return a ? a.value() : nullptr;
}

void XmlNode::FindAttributesUtf8(const char* const names[], const char* values[], size_t count) const {
    // Cleared first, since null serves below as "not found yet" and is also the answer for an
    // empty handle. An empty value still counts as found, because pugixml returns an empty string
    // and not null.
    for (size_t i = 0; i < count; ++i)
        values[i] = nullptr;
    if (!m_node)
        return;
    for (pugi::xml_attribute a = Node(m_node).first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        // Names are nearly always stored as they are asked for: that test
        // needs no length, and only a miss takes the case-blind one.
        for (size_t i = 0; i < count; ++i)
            if (!values[i] && (std::strcmp(name, names[i]) == 0 || SameName(name, names[i]))) {
                // The first attribute of a name wins, and each attribute fills one slot at most.
                // The names asked for should thus differ in more than letter case.
                values[i] = a.value();
                break;
            }
    }
}

bool XmlNode::HasAttribute(const wxString& name) const { return bool(FindAttr(m_node, textenc::ToUtf8(name))); }

int XmlNode::AttributeCount() const {
    int n = 0;
    if (m_node)
        for ([[maybe_unused]] pugi::xml_attribute a : Node(m_node).attributes())
            ++n;
    return n;
}

// Counts the index down to 0 along the attribute list, so a loop over positions is quadratic. A
// position out of range gives an empty text.
wxString XmlNode::AttributeName(int index) const {
    if (m_node && index >= 0)
        for (pugi::xml_attribute a : Node(m_node).attributes())
            if (index-- == 0)
                return Str(a.name());
    return wxString();
}

wxString XmlNode::AttributeValue(int index) const {
    if (m_node && index >= 0)
        for (pugi::xml_attribute a : Node(m_node).attributes())
            if (index-- == 0)
                return Str(a.value());
    return wxString();
}

// Walks the children on each call; a loop over them should take the count once and not in its
// condition.
int XmlNode::ChildCount() const {
    int n = 0;
    if (m_node)
        for (pugi::xml_node c : Node(m_node).children())
            n += c.type() == pugi::node_element;
    return n;
}

int XmlNode::ChildCount(const wxString& name) const { return ChildCount(textenc::ToUtf8(name).c_str()); }

// An empty name is not a wildcard here, unlike in GetChild: no named element matches it.
int XmlNode::ChildCount(const char* name) const {
    int n = 0;
    if (m_node)
        for (pugi::xml_node c : Node(m_node).children())
            n += c.type() == pugi::node_element && SameName(c.name(), name);
    return n;
}

XmlNode XmlNode::GetChild(int index) const { return GetChild("", index); }

XmlNode XmlNode::GetChild(const wxString& name, int index) const {
    return GetChild(textenc::ToUtf8(name).c_str(), index);
}

// Finds the index-th matching child, starting from the remembered position when one applies.
// Though const, it changes the lookup memory in the shared Tree, so threads using handles of one
// tree need a lock even for reading.
XmlNode XmlNode::GetChild(const char* nameText, int index) const {
    if (!m_node || index < 0)
        return XmlNode();
    // An empty name takes every element (the positional lookup); an element
    // cannot have an empty name.
    const std::string_view name(nameText);
    const bool anyName = name.empty();
    Tree& t = *m_tree;
    pugi::xml_node c = Node(m_node).first_child();
    int seen = 0;
    // The remembered node is tested again by the loop, so `seen` starts at its own position. With
    // 4 remembered and 6 asked, the loop counts 4, 5, 6 and returns at the third match. Nested
    // walks keep separate entries for up to four parents.
    if (const Tree::Found* f = t.Lookup(m_node, name, index)) {
        c = Node(f->node);
        seen = f->index;
    }
    for (; c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || (!anyName && !SameName(c.name(), name)))
            continue;
        if (seen == index) {
            // Only a hit is stored; asking past the end leaves the entry as it was.
            t.Remember(m_node, name, index, c.internal_object());
            return XmlNode(m_tree, c.internal_object());
        }
        ++seen;
    }
    return XmlNode();
}

XmlNode XmlNode::GetNextSibling(const char* name) const {
    if (!m_node)
        return XmlNode();
    // Top elements and detached ones have no siblings to offer.
    const pugi::xml_node parent = Node(m_node).parent();
    // A top element's parent is the document, which is not an element. The holding place for
    // detached elements is one, so it has to be excluded by comparison.
    if (!parent || parent.type() != pugi::node_element || parent == m_tree->limbo)
        return XmlNode();
    // Starts at this element and needs no lookup memory: get the first with GetChild(name), then
    // step on until the handle is empty.
    for (pugi::xml_node c = Node(m_node).next_sibling(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && SameName(c.name(), name))
            return XmlNode(m_tree, c.internal_object());
    return XmlNode();
}

XmlNode XmlNode::GetParent() const {
    if (!m_node)
        return XmlNode();
    pugi::xml_node parent = Node(m_node).parent();
    if (!parent || parent.type() != pugi::node_element || parent == m_tree->limbo)
        return XmlNode();
    return XmlNode(m_tree, parent.internal_object());
}

void XmlNode::Detach() {
    // GetParent is empty for an empty handle, a top element and one already detached, so for these
    // nothing happens.
    if (!GetParent())
        return;
    Tree& t = *m_tree;
    t.Forget();
    // Created at the first detach, as a nameless element directly under the document, so trees
    // that never detach do not carry it.
    if (!t.limbo)
        t.limbo = t.doc.append_child(pugi::node_element);
    // A move within the same document relinks the node and keeps its address, so handles to it and
    // its subtree stay valid. Its memory is held until the whole tree goes.
    t.limbo.append_move(Node(m_node));
}

wxString XmlNode::GetText() const {
    if (!m_node)
        return wxString();
    // Joined as UTF-8 and converted once. Only direct text counts: <a>x<b>y</b>z</a> gives "xz".
    std::string out;
    for (pugi::xml_node c : Node(m_node).children())
        if (IsText(c))
            out += c.value();
    return textenc::FromUtf8(out);
}

int XmlNode::TextCount() const {
    int n = 0;
    if (m_node)
        for (pugi::xml_node c : Node(m_node).children())
            n += IsText(c);
    return n;
}

wxString XmlNode::ToString() const {
    if (!m_node)
        return wxString();
    std::string utf8;
    Utf8Out out(utf8);
    WriteTree(Node(m_node), out);
    return textenc::FromUtf8(utf8);
}

void XmlNode::WriteUtf16LE(bool withBom, const ByteSink& sink) const {
    // The mark goes to the sink as a piece of its own, even for an empty handle, which sends
    // nothing else.
    if (withBom)
        sink("\xFF\xFE", 2);
    if (!m_node)
        return;
    Utf16Out out(sink);
    WriteTree(Node(m_node), out);
}

std::string XmlNode::ToUtf16LE(bool withBom) const {
    std::string bytes;
    WriteUtf16LE(withBom, [&bytes](const char* data, size_t size) { bytes.append(data, size); });
    return bytes;
}

bool XmlNode::WriteFile(const wxString& path) const {
    // The length is given so that the two bytes are taken as they are. The whole file is gathered
    // here before the disk is touched.
    std::string bytes("\xFF\xFE", 2);
    // A named ByteSink, because Utf16Out keeps a reference; a lambda passed directly would become
    // a temporary that is gone before the first flush.
    const ByteSink sink = [&bytes](const char* data, size_t size) { bytes.append(data, size); };
    {
        Utf16Out out(sink);
        out.Append("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n");
        if (m_node)
            WriteTree(Node(m_node), out);
        // Needed for an empty handle, where WriteTree and its flush do not run and the declaration
        // is still buffered. After a tree it finds the buffer empty and sends nothing.
        out.Flush();
    }
    return WriteBytesReplacing(std::string(path.fn_str()), bytes);
}

}  // namespace xmlkit
