#include "platform/xmlnode.h"

#include "platform/textencoding.h"

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace xmlkit {

struct XmlNode::Element {
    wxString name;
    std::vector<std::pair<wxString, wxString>> attrs;
    std::vector<std::shared_ptr<Element>> children;
    std::vector<wxString> texts;
    // Content order for writing: true is the next text, false the next child.
    std::vector<bool> order;
    std::weak_ptr<Element> parent;
    // Last named lookup, so that walking children of one name by index is
    // linear instead of quadratic.
    mutable wxString lastName;
    mutable int lastIndex = -1;
    mutable size_t lastPos = 0;

    ~Element() {
        // Tear deep trees down without recursion: children that nobody
        // else holds hand their own children to this loop first.
        std::vector<std::shared_ptr<Element>> pending = std::move(children);
        while (!pending.empty()) {
            std::shared_ptr<Element> e = std::move(pending.back());
            pending.pop_back();
            if (e.use_count() == 1) {
                for (auto& c : e->children)
                    pending.push_back(std::move(c));
                e->children.clear();
            }
        }
    }
};

namespace {

constexpr int kMaxDepth = 10000;

bool SameName(const wxString& a, const wxString& b) { return a.IsSameAs(b, false); }

void Indent(wxString& out, int level) { out.append(static_cast<size_t>(level), ' '); }

void Write(const XmlNode::Element& e, int level, wxString& out);

void WriteChildren(const XmlNode::Element& e, int level, wxString& out) {
    size_t child = 0, text = 0;
    for (bool isText : e.order) {
        if (isText) {
            Indent(out, level);
            out += XmlEscape(e.texts[text++], false);
            out += '\n';
        } else {
            Write(*e.children[child++], level, out);
        }
    }
}

void Write(const XmlNode::Element& e, int level, wxString& out) {
    Indent(out, level);
    out += '<';
    out += e.name;
    for (const auto& [name, value] : e.attrs) {
        out += ' ';
        out += name;
        out += "=\"";
        out += XmlEscape(value, true);
        out += '"';
    }
    if (e.order.empty()) {
        out += "/>\n";
        return;
    }
    out += '>';
    if (e.children.empty()) {
        for (const auto& t : e.texts)
            out += XmlEscape(t, false);
    } else {
        out += '\n';
        WriteChildren(e, level + 1, out);
        Indent(out, level);
    }
    out += "</";
    out += e.name;
    out += ">\n";
}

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

wxString Str(const pugi::char_t* s) { return textenc::FromUtf8(s, std::char_traits<char>::length(s)); }

}  // namespace

// Builds our element tree from a pugixml tree, iteratively so that deep
// input cannot exhaust the stack.
class XmlBuilder {
public:
    static std::shared_ptr<XmlNode::Element> Build(pugi::xml_node top, bool& tooDeep) {
        auto root = std::make_shared<XmlNode::Element>();
        struct Frame {
            pugi::xml_node src;
            XmlNode::Element* dst;
            int depth;
        };
        std::vector<Frame> stack{{top, root.get(), 0}};
        while (!stack.empty()) {
            Frame f = stack.back();
            stack.pop_back();
            f.dst->name = Str(f.src.name());
            for (pugi::xml_attribute a : f.src.attributes())
                f.dst->attrs.emplace_back(Str(a.name()), Str(a.value()));
            std::vector<Frame> kids;
            for (pugi::xml_node n : f.src.children()) {
                if (n.type() == pugi::node_element) {
                    if (f.depth + 1 >= kMaxDepth) {
                        tooDeep = true;
                        continue;
                    }
                    auto child = std::make_shared<XmlNode::Element>();
                    f.dst->children.push_back(child);
                    f.dst->order.push_back(false);
                    kids.push_back({n, child.get(), f.depth + 1});
                } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                    f.dst->texts.push_back(Str(n.value()));
                    f.dst->order.push_back(true);
                }
            }
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(*it);
        }
        LinkParents(root);
        return root;
    }

    static void LinkParents(const std::shared_ptr<XmlNode::Element>& root) {
        std::vector<std::shared_ptr<XmlNode::Element>> pending{root};
        while (!pending.empty()) {
            auto e = std::move(pending.back());
            pending.pop_back();
            for (auto& c : e->children) {
                c->parent = e;
                pending.push_back(c);
            }
        }
    }
};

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

