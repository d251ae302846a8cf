/*
 * Builds a menu of manuals from a fresh folder listing and opens the one picked. An entry's id is
 * m_firstId plus its index in m_files, and Open subtracts m_firstId again, so the list must stay
 * as Build left it while the menu is in use.
 */
#include "shell/manualsmenu.h"

#include "files/libtexts.h"
#include "shell/externalcommand.h"
#include "shell/programfolders.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>

wxMenu* ManualsMenu::Build() {
    m_files.clear();
    GetManualFiles(m_files);
    // With m_most 20, 25 files are cut to the first 20 in name order.
    if (m_files.size() > m_most)
        m_files.resize(m_most);
    if (m_files.empty())
        return nullptr;
    auto* manuals = new wxMenu;
    for (size_t i = 0; i < m_files.size(); ++i) {
        const wxString name = wxFileName(m_files[i]).GetFullName();
        manuals->Append(m_firstId + static_cast<int>(i), name, name);
    }
    return manuals;
}

void ManualsMenu::Append(wxMenu* help, int submenuId, wxMenu* manuals) {
    help->Append(submenuId, mvx::libtext::MenuHelpManuals.GetText(), manuals);
}

void ManualsMenu::Open(int entryId) const {
    const int index = entryId - m_firstId;
    if (index < 0 || static_cast<size_t>(index) >= m_files.size())
        return;
    OpenWithDefaultApplication(m_files[index]);
}
