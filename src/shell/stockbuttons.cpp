#include "shell/stockbuttons.h"

#include "gui/gtkfunction.h"

#include <wx/defs.h>
#include <wx/stockitem.h>

#include <string>

namespace {

// GtkStockItem.
struct StockItem {
    const char* stockId;
    const char* label;
    unsigned modifier;
    unsigned keyval;
    const char* translationDomain;
};

// The ids whose label is one of the program's button texts, and GTK's
// stock item for each.
const struct {
    wxWindowID id;
    const char* stockId;
} kButtons[] = {
    {wxID_OK, "gtk-ok"},         {wxID_CANCEL, "gtk-cancel"},       {wxID_APPLY, "gtk-apply"},
    {wxID_YES, "gtk-yes"},       {wxID_NO, "gtk-no"},               {wxID_CLOSE, "gtk-close"},
    {wxID_SAVE, "gtk-save"},     {wxID_UNDO, "gtk-undo"},           {wxID_FORWARD, "gtk-go-forward"},
    {wxID_BACKWARD, "gtk-go-back"},
};

// GTK marks the mnemonic with "_" where the program's texts have "&".
std::string GtkMnemonic(const wxString& label) {
    wxString text = label;
    text.Replace("_", "__");
    text.Replace("&&", wxString(wxUniChar(1)));
    text.Replace("&", "_");
    text.Replace(wxString(wxUniChar(1)), "&");
    return text.utf8_string();
}

}  // namespace

// On GTK a button made with a stock id and no label of its own (the buttons
// of the toolkit's dialogs and standard button rows) shows the label of
// GTK's stock item, not the program's stock label, and so GTK's English
// whatever the program's language. The stock items of these ids are
// registered again with the program's button texts, so that every such
// button made afterwards shows them; a shown button keeps its text, as
// every other text does until its window is built again. With no
// translation domain GTK shows the label as it is given.
void ApplyStockButtonTexts() {
    const auto add = GtkFunction<void (*)(const StockItem*, unsigned)>("gtk_stock_add");
    if (!add)
        return;
    for (const auto& button : kButtons) {
        const std::string label = GtkMnemonic(wxGetStockLabel(button.id, wxSTOCK_WITH_MNEMONIC));
        const StockItem item{button.stockId, label.c_str(), 0, 0, nullptr};
        // GTK copies the item.
        add(&item, 1);
    }
}
