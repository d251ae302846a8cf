// Every text that the main pages show comes from the table of the language
// shown: in German no English text stands where the tables give a German
// one, in English no German text stands where it is not also English. Each
// row opens one page (or the frame that shows it) on one source, as the
// layout table does, and every label of every shown window is looked at:
// static texts, buttons, check boxes, group boxes, choice items, notebook
// tabs, grid headings and row labels, the parameter grids' cells, lists,
// tool tips, the main window's menus, its tool bar's tips and its status
// bar, and the oscilloscope's channel legends. Values, units, numbers, the
// drive's own parameter names and names of products and buses are no
// texts of a language.

#include "programwindows.h"

#include "core/parameterobjectvector.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "files/languagetexts.h"
#include "files/restext.h"
#include "paramedit/parametergrid.h"
#include "scope/oscilloscopediagrampanel.h"
#include "shell/kestropc.h"
#include "shell/mainframe.h"
#include "shell/taskbarpanel.h"
#include "support/guitest.h"
#include "texts/appcommandtext.h"

#include <gtest/gtest.h>
#include <iostream>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/regex.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using apptest::Source;

// A shown text as the user reads it: without mnemonic marks, accelerator,
// trailing colon or ellipsis and surrounding blanks.
wxString Plain(const wxString& text) {
    wxString plain = wxStripMenuCodes(text, wxStrip_Mnemonics | wxStrip_Accel);
    plain.Trim(true).Trim(false);
    while (plain.EndsWith(":") || plain.EndsWith("...") || plain.EndsWith(L"\u2026")) {
        plain.RemoveLast(plain.EndsWith("...") ? 3 : 1);
        plain.Trim(true);
    }
    return plain;
}

// What a shown text is made of: the text itself and the pieces a window
// joins texts with (a number before a colon, a name before its value).
std::vector<wxString> Pieces(const wxString& text) {
    std::vector<wxString> pieces{Plain(text)};
    wxString rest = text;
    for (const wchar_t* separator : {L"\n", L"\t", L": ", L" = ", L" - ", L" / ", L"  "})
        rest.Replace(separator, "\n");
    if (rest != text)
        for (const wxString& piece : wxSplit(rest, '\n', 0))
            if (!Plain(piece).empty())
                pieces.push_back(Plain(piece));
    return pieces;
}

// A text with each number, and each place a number is put in ("$1",
// "%d"), as "#": "Channel 2" and "Channel $1" read alike.
wxString WithoutNumbers(const wxString& text) {
    static const wxRegEx number("\\$[1-4]|%[-+ #0-9.]*[dfgsux]|[0-9]+([.,][0-9]+)?", wxRE_ADVANCED);
    wxString without = text;
    number.ReplaceAll(&without, "#");
    return without;
}

// The program's texts in both languages: each English default and its
// German translation, from the text tables and the device-text tables.
// A text that numbers are put in is also kept without them.
struct LanguageTables {
    std::map<wxString, wxString> germanOf;  // English -> German, where they differ
    std::set<wxString> english;             // every English text
    std::set<wxString> german;              // every German text

    void Add(const wxString& en, const wxString& de) {
        AddPair(Plain(en), Plain(de));
        if (WithoutNumbers(en) != en || WithoutNumbers(de) != de) {
            const std::vector<wxString> e = Pieces(WithoutNumbers(en));
            const std::vector<wxString> d = Pieces(WithoutNumbers(de));
            if (e.size() == d.size())
                for (size_t i = 0; i < e.size(); ++i)
                    AddPair(e[i], d[i]);
        }
    }

private:
    void AddPair(const wxString& e, const wxString& d) {
        // "#" alone says nothing of a language.
        if (!e.empty() && e != "#")
            english.insert(e);
        if (!d.empty() && d != "#")
            german.insert(d);
        if (!e.empty() && !d.empty() && e != d && e != "#")
            germanOf.emplace(e, d);
    }
};

