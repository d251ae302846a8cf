// The labels, help strings and accelerators of the stock ids. These take
// the toolkit's own names: defined in the program, they take the place of
// the toolkit's functions for every caller, so buttons and menu entries
// created with a stock id and no label show the program's translated
// button texts.
#include "files/libtexts.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/stockitem.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>

namespace {

// A row sets exactly one of button and label and leaves the other null. wxGetStockLabel tests
// button first and only without it hands label to wxGetTranslation.
struct StockEntry {
    wxWindowID id;
    const mvx::ResText* button;  // translatable button text, or null
    const wchar_t* label;        // English label through the toolkit's catalogues
};

using namespace mvx::libtext;

// Being in this table is what makes an id a stock id for wxIsStockID. The labels carry their &
// mnemonics but no key text, since wxGetStockLabel strips or appends these as its flags ask.
// Searched from the front, so a second row for an id would never be reached.
const StockEntry kStock[] = {
    {wxID_OPEN, nullptr, L"&Open"},
    {wxID_CLOSE, &ButtonClose, nullptr},
    {wxID_NEW, nullptr, L"&New"},
    {wxID_SAVE, &ButtonSave, nullptr},
    {wxID_SAVEAS, nullptr, L"Save &As..."},
    {wxID_EXIT, nullptr, L"&Quit"},
    {wxID_UNDO, &ButtonUndo, nullptr},
    {wxID_REDO, nullptr, L"&Redo"},
    {wxID_HELP, nullptr, L"&Help"},
    {wxID_PRINT, nullptr, L"&Print"},
    {wxID_PREVIEW, nullptr, L"Print previe&w"},
    {wxID_ABOUT, nullptr, L"&About"},
    {wxID_PREFERENCES, nullptr, L"&Preferences"},
    {wxID_EDIT, nullptr, L"&Edit"},
    {wxID_CUT, nullptr, L"Cu&t"},
    {wxID_COPY, nullptr, L"&Copy"},
    {wxID_PASTE, nullptr, L"&Paste"},
    {wxID_CLEAR, nullptr, L"&Clear"},
    {wxID_FIND, nullptr, L"&Find"},
    {wxID_SELECTALL, nullptr, L"Select all"},
    {wxID_DELETE, nullptr, L"&Delete"},
    {wxID_REPLACE, nullptr, L"Rep&lace"},
    {wxID_PROPERTIES, nullptr, L"&Properties"},
    {wxID_FILE, nullptr, L"&File"},
    {wxID_OK, &ButtonOk, nullptr},
    {wxID_CANCEL, &ButtonCancel, nullptr},
    {wxID_APPLY, &ButtonApply, nullptr},
    {wxID_YES, &ButtonYes, nullptr},
    {wxID_NO, &ButtonNo, nullptr},
    {wxID_FORWARD, &ButtonNext, nullptr},
    {wxID_BACKWARD, &ButtonBack, nullptr},
    {wxID_ADD, nullptr, L"Add"},
    {wxID_REMOVE, nullptr, L"Remove"},
    {wxID_UP, nullptr, L"&Up"},
    {wxID_DOWN, nullptr, L"&Down"},
    {wxID_HOME, nullptr, L"&Home"},
    {wxID_REFRESH, nullptr, L"Refresh"},
    {wxID_STOP, nullptr, L"&Stop"},
    {wxID_INDEX, nullptr, L"&Index"},
    {wxID_BOLD, nullptr, L"&Bold"},
    {wxID_ITALIC, nullptr, L"&Italic"},
    {wxID_JUSTIFY_CENTER, nullptr, L"Centered"},
    {wxID_JUSTIFY_FILL, nullptr, L"Justified"},
    {wxID_JUSTIFY_RIGHT, nullptr, L"Align Right"},
    {wxID_JUSTIFY_LEFT, nullptr, L"Align Left"},
    {wxID_UNDERLINE, nullptr, L"&Underline"},
    {wxID_INDENT, nullptr, L"Indent"},
    {wxID_UNINDENT, nullptr, L"&Unindent"},
    {wxID_ZOOM_100, nullptr, L"&Actual Size"},
    {wxID_ZOOM_FIT, nullptr, L"Zoom to &Fit"},
    {wxID_ZOOM_IN, nullptr, L"Zoom &In"},
    {wxID_ZOOM_OUT, nullptr, L"Zoom &Out"},
    {wxID_UNDELETE, nullptr, L"Undelete"},
    {wxID_REVERT_TO_SAVED, nullptr, L"Revert to Saved"},
};

struct StockAccel {
    wxWindowID id;
    int key;
};
// Bare letters: wxGetStockAccelerator adds the Ctrl modifier, so the row with 'S' becomes Ctrl+S.
// Each id here also has a row in kStock, without which its key would never show in a label.
const StockAccel kAccels[] = {{wxID_OPEN, 'O'}, {wxID_NEW, 'N'},   {wxID_SAVE, 'S'},
                              {wxID_HELP, 'H'}, {wxID_CUT, 'X'},   {wxID_COPY, 'C'},
                              {wxID_PASTE, 'V'}, {wxID_FIND, 'F'}, {wxID_REPLACE, 'R'}};

struct StockHelp {
    wxWindowID id;
    const wchar_t* help;
};
// Untranslated source strings, passed through wxGetTranslation at each lookup. An id without a row
// gets an empty help string.
const StockHelp kHelp[] = {
    {wxID_CLOSE, L"Close current document"},
    {wxID_SAVE, L"Save current document"},
    {wxID_SAVEAS, L"Save current document with a different filename"},
    {wxID_EXIT, L"Quit this program"},
    {wxID_UNDO, L"Undo last action"},
    {wxID_REDO, L"Redo last action"},
    {wxID_ABOUT, L"Show about dialog"},
    {wxID_CUT, L"Cut selection"},
    {wxID_COPY, L"Copy selection"},
    {wxID_PASTE, L"Paste selection"},
    {wxID_DELETE, L"Delete selection"},
    {wxID_REPLACE, L"Replace selection"},
};

// A linear search that returns a pointer into the static table, valid for the life of the program
// and not to be freed, or null for an id without a row.
const StockEntry* FindStock(wxWindowID id) {
    auto it = std::find_if(std::begin(kStock), std::end(kStock), [id](const StockEntry& e) { return e.id == id; });
    return it == std::end(kStock) ? nullptr : it;
}

}  // namespace

