#pragma once

// The toolkit's message catalogues for one language. The toolkit's own
// file loader lists every language folder of every catalogue folder (some
// 200 on a desktop system, two names to look for in each) to learn which
// translations exist, though with a language set it only asks whether that
// language or its primary part is among them. This loader answers from
// those two names alone, so the locale's start no longer costs a scan of
// the system's translation folders; the catalogues themselves are found
// and read by the toolkit's loader, in the same folders.

#include <wx/arrstr.h>
#include <wx/translation.h>

#include <map>
#include <utility>

namespace mvx {

class LanguageCatalogLoader : public wxFileTranslationsLoader {
public:
    // language: the canonical name the translations are set to ("de_DE");
    // empty, every translation there is counts, as with the toolkit's
    // loader.
    explicit LanguageCatalogLoader(const wxString& language);
    ~LanguageCatalogLoader() override;

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;
    // The language when the domain has a catalogue for it, else its
    // primary part when that has one, else none.
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

private:
    wxString m_language;
    // Catalogues read to learn that they exist, handed to the toolkit when
    // it loads them, so that none is read twice.
    mutable std::map<std::pair<wxString, wxString>, wxMsgCatalog*> m_found;
};

}  // namespace mvx