// A device-text table: fields split by ";", an English and a German column
// named in its header.
void AddDeviceTexts(LanguageTables& tables, const wxString& path) {
    wxFFile file(path, "rb");
    wxString content;
    ASSERT_TRUE(file.IsOpened() && file.ReadAll(&content, wxMBConvUTF16LE())) << path;
    if (content.StartsWith(L"\uFEFF"))
        content.Remove(0, 1);
    content.Replace("\r", "");
    const wxArrayString lines = wxSplit(content, '\n', 0);
    ASSERT_FALSE(lines.empty()) << path;
    const wxArrayString heading = wxSplit(lines[0], ';', 0);
    int en = -1, de = -1;
    for (size_t i = 0; i < heading.size(); ++i) {
        if (heading[i].EndsWith("|en_US"))
            en = int(i);
        if (heading[i].EndsWith("|de_DE"))
            de = int(i);
    }
    ASSERT_TRUE(en >= 0 && de >= 0) << path;
    for (size_t l = 1; l < lines.size(); ++l) {
        const wxArrayString fields = wxSplit(lines[l], ';', 0);
        if (int(fields.size()) > std::max(en, de))
            tables.Add(fields[en], fields[de]);
    }
}

// The text tables through the program's own loader (German, then back to
// English), and every device-text table of the resources folder.
LanguageTables ReadTables() {
    LanguageTables tables;
    EXPECT_TRUE(mvx::LoadLanguageTexts("de_DE", nullptr));
    for (const mvx::ResText* text : *mvx::ResText::GetRegistry())
        tables.Add(text->GetDefaultText(), text->GetTranslation().empty() ? text->GetDefaultText()
                                                                          : text->GetTranslation());
    EXPECT_TRUE(mvx::LoadLanguageTexts("en_US", nullptr));
    for (const char* name : {"devicetexts", "customdevicetexts", "devicetexts2", "customdevicetexts2", "devicetexts3",
                             "customdevicetexts3"})
        AddDeviceTexts(tables, wxString(KESTRO_BIN_DIR "/resources/kestro.") + name + ".csv");
    return tables;
}

// Names, which read the same in every language.
const std::set<wxString> kNames = {L"Kestro", L"Pendaro", L"PROFINET", L"EtherNet/IP", L"EtherCAT", L"Bluetooth",
                                   L"TCP/IP", L"SPF", L"MMI", L"OEM"};

// The parameters' names in the drive's own language, which the program
// shows as the drive gives them (as a value's tip, for instance).
std::set<wxString> DriveNames(const InverterDocument* document) {
    std::set<wxString> names;
    const mvx::ParameterObjectVector* vector = document ? document->GetParameterVector() : nullptr;
    for (size_t i = 0; vector && i < vector->GetCount(); ++i)
        if (const mvx::ParameterObject* object = vector->GetAt(i))
            names.insert(Plain(object->GetValue(prop::kDefName).ToString()));
    names.erase(wxString());
    return names;
}

// One shown text and where it stands.
struct ShownText {
    wxString where;
    wxString text;
};

wxString WhereIs(wxWindow* window) {
    return window->GetClassInfo()->GetClassName() + wxString(" '") + window->GetName() + "'";
}

void AddMenu(wxMenu* menu, const wxString& where, std::vector<ShownText>& into) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        into.push_back({where, item->GetItemLabel()});
        if (!item->GetHelp().empty())
            into.push_back({where + " help", item->GetHelp()});
        if (item->GetSubMenu())
            AddMenu(item->GetSubMenu(), where + " > " + item->GetItemLabelText(), into);
    }
}