wxString XmlEscape(const wxString& text, bool inAttribute) {
    wxString out;
    out.reserve(text.length());
    for (wxUniChar ch : text) {
        switch (ch.GetValue()) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\t': out += "&#09;"; break;
            case '\n': out += "&#10;"; break;
            // Without this a quote ends the value early and the file
            // cannot be read back.
            case '"':
                if (inAttribute) {
                    out += "&quot;";
                    break;
                }
                out += ch;
                break;
            default: out += ch;
        }
    }
    return out;
}

XmlNode XmlNode::CreateTop(const wxString& name) {
    auto e = std::make_shared<Element>();
    e->name = name;
    return XmlNode(std::move(e));
}

XmlNode XmlNode::Parse(const wxString& text, const wxString& expectedTag, XmlResults* results) {
    XmlResults local;
    XmlResults& res = results ? *results : local;
    res = XmlResults();

    std::string utf8 = textenc::ToUtf8(text);
    pugi::xml_document doc;
    // No end-of-line normalisation: a carriage return inside a value must
    // come back as it was written.
    const unsigned flags = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_trim_pcdata;
    pugi::xml_parse_result pr = doc.load_buffer(utf8.data(), utf8.size(), flags, pugi::encoding_utf8);
    bool blank = utf8.find_first_not_of(" \t\r\n") == std::string::npos;
    // pugixml reports a document that ends inside an open element at its
    // last character; no further markup after the offset means the end tag
    // is missing rather than wrong.
    size_t offset = pr.offset < 0 ? 0 : static_cast<size_t>(pr.offset);
    bool atEnd = offset >= utf8.size() || utf8.find('<', offset) == std::string::npos;
    res.error = MapStatus(pr.status, atEnd, blank);
    if (res.error != XmlErrorNone)
        Position(utf8, pr.offset, res.line, res.column);

    bool deliverPartial = res.error == XmlErrorNone || res.error == XmlErrorMissingEndTag ||
                          res.error == XmlErrorUnmatchedEndTag;
    pugi::xml_node found;
    for (pugi::xml_node n : doc.children()) {
        if (n.type() != pugi::node_element)
            continue;
        if (expectedTag.empty() || SameName(Str(n.name()), expectedTag)) {
            found = n;
            break;
        }
    }
    if (!found) {
        if (res.error == XmlErrorNone) {
            res.error = XmlErrorFirstTagNotFound;
            res.line = 0;
            res.column = 0;
        }
        return XmlNode();
    }
    if (!deliverPartial)
        return XmlNode();
    bool tooDeep = false;
    XmlNode node(XmlBuilder::Build(found, tooDeep));
    if (tooDeep && res.error == XmlErrorNone)
        res.error = XmlErrorSyntax;
    return node;
}

XmlNode XmlNode::ParseFile(const wxString& path, const wxString& expectedTag, XmlResults* results) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    if (!in) {
        if (results)
            *results = XmlResults{XmlErrorFileNotFound, 0, 0};
        return XmlNode();
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (results)
            *results = XmlResults{XmlErrorFileRead, 0, 0};
        return XmlNode();
    }
    return Parse(textenc::FromBytesByBom(bytes.data(), bytes.size()), expectedTag, results);
}

wxString XmlNode::GetName() const { return m_elem ? m_elem->name : wxString(); }

void XmlNode::SetName(const wxString& name) {
    if (m_elem)
        m_elem->name = name;
}

XmlNode XmlNode::AddChild(const wxString& name) {
    if (!m_elem)
        return XmlNode();
    auto child = std::make_shared<Element>();
    child->name = name;
    child->parent = m_elem;
    m_elem->children.push_back(child);
    m_elem->order.push_back(false);
    m_elem->lastIndex = -1;
    return XmlNode(std::move(child));
}

void XmlNode::AddText(const wxString& text) {
    if (!m_elem)
        return;
    m_elem->texts.push_back(text);
    m_elem->order.push_back(true);
}

void XmlNode::AddAttribute(const wxString& name, const wxString& value) {
    if (m_elem)
        m_elem->attrs.emplace_back(name, value);
}

