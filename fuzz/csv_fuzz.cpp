// fuzz-libs: files
// The CSV text file reader, the field routines and the text-table loader
// on any bytes: the first byte picks the separator (or detection), the rest
// is the file.
#include "files/csvfile.h"
#include "files/csvtable.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace {

const wxString& FuzzDir() {
    static const wxString dir = [] {
        const wxString d = wxString::Format("/tmp/csv_fuzz_%d", int(getpid()));
        wxFileName::Mkdir(d, 0700, wxPATH_MKDIR_FULL);
        return d;
    }();
    return dir;
}

// The file is also the one text table of the resources folder.
const wxString& FuzzFile() {
    static const wxString path = FuzzDir() + "/fuzz.text.csv";
    return path;
}

int Quiet(wxWindow*, const wxString&, const wxArrayString*, long) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static wxInitializer init;
    static const bool setUp = [] {
        mvx::GuiServices quiet{};
        quiet.showError = Quiet;
        mvx::InstallGuiServices(quiet);
        mvx::SetResourcesDirOverride(FuzzDir());
        return true;
    }();
    (void)setUp;
    if (size == 0)
        return 0;
    static const wxString seps[] = {"", ",", ";", "\t", "::"};
    const wxString sep = seps[data[0] % 5];
    ++data;
    --size;

    FILE* f = fopen(FuzzFile().utf8_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    mvx::CsvTextFile file(FuzzFile(), sep, "\"");
    if (file.Open()) {
        wxArrayString fields;
        size_t guard = 0;
        while (!file.Eof() && guard++ < 1000000)
            file.ReadRecord(fields);
    }

    // the same file as a text table
    for (const wxString& entry : mvx::GetLanguageList(mvx::kMainTextTable))
        mvx::LoadTextFile(entry, nullptr, false);

    // the same bytes as in-memory text through the table reader
    const wxString text(reinterpret_cast<const char*>(data), wxConvISO8859_1, size);
    mvx::CsvTableSequential table(text, sep.empty() ? wxString(",") : sep, "\n", "\"");
    wxArrayString fields;
    size_t guard = 0;
    while (table.ReadRecord(fields) && guard++ < 1000000) {
        mvx::CsvString rec(fields, sep, "\"");
        (void)rec.ToString();
    }
    return 0;
}