// Every text of the shown window and what it holds. A recording's channel
// names are the ones it was recorded with: data of its file, not texts of
// the program, unless `legends` asks for them.
void Collect(wxWindow* window, std::vector<ShownText>& into, bool legends = true) {
    if (!window->IsShown())
        return;
    const wxString where = WhereIs(window);
    const auto add = [&](const wxString& text) {
        if (!text.empty())
            into.push_back({where, text});
    };
    if (auto* grid = dynamic_cast<wxGrid*>(window)) {
        // A parameter grid's cells are the parameters' labels and their
        // values' texts; other grids caption their rows in the row labels
        // and hold what the drive has in the cells.
        const int captionColumns = dynamic_cast<ParameterGrid*>(grid) ? grid->GetNumberCols() : 0;
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            add(grid->GetColLabelValue(c));
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            add(grid->GetRowLabelValue(r));
            for (int c = 0; c < captionColumns; ++c)
                add(grid->GetCellValue(r, c));
        }
    } else if (auto* field = dynamic_cast<wxTextCtrl*>(window); field && dynamic_cast<wxStatusBar*>(field->GetParent())) {
        // The status bar's fields tell the connection and the document.
        add(field->GetValue());
    } else if (auto* list = dynamic_cast<wxListCtrl*>(window)) {
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            if (list->GetColumn(c, column))
                add(column.GetText());
        }
        if (!list->IsVirtual())
            for (int r = 0; r < list->GetItemCount(); ++r)
                for (int c = 0; c < list->GetColumnCount(); ++c)
                    add(list->GetItemText(r, c));
    } else if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) {
        for (size_t p = 0; p < book->GetPageCount(); ++p)
            add(book->GetPageText(p));
    } else if (auto* bar = dynamic_cast<wxToolBar*>(window)) {
        for (size_t t = 0; t < bar->GetToolsCount(); ++t)
            if (const wxToolBarToolBase* tool = bar->GetToolByPos(int(t)))
                add(tool->GetShortHelp());
    } else if (auto* status = dynamic_cast<wxStatusBar*>(window)) {
        for (int f = 0; f < status->GetFieldsCount(); ++f)
            add(status->GetStatusText(f));
    } else if (auto* radios = dynamic_cast<wxRadioBox*>(window)) {
        add(radios->GetLabelText());
        for (unsigned i = 0; i < radios->GetCount(); ++i)
            add(radios->GetString(i));
    } else if (dynamic_cast<wxChoice*>(window) || dynamic_cast<wxComboBox*>(window) ||
               dynamic_cast<wxListBox*>(window)) {
        auto* items = dynamic_cast<wxItemContainer*>(window);
        for (unsigned i = 0; i < items->GetCount(); ++i)
            add(items->GetString(i));
    } else if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxButton*>(window) ||
               dynamic_cast<wxToggleButton*>(window) || dynamic_cast<wxCheckBox*>(window) ||
               dynamic_cast<wxRadioButton*>(window) || dynamic_cast<wxStaticBox*>(window)) {
        add(static_cast<wxControl*>(window)->GetLabelText());
    } else if (auto* diagram = dynamic_cast<OscilloscopeDiagramPanel*>(window); diagram && legends) {
        for (unsigned i = 0; i < diagram->GetChannelRecordCount(); ++i)
            add(diagram->GetChannelRecord(i).label);
    }
    if (wxToolTip* tip = window->GetToolTip())
        into.push_back({where + " tip", tip->GetTip()});
    if (auto* top = dynamic_cast<wxFrame*>(window)) {
        add(top->GetTitle());
        if (wxMenuBar* bar = top->GetMenuBar())
            for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
                into.push_back({"menu bar", bar->GetMenuLabel(m)});
                AddMenu(bar->GetMenu(m), "menu " + bar->GetMenuLabelText(m), into);
            }
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            Collect(child, into, legends);
}

// What is not in the language shown: in German an English text whose German
// differs, unless German uses it too; in English a German text that is not
// also English.
std::vector<wxString> Findings(const std::vector<ShownText>& shown, const LanguageTables& tables,
                               const std::set<wxString>& driveNames, bool german) {
    std::vector<wxString> findings;
    std::set<wxString> seen;
    for (const ShownText& s : shown) {
        std::vector<wxString> pieces = Pieces(s.text);
        for (const wxString& piece : Pieces(WithoutNumbers(s.text)))
            if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
                pieces.push_back(piece);
        for (const wxString& piece : pieces) {
            if (kNames.count(piece) || driveNames.count(piece))
                continue;
            wxString why;
            if (german) {
                const auto found = tables.germanOf.find(piece);
                if (found != tables.germanOf.end() && !tables.german.count(piece))
                    why = "English, German is '" + found->second + "'";
            } else if (tables.german.count(piece) && !tables.english.count(piece)) {
                why = "German";
            }
            if (!why.empty()) {
                const wxString line = s.where + ": '" + s.text + "'" +
                                      (piece == Plain(s.text) ? wxString() : " ('" + piece + "')") + " is " + why;
                if (seen.insert(line).second)
                    findings.push_back(line);
            }
        }
    }
    return findings;
}

class Languages;

struct Row {
    const char* name;
    int32_t accessLevel;
    // The page is shown in the main window; otherwise the windows it opens
    // are looked at.
    bool page;
    std::function<void(Languages&)> open;
    // The oscilloscope shows a recording, with its own channel names.
    bool recorded = false;
};

