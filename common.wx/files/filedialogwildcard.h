#pragma once

// Builds the wildcard text of a file dialog one filter at a time and
// remembers a bitmap type per filter, so that an image-saving caller can
// map the chosen filter index back to the image format.

#include "files/restext.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

namespace filterText {
extern mvx::ResText ExcelAsciiCsv;
extern mvx::ResText ExcelUnicodeCsv;
extern mvx::ResText ExcelCsvExtension;
extern mvx::ResText Csv;
extern mvx::ResText CsvExtension;
extern mvx::ResText Txt;
extern mvx::ResText TxtExtension;
extern mvx::ResText Xml;
extern mvx::ResText XmlExtension;
extern mvx::ResText Png;
extern mvx::ResText PngExtension;
extern mvx::ResText Bmp;
extern mvx::ResText BmpExtension;
extern mvx::ResText Jpg;
extern mvx::ResText JpgExtension;
extern mvx::ResText Tif;
extern mvx::ResText TifExtension;
extern mvx::ResText Gif;
extern mvx::ResText GifExtension;
extern mvx::ResText AllFiles;
}  // namespace filterText

class FileDialogWildcard {
public:
    FileDialogWildcard() = default;

    // Texts are taken in the current language at the time of the call.
    void Add(const wxString& description, const wxString& extension, int type);
    void AddTwoExtensions(const wxString& description, const wxString& ext1, const wxString& ext2);
    void AddThreeExtensions(const wxString& description, const wxString& ext1, const wxString& ext2,
                            const wxString& ext3);
    // False, and nothing added, for an empty list.
    bool AddExtensionList(const wxString& description, const wxArrayString& extensions);
    void AddAllFiles();
    void AddExcelAsciiCsv(int type);
    void AddExcelCsv();
    void AddCsv();
    void AddText();
    void AddXml();
    // PNG, BMP, JPEG, TIFF and GIF; false for any other type.
    bool AddImageType(int type);

    unsigned GetFilterCount() const { return unsigned(m_types.size()); }
    // The recorded type; PNG for an index outside the list.
    int GetFilterType(unsigned index) const;
    const wxString& GetText() const { return m_text; }
    void Clear();

private:
    void AddPatterns(const wxString& description, const wxArrayString& extensions, int type);

    wxString m_text;
    std::vector<int> m_types;
};
