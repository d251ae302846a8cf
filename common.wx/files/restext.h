#pragma once

// User-visible texts. Every text the program shows is a ResText object with a
// built-in English default; the language loading writes translations into
// them through the registry of all texts, which keeps construction order so
// that the first registered text wins every lookup.

#include <vector>

#include <wx/string.h>

namespace mvx {

class ResText {
public:
    ResText(const wxString& domain, const wxString& key, const wxString& defaultText);
    // For the built-in texts, almost a thousand statics: the members are
    // made straight from the literals, without a temporary string each.
    ResText(const wchar_t* domain, const wchar_t* key, const wchar_t* defaultText);
    // Virtual although statics are destroyed as what they are: run-time texts
    // are deleted through base pointers, and a subclass must never be sliced.
    virtual ~ResText() = default;

    // The registry holds our address, so a text cannot be copied or moved.
    ResText(const ResText&) = delete;
    ResText& operator=(const ResText&) = delete;

    virtual wxString GetTypeName() const;

    // Translation when there is one, else the default; no copy, since every
    // label, menu and message is built from it.
    const wxString& GetText() const { return m_translation.empty() ? m_defaultText : m_translation; }
    // Replaces "$1" to "$4" in number order; a placeholder an earlier
    // argument brings in is replaced by a later step too.
    wxString GetText(const wxString& a1) const;
    wxString GetText(const wxString& a1, const wxString& a2) const;
    wxString GetText(const wxString& a1, const wxString& a2, const wxString& a3) const;
    wxString GetText(const wxString& a1, const wxString& a2, const wxString& a3, const wxString& a4) const;

    const wxString& GetDomain() const { return m_domain; }
    const wxString& GetKey() const { return m_key; }
    const wxString& GetTranslation() const { return m_translation; }
    const wxString& GetDefaultText() const { return m_defaultText; }

    // Only the language loading writes translations; an empty one means
    // "not translated".
    void SetTranslation(const wxString& translation) { m_translation = translation; }
    void ClearTranslation() { m_translation.clear(); }

    // The registry. Register is called by every constructor; the list comes
    // into being with the first text, whatever the order of static
    // initialisation across source files.
    static void Register(ResText* text);
    // The list of all texts in construction order; null before the first
    // text and after FreeRegistry.
    static const std::vector<ResText*>* GetRegistry();
    // Run-time texts (created from the custom text table), type "Text".
    static ResText* FindDynamic(const wxString& domain, const wxString& key);
    static ResText* GetOrCreateDynamic(const wxString& domain, const wxString& key, const wxString& defaultText);
    // Releases the list of all texts (the texts stay untouched), then deletes
    // every run-time text. Runs by itself at normal process exit.
    static void FreeRegistry();

private:
    void Init();

    wxString m_domain;
    wxString m_key;
    wxString m_translation;
    wxString m_defaultText;
};

class ResTextError : public ResText {
public:
    using ResText::ResText;
    wxString GetTypeName() const override;
};

// The label serves as key (without "&") and as default text (with "&").
class ResTextButton : public ResText {
public:
    ResTextButton(const wxString& domain, const wxString& text) : ResText(domain, text, text) {}
    ResTextButton(const wchar_t* domain, const wchar_t* text) : ResText(domain, text, text) {}
    wxString GetTypeName() const override;
};

class ResTextMenu : public ResText {
public:
    using ResText::ResText;
    wxString GetTypeName() const override;
};

class ResTextStatus : public ResText {
public:
    using ResText::ResText;
    wxString GetTypeName() const override;
};

// The current text of the first registered text with this type word, domain
// and key (all compared exactly); without one, the three joined by "|".
wxString FindResText(const wxString& typeName, const wxString& domain, const wxString& key);

// Resolves "resource:Type|Domain|Key" as stored in descriptions; any other
// text comes back unchanged.
wxString ResolveTextReference(const wxString& text);

// Escapes "&", ">", "<", tab and line feed as the XML kit does; quotes stay.
wxString EscapeMarkup(const wxString& text);

}  // namespace mvx
