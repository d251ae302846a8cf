// fuzz-libs: files
// The CSV text file reader and the field routines on any bytes: the first
// byte picks the separator (or detection), the rest is the file.
#include "files/csvfile.h"
#include "files/csvtable.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace {

const wxString& FuzzFile() {
    static const wxString path = wxString::Format("/tmp/csv_fuzz_%d.csv", int(getpid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static wxInitializer init;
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