class Languages : public apptest::ProgramWindows {
public:
    void Page(const wchar_t* command) { CommandString(MakeTextCommand(command)); }
    void Schematic(const wchar_t* file) { CommandString(FormatCommandWithText(AppCommand::kSchematic, file)); }
    void ParameterGroup() {
        TaskBarPanel* tasks = frame->GetTaskBar();
        ASSERT_TRUE(tasks) << "no task bar";
        const int32_t group =
            tasks->GetParameterItemValues().empty() ? -1 : tasks->GetParameterItemValues().front();
        CommandString(FormatCommandWithId(AppCommand::kParameterPanel, group));
    }
    void AllParameters() {
        CommandString(FormatCommandWithId(AppCommand::kParameterPanel, InverterDocument::FilterAllParameters));
    }
    void Command(int id) { ProgramWindows::Command(id); }
    void CommandString(const wxString& text) { ProgramWindows::CommandString(text); }

protected:
    void Run(Source source, int32_t level, const std::vector<Row>& rows, const wchar_t* language) {
        const LanguageTables tables = ReadTables();
        if (HasFatalFailure())
            return;
        Open(source, level);
        if (HasFatalFailure() || IsSkipped())
            return;
        const bool german = wxString(language) == L"de_DE";
        if (german) {
            ChangeLanguage(language);
            if (HasFatalFailure())
                return;
        }
        for (const Row& row : rows) {
            const std::string where = std::string(row.name) + " (" + apptest::SourceName(source) + ", " +
                                      wxString(language).utf8_string() + ")";
            SCOPED_TRACE(where);
            if (KESTROpc::GetAccessLevel() != row.accessLevel)
                ChangeAccessLevel(row.accessLevel);
            int dialogs = 0;
            {
                apptest::ModalLook look([&](wxDialog* dialog) {
                    ++dialogs;
                    Settle(dialog, 1000);
                    std::vector<ShownText> shown;
                    Collect(dialog, shown, !row.recorded);
                    Keep(where, shown);
                    Report(Findings(shown, tables, DriveNames(document.get()), german));
                });
                row.open(*this);
            }
            if (HasFatalFailure())
                return;
            std::vector<ShownText> shown;
            if (row.page) {
                // The values have had one refresh and its replies to come.
                Settle(frame, 1000);
                Collect(frame, shown, !row.recorded);
            } else {
                // Some frames are built when the toolkit idles next; a page
                // of its own opens as a dialog, looked at while it is shown.
                EXPECT_TRUE(guitest::WaitFor([&] { return dialogs > 0 || !OtherWindows().empty(); }, 10000))
                    << "the row opened no window";
                for (wxTopLevelWindow* window : OtherWindows()) {
                    Settle(window, 1000);
                    Collect(window, shown, !row.recorded);
                }
            }
            Keep(where, shown);
            Report(Findings(shown, tables, DriveNames(document.get()), german));
            CloseOtherWindows();
        }
    }

private:
    // KESTRO_LANGUAGE_TEXTS=<file>, when set, gets every text looked at,
    // by row and window: what the check saw, to be read by eye.
    static void Keep(const std::string& row, const std::vector<ShownText>& shown) {
        const char* path = std::getenv("KESTRO_LANGUAGE_TEXTS");
        if (!path)
            return;
        wxFFile file(wxString::FromUTF8(path), "ab");
        wxString text;
        for (const ShownText& s : shown)
            text << row << "\t" << s.where << "\t" << s.text << "\n";
        file.Write(text, wxConvUTF8);
    }
    void Report(const std::vector<wxString>& findings) {
        wxString text;
        for (const wxString& f : findings)
            text << f << "\n";
        EXPECT_TRUE(findings.empty()) << findings.size() << " texts not in the language shown:\n"
                                      << text.utf8_string();
    }
};

// The pages every source with a drive behind it shows.
std::vector<Row> DriveRows(int32_t level) {
    return {
        {"drive page", level, true, [](Languages& t) { t.Page(AppCommand::kCockpit); }},
        {"parameter page", level, true, [](Languages& t) { t.ParameterGroup(); }},
        {"All Parameters page", level, true, [](Languages& t) { t.AllParameters(); }},
        {"actual values page", level, true, [](Languages& t) { t.Page(AppCommand::kActualValuesPanel); }},
        {"control page", level, true, [](Languages& t) { t.Page(AppCommand::kControlPanel); }},
        {"error page", level, true, [](Languages& t) { t.Page(AppCommand::kErrorPanel); }},
        {"oscilloscope page", level, true, [](Languages& t) { t.Page(AppCommand::kScopePanel); }},
        {"device information frame", level, false, [](Languages& t) { t.Command(ID_SHOW_DEVICE_INFO); }},
    };
}

