/*
 * Keeps the program's texts findable by type word, domain and key. Each constructor enters its
 * object in one list, which lookups walk from the front and which does not own the texts. Texts
 * made at run time are also held in a second list that does own them. References stored as strings
 * are taken apart here and end in the same lookup, which yields the current translation or the
 * default.
 */
#include "files/restext.h"

namespace mvx {

namespace detail {
// Defined beside the library's own texts; calling it from the registry makes
// the linker keep those texts in every program that uses text objects, so
// that name lookups find them even where no code names them directly.
void LinkLibraryTexts();
}  // namespace detail

namespace {

// Plain pointers instead of static containers: texts of other source files
// register during static initialisation, possibly before this file's own
// statics are constructed.
std::vector<ResText*>* g_allTexts = nullptr;
// Owns its texts, unlike the list above. Both null initialisers are constants, so they are in
// place before any constructor in any source file runs.
std::vector<ResText*>* g_dynamicTexts = nullptr;

struct RegistryReleaser {
    ~RegistryReleaser() { ResText::FreeRegistry(); }
} g_releaser;

// With "$1 of $2" and the arguments "$2" and "5", the first step gives "$2 of $2" and the second
// "5 of 5". count must not exceed the four marks.
wxString ReplacePlaceholders(wxString text, const wxString* args, int count) {
    static const wchar_t* const kMarks[] = {L"$1", L"$2", L"$3", L"$4"};
    for (int i = 0; i < count; ++i)
        text.Replace(kMarks[i], args[i], true);
    return text;
}

}  // namespace

ResText::ResText(const wxString& domain, const wxString& key, const wxString& defaultText)
    : m_domain(domain), m_key(key), m_defaultText(defaultText) {
    Init();
}

ResText::ResText(const wchar_t* domain, const wchar_t* key, const wchar_t* defaultText)
    : m_domain(domain), m_key(key), m_defaultText(defaultText) {
    Init();
}

// The key loses its "&" so that lookups do not depend on the menu or button accelerator: "&Open"
// is found as "Open", while the default text keeps the mark.
void ResText::Init() {
    if (m_key.find(L'&') != wxString::npos)
        m_key.Replace(L"&", wxEmptyString, true);
    Register(this);
}

// These words are compared exactly in FindResText and stand first in stored references, so
// changing one breaks the references that use it.
wxString ResText::GetTypeName() const { return L"Text"; }
wxString ResTextError::GetTypeName() const { return L"Error"; }
wxString ResTextButton::GetTypeName() const { return L"Button"; }
wxString ResTextMenu::GetTypeName() const { return L"Menu"; }
wxString ResTextStatus::GetTypeName() const { return L"Status"; }

wxString ResText::GetText(const wxString& a1) const {
    const wxString args[] = {a1};
    return ReplacePlaceholders(GetText(), args, 1);
}

wxString ResText::GetText(const wxString& a1, const wxString& a2) const {
    const wxString args[] = {a1, a2};
    return ReplacePlaceholders(GetText(), args, 2);
}

wxString ResText::GetText(const wxString& a1, const wxString& a2, const wxString& a3) const {
    const wxString args[] = {a1, a2, a3};
    return ReplacePlaceholders(GetText(), args, 3);
}

wxString ResText::GetText(const wxString& a1, const wxString& a2, const wxString& a3, const wxString& a4) const {
    const wxString args[] = {a1, a2, a3, a4};
    return ReplacePlaceholders(GetText(), args, 4);
}

void ResText::Register(ResText* text) {
    detail::LinkLibraryTexts();
    if (!g_allTexts)
        g_allTexts = new std::vector<ResText*>();
    // Only the address is kept. The object is still under construction, so a subclass's
    // GetTypeName does not apply yet; lookups ask for it later.
    g_allTexts->push_back(text);
}

const std::vector<ResText*>* ResText::GetRegistry() { return g_allTexts; }

ResText* ResText::FindDynamic(const wxString& domain, const wxString& key) {
    if (!g_dynamicTexts)
        return nullptr;
    for (ResText* text : *g_dynamicTexts)
        if (text->m_domain == domain && text->m_key == key)
            return text;
    return nullptr;
}

// defaultText counts only when the text is created; an existing one comes back unchanged. The list
// keeps ownership, so callers must not delete the result.
ResText* ResText::GetOrCreateDynamic(const wxString& domain, const wxString& key, const wxString& defaultText) {
    if (!g_dynamicTexts)
        g_dynamicTexts = new std::vector<ResText*>();
    if (ResText* found = FindDynamic(domain, key))
        return found;
    ResText* text = new ResText(domain, key, defaultText);
    g_dynamicTexts->push_back(text);
    return text;
}

// Both pointers return to null, so a second call does nothing.
void ResText::FreeRegistry() {
    delete g_allTexts;
    g_allTexts = nullptr;
    if (g_dynamicTexts) {
        for (ResText* text : *g_dynamicTexts)
            delete text;
        delete g_dynamicTexts;
        g_dynamicTexts = nullptr;
    }
}

wxString FindResText(const wxString& typeName, const wxString& domain, const wxString& key) {
    if (g_allTexts) {
        // The key is the most selective of the three, so it is compared
        // first; the match is the same whatever the order.
        for (const ResText* text : *g_allTexts)
            if (text->GetKey() == key && text->GetDomain() == domain && text->GetTypeName() == typeName)
                return text->GetText();
    }
    return typeName + "|" + domain + "|" + key;
}

wxString ResolveTextReference(const wxString& text) {
    const int colon = text.Find(':');
    const wxString prefix = colon == wxNOT_FOUND ? text : text.Left(colon);
    if (prefix != "resource")
        return text;
    const wxString reference = text.Mid(colon + 1);
    if (reference.empty())
        return text;
    // "Button|Main|Open" has its bars at 6 and 11, which gives the type "Button", the domain
    // "Main" (4 characters from 7) and the key "Open". With one bar the domain is empty; with more
    // than two, the inner bars belong to the domain.
    const int firstBar = reference.Find('|');
    const int lastBar = reference.Find('|', true);
    if (firstBar == wxNOT_FOUND)
        return FindResText(reference, wxEmptyString, reference);
    const wxString typeName = reference.Left(firstBar);
    const wxString key = reference.Mid(lastBar + 1);
    const wxString domain = firstBar == lastBar ? wxString() : reference.Mid(firstBar + 1, lastBar - firstBar - 1);
    return FindResText(typeName, domain, key);
}

wxString EscapeMarkup(const wxString& text) {
    wxString out = text;
    // "&" has to go first: done later, it would turn the "&lt;" made from "<" into "&amp;lt;".
    out.Replace("&", "&amp;", true);
    out.Replace(">", "&gt;", true);
    out.Replace("<", "&lt;", true);
    out.Replace("\t", "&#09;", true);
    out.Replace("\n", "&#10;", true);
    return out;
}

}  // namespace mvx