void XmlNode::SetAttribute(const wxString& name, const wxString& value) {
    if (!m_elem)
        return;
    for (auto& a : m_elem->attrs)
        if (SameName(a.first, name)) {
            a.second = value;
            return;
        }
    m_elem->attrs.emplace_back(name, value);
}

bool XmlNode::DeleteAttribute(const wxString& name) {
    if (!m_elem)
        return false;
    auto& attrs = m_elem->attrs;
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        if (SameName(it->first, name)) {
            attrs.erase(it);
            return true;
        }
    return false;
}

const wxString* XmlNode::FindAttribute(const wxString& name) const {
    if (!m_elem)
        return nullptr;
    for (const auto& a : m_elem->attrs)
        if (SameName(a.first, name))
            return &a.second;
    return nullptr;
}

wxString XmlNode::GetAttribute(const wxString& name, const wxString& fallback) const {
    const wxString* v = FindAttribute(name);
    return v ? *v : fallback;
}

int XmlNode::AttributeCount() const { return m_elem ? static_cast<int>(m_elem->attrs.size()) : 0; }

wxString XmlNode::AttributeName(int index) const {
    if (index < 0 || index >= AttributeCount())
        return wxString();
    return m_elem->attrs[static_cast<size_t>(index)].first;
}

wxString XmlNode::AttributeValue(int index) const {
    if (index < 0 || index >= AttributeCount())
        return wxString();
    return m_elem->attrs[static_cast<size_t>(index)].second;
}

int XmlNode::ChildCount() const { return m_elem ? static_cast<int>(m_elem->children.size()) : 0; }

int XmlNode::ChildCount(const wxString& name) const {
    if (!m_elem)
        return 0;
    int n = 0;
    for (const auto& c : m_elem->children)
        if (SameName(c->name, name))
            ++n;
    return n;
}

XmlNode XmlNode::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return XmlNode();
    return XmlNode(m_elem->children[static_cast<size_t>(index)]);
}

XmlNode XmlNode::GetChild(const wxString& name, int index) const {
    if (!m_elem || index < 0)
        return XmlNode();
    const auto& kids = m_elem->children;
    size_t pos = 0;
    int seen = 0;
    if (m_elem->lastIndex >= 0 && m_elem->lastIndex <= index && m_elem->lastName == name) {
        pos = m_elem->lastPos;
        seen = m_elem->lastIndex;
    }
    for (; pos < kids.size(); ++pos) {
        if (!SameName(kids[pos]->name, name))
            continue;
        if (seen == index) {
            m_elem->lastName = name;
            m_elem->lastIndex = index;
            m_elem->lastPos = pos;
            return XmlNode(kids[pos]);
        }
        ++seen;
    }
    return XmlNode();
}

XmlNode XmlNode::GetParent() const { return m_elem ? XmlNode(m_elem->parent.lock()) : XmlNode(); }

void XmlNode::Detach() {
    if (!m_elem)
        return;
    auto parent = m_elem->parent.lock();
    if (!parent)
        return;
    auto& kids = parent->children;
    size_t childIndex = 0;
    for (; childIndex < kids.size() && kids[childIndex] != m_elem; ++childIndex) {
    }
    if (childIndex == kids.size())
        return;
    // Remove the matching entry of the content order as well.
    size_t seen = 0;
    for (size_t i = 0; i < parent->order.size(); ++i) {
        if (parent->order[i])
            continue;
        if (seen++ == childIndex) {
            parent->order.erase(parent->order.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
    kids.erase(kids.begin() + static_cast<ptrdiff_t>(childIndex));
    parent->lastIndex = -1;
    m_elem->parent.reset();
}

wxString XmlNode::GetText() const {
    if (!m_elem)
        return wxString();
    wxString out;
    for (const auto& t : m_elem->texts)
        out += t;
    return out;
}

int XmlNode::TextCount() const { return m_elem ? static_cast<int>(m_elem->texts.size()) : 0; }

wxString XmlNode::ToString() const {
    wxString out;
    if (m_elem)
        Write(*m_elem, 0, out);
    return out;
}

bool XmlNode::WriteFile(const wxString& path) const {
    std::string bytes = textenc::ToUtf16LE("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n" + ToString(), true);
    std::string target(path.fn_str());
    std::string temp = target + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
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

}  // namespace xmlkit