std::vector<Row> Join(std::vector<Row> rows, const std::vector<Row>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

std::vector<Row> WithoutDocumentRows() {
    return {{"welcome page", KESTROpc::AccessUser, true, [](Languages&) {}}};
}

std::vector<Row> SimulatorRows() {
    return Join(DriveRows(KESTROpc::AccessUser),
                {
                    {"graphs page", KESTROpc::AccessUser, false, [](Languages& t) { t.Schematic(L"graphs.xml"); }},
                    {"customer page", KESTROpc::AccessUser, false,
                     [](Languages& t) { t.Schematic(L"amortisation.xml"); }},
                    {"device utilisation page", KESTROpc::AccessApplication, true,
                     [](Languages& t) { t.Page(AppCommand::kDeviceUtilization); }},
                    {"multi-pump page", KESTROpc::AccessApplication, true,
                     [](Languages& t) { t.Page(AppCommand::kMultipump); }},
                    {"developer page", KESTROpc::AccessDeveloper, true,
                     [](Languages& t) { t.Page(AppCommand::kDeveloper); }},
                });
}

std::vector<Row> DriveSourceRows() { return DriveRows(KESTROpc::AccessOEM); }

std::vector<Row> TwoProcessorDriveRows() {
    return {
        {"actual values page", KESTROpc::AccessDeveloper, true,
         [](Languages& t) { t.Page(AppCommand::kActualValuesPanel); }},
        {"developer page", KESTROpc::AccessDeveloper, true, [](Languages& t) { t.Page(AppCommand::kDeveloper); }},
        {"device utilisation page", KESTROpc::AccessDeveloper, true,
         [](Languages& t) { t.Page(AppCommand::kDeviceUtilization); }},
        {"multi-pump page", KESTROpc::AccessDeveloper, true, [](Languages& t) { t.Page(AppCommand::kMultipump); }},
    };
}

std::vector<Row> SecondFamilyRows() { return DriveRows(KESTROpc::AccessUser); }

std::vector<Row> SecondFamilyVariantBRows() {
    return {
        {"drive page", KESTROpc::AccessUser, true, [](Languages& t) { t.Page(AppCommand::kCockpit); }},
        {"parameter page", KESTROpc::AccessUser, true, [](Languages& t) { t.ParameterGroup(); }},
        {"All Parameters page", KESTROpc::AccessUser, true, [](Languages& t) { t.AllParameters(); }},
        {"actual values page", KESTROpc::AccessUser, true,
         [](Languages& t) { t.Page(AppCommand::kActualValuesPanel); }},
    };
}

std::vector<Row> RecordingRows() {
    return {{"recording page", KESTROpc::AccessUser, true, [](Languages& t) { t.Page(AppCommand::kScopePanel); },
             true}};
}

// Each source in each language is a test of its own, so that they run side
// by side.
#define LANGUAGE_TESTS(Name, source, level, rows)                             \
    TEST_F(Languages, Name) { Run(source, level, rows(), L"en_US"); }       \
    TEST_F(Languages, Name##InGerman) { Run(source, level, rows(), L"de_DE"); }

LANGUAGE_TESTS(WithoutDocument, Source::None, KESTROpc::AccessUser, WithoutDocumentRows)
LANGUAGE_TESTS(Simulator, Source::Simulator, KESTROpc::AccessUser, SimulatorRows)
LANGUAGE_TESTS(Drive, Source::Drive, KESTROpc::AccessOEM, DriveSourceRows)
LANGUAGE_TESTS(TwoProcessorDrive, Source::TwoProcessorDrive, KESTROpc::AccessDeveloper, TwoProcessorDriveRows)
LANGUAGE_TESTS(SecondFamily, Source::SecondFamily, KESTROpc::AccessUser, SecondFamilyRows)
LANGUAGE_TESTS(SecondFamilyVariantB, Source::SecondFamilyB, KESTROpc::AccessUser, SecondFamilyVariantBRows)
LANGUAGE_TESTS(Recording, Source::Recording, KESTROpc::AccessUser, RecordingRows)

}  // namespace
