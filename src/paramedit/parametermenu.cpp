#include "paramedit/parametermenu.h"

#include "gui/windowhelpers.h"
#include "texts/apptexts.h"

#include <wx/menu.h>

namespace {

// Commands whose work is not part of the program yet: offered, disabled.
const int kCommandsNotBuilt[] = {
    ParameterMenu::ID_EXPORT,
    ParameterMenu::ID_COMPARE_WITH_FILE,
    ParameterMenu::ID_COMPARE_WITH_FACTORY_SETTINGS,
    ParameterMenu::ID_COMPARE_OFF,
};

void Append(wxMenu* menu, int id, const mvx::ResText& text, const mvx::ResText& help) {
    menu->Append(id, text.GetText(), help.GetText());
}

}  // namespace

ParameterMenu::ParameterMenu(wxWindow* window, InverterDocument* document)
    : m_window(window), m_document(document), m_boundOn(mvx::GetTopLevelParent(window)) {
    if (!m_boundOn)
        return;
    for (int id : kCommandsNotBuilt)
        m_boundOn->Bind(wxEVT_UPDATE_UI, &ParameterMenu::OnUpdateNotBuilt, this, id);
}

ParameterMenu::~ParameterMenu() {
    if (!m_boundOn)
        return;
    for (int id : kCommandsNotBuilt)
        m_boundOn->Unbind(wxEVT_UPDATE_UI, &ParameterMenu::OnUpdateNotBuilt, this, id);
}

void ParameterMenu::FillMenu(wxMenu* menu, bool withCompare, bool withDataSets) const {
    if (!menu)
        return;
    Append(menu, ID_EXPORT, apptext::MenuFileExport, apptext::MenuHelpFileExport);
    // The data-set submenu holds only the grid's copy entries, which come
    // with the grid's copy commands; an empty submenu is left out.
    if (withCompare) {
        auto* compare = new wxMenu;
        Append(compare, ID_COMPARE_WITH_FILE, apptext::MenuParaWithFile, apptext::MenuHelpParaWithFile);
        if (withDataSets)
            Append(compare, ID_COMPARE_WITH_FACTORY_SETTINGS, apptext::MenuParaWithFactSettings,
                   apptext::MenuHelpParaWithFactSettings);
        Append(compare, ID_COMPARE_OFF, apptext::MenuParaOff, apptext::MenuHelpParaOff);
        menu->Append(ID_COMPARE, apptext::MenuParaCompare.GetText(), compare);
    }
}

void ParameterMenu::OnUpdateNotBuilt(wxUpdateUIEvent& event) { event.Enable(false); }