bool wxIsStockID(wxWindowID id) { return FindStock(id) != nullptr; }

// Builds the label in three steps: look up, strip, append the key. For wxID_OPEN, untranslated, no
// flags give "Open", the mnemonic flag gives "&Open", and both flags give "&Open", a tab and
// "Ctrl+O".
wxString wxGetStockLabel(wxWindowID id, long flags) {
    wxString label;
    // An unknown id raises a debug assertion and leaves the label empty, which is then what the
    // caller gets.
    if (const StockEntry* e = FindStock(id))
        label = e->button ? e->button->GetText() : wxGetTranslation(e->label);
    else
        wxFAIL_MSG("invalid stock item ID");
    // Must come before the accelerator is appended: wxStrip_Accel cuts the text from the tab on
    // and would take the key away again.
    if (!(flags & wxSTOCK_WITH_MNEMONIC))
        label = wxStripMenuCodes(label, wxStrip_Mnemonics | wxStrip_Accel);
    // An empty label stays empty rather than becoming a lone tab and key.
    if (!label.empty() && (flags & wxSTOCK_WITH_ACCELERATOR)) {
        const wxAcceleratorEntry accel = wxGetStockAccelerator(id);
        // False for ids without a row in kAccels, whose entry has key code 0; their label then
        // ends without a tab.
        if (accel.IsOk())
            label << '\t' << accel.ToString();
    }
    return label;
}

wxString wxGetStockHelpString(wxWindowID id, wxStockHelpStringClient client) {
    if (client != wxSTOCK_MENU)
        return wxString();
    for (const StockHelp& h : kHelp)
        if (h.id == id)
            return wxGetTranslation(h.help);
    return wxString();
}

wxAcceleratorEntry wxGetStockAccelerator(wxWindowID id) {
    for (const StockAccel& a : kAccels)
        if (a.id == id)
            return wxAcceleratorEntry(wxACCEL_CTRL, a.key, id);
    // Not an error: key code 0 makes IsOk false, which is how callers learn that the id has no
    // key.
    return wxAcceleratorEntry(0, 0, id);
}

// Compares with the text in the current language, once with its mnemonic and once without. For
// wxID_REPLACE, untranslated, both "Rep&lace" and "Replace" match, but "&Replace" does not.
bool wxIsStockLabel(wxWindowID id, const wxString& label) {
    // No label means the stock one is to be used, so this holds for any id, even one that is not
    // stock.
    if (label.empty())
        return true;
    // For an id that is not stock this asserts in debug builds and yields an empty string, which
    // the non-empty label cannot equal, so the result is false.
    wxString stock = wxGetStockLabel(id, wxSTOCK_WITH_MNEMONIC);
    if (label == stock)
        return true;
    stock.Replace("&", wxEmptyString);
    return label == stock;
}
