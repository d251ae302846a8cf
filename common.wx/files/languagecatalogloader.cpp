#include "files/languagecatalogloader.h"

#include <vector>

namespace mvx {

LanguageCatalogLoader::LanguageCatalogLoader(const wxString& language) : m_language(language) {}

LanguageCatalogLoader::~LanguageCatalogLoader() {
    // Only the toolkit can delete a catalogue (its type's destructor is
    // its own). One it never asked for, because it took a catalogue named
    // with the encoding ("de_DE.UTF-8") instead, stays until the end.
    static auto* const kept = new std::vector<wxMsgCatalog*>;
    for (const auto& [key, catalog] : m_found)
        kept->push_back(catalog);
}

wxMsgCatalog* LanguageCatalogLoader::LoadCatalog(const wxString& domain, const wxString& lang) {
    const auto found = m_found.find({domain, lang});
    if (found == m_found.end())
        return wxFileTranslationsLoader::LoadCatalog(domain, lang);
    wxMsgCatalog* catalog = found->second;
    m_found.erase(found);
    return catalog;
}

wxArrayString LanguageCatalogLoader::GetAvailableTranslations(const wxString& domain) const {
    if (m_language.empty())
        return wxFileTranslationsLoader::GetAvailableTranslations(domain);
    wxArrayString available;
    wxArrayString names(1, &m_language);
    const wxString primary = m_language.BeforeFirst('_');
    if (primary != m_language)
        names.Add(primary);
    for (const wxString& name : names) {
        const std::pair<wxString, wxString> key{domain, name};
        if (m_found.find(key) == m_found.end()) {
            // The toolkit's loader finds a catalogue only by reading it.
            auto* self = const_cast<LanguageCatalogLoader*>(this);
            wxMsgCatalog* catalog = self->wxFileTranslationsLoader::LoadCatalog(domain, name);
            if (!catalog)
                continue;
            m_found[key] = catalog;
        }
        // With the language there, its primary part is never taken.
        available.Add(name);
        break;
    }
    return available;
}

}  // namespace mvx
