/*
 * Assembles the filter string that wxFileDialog expects, in which description and patterns
 * alternate, separated by "|". The Add functions end in AddPatterns, which appends one filter to
 * m_text and one entry to m_types, so position i in the dialog's filter list is also position i in
 * m_types. A caller adds its filters, passes GetText to the dialog and later gives the chosen
 * index to GetFilterType. Descriptions and extensions come from the text resources below.
 */
#include "files/filedialogwildcard.h"

#include <wx/gdicmn.h>

namespace filterText {
using mvx::ResText;
// The extension entries hold no dot, because AddPatterns writes "*." in front of them. Both Excel
// filters use the same extension entry.
ResText ExcelAsciiCsv(L"Application", L"fileexcelasciicsv.filter", L"Excel CSV (; separated) files");
ResText ExcelUnicodeCsv(L"Application", L"fileexcelunicodecsv.filter", L"Excel CSV (Tab separated) files");
ResText ExcelCsvExtension(L"Application", L"fileexcelcsv.extension", L"csv");
ResText Csv(L"Application", L"filecsv.filter", L"CSV text files");
ResText CsvExtension(L"Application", L"filecsv.extension", L"csv");
ResText Txt(L"Application", L"filetxt.filter", L"Text files");
ResText TxtExtension(L"Application", L"filetxt.extension", L"txt");
ResText Xml(L"Application", L"filexml.filter", L"XML EXtensible Markup Language files");
ResText XmlExtension(L"Application", L"filexml.extension", L"xml");
ResText Png(L"Application", L"filepng.filter", L"PNG Portale network graphics files");
ResText PngExtension(L"Application", L"filepng.extension", L"png");
ResText Bmp(L"Application", L"filebmp.filter", L"BMP Windows bitmap files");
ResText BmpExtension(L"Application", L"filebmp.extension", L"bmp");
ResText Jpg(L"Application", L"filejpg.filter", L"JPG files");
ResText JpgExtension(L"Application", L"filejpg.extension", L"jpg");
ResText Tif(L"Application", L"filetif.filter", L"Tagged image file format files");
ResText TifExtension(L"Application", L"filetif.extension", L"tif");
ResText Gif(L"Application", L"filegif.filter", L"GIF files");
ResText GifExtension(L"Application", L"filegif.extension", L"gif");
ResText AllFiles(L"Application", L"fileall.filter", L"All files");
}  // namespace filterText

// For the description "Pictures" and the extensions "tif" and "tiff" this appends "Pictures
// (*.tif;*.tiff)|*.tif;*.tiff". The part in brackets is for the user to read; the part after the
// bar is what the dialog matches.
void FileDialogWildcard::AddPatterns(const wxString& description, const wxArrayString& extensions, int type) {
    wxString patterns;
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (i)
            patterns << wxS(";");
        patterns << wxS("*.") << extensions[i];
    }
    // The separator goes only between filters; a leading one would shift descriptions and patterns
    // against each other.
    if (!m_text.empty())
        m_text << wxS("|");
    m_text << description << wxS(" (") << patterns << wxS(")") << wxS("|") << patterns;
    // Exactly one type per filter, however many extensions it has, or the indexes in GetFilterType
    // would no longer fit the dialog's.
    m_types.push_back(type);
}

void FileDialogWildcard::Add(const wxString& description, const wxString& extension, int type) {
    wxArrayString list;
    list.Add(extension);
    AddPatterns(description, list, type);
}

// Filters added without a type of their own record 0, so GetFilterType returns 0 for them and not
// its PNG fallback.
void FileDialogWildcard::AddTwoExtensions(const wxString& description, const wxString& ext1, const wxString& ext2) {
    wxArrayString list;
    list.Add(ext1);
    list.Add(ext2);
    AddPatterns(description, list, 0);
}

void FileDialogWildcard::AddThreeExtensions(const wxString& description, const wxString& ext1, const wxString& ext2,
                                            const wxString& ext3) {
    wxArrayString list;
    list.Add(ext1);
    list.Add(ext2);
    list.Add(ext3);
    AddPatterns(description, list, 0);
}

bool FileDialogWildcard::AddExtensionList(const wxString& description, const wxArrayString& extensions) {
    // Without extensions the filter would get an empty pattern part.
    if (extensions.empty())
        return false;
    AddPatterns(description, extensions, 0);
    return true;
}

// The asterisk takes the place of an extension and gives the pattern "*.*".
void FileDialogWildcard::AddAllFiles() { Add(filterText::AllFiles.GetText(), wxS("*"), 0); }

// The two Excel filters both match the same extension, so the file name cannot tell which one the
// user chose. The type given here can, through GetFilterType, as long as it differs from the 0
// that AddExcelCsv records.
void FileDialogWildcard::AddExcelAsciiCsv(int type) {
    Add(filterText::ExcelAsciiCsv.GetText(), filterText::ExcelCsvExtension.GetText(), type);
}

void FileDialogWildcard::AddExcelCsv() {
    Add(filterText::ExcelUnicodeCsv.GetText(), filterText::ExcelCsvExtension.GetText(), 0);
}

void FileDialogWildcard::AddCsv() { Add(filterText::Csv.GetText(), filterText::CsvExtension.GetText(), 0); }
void FileDialogWildcard::AddText() { Add(filterText::Txt.GetText(), filterText::TxtExtension.GetText(), 0); }
void FileDialogWildcard::AddXml() { Add(filterText::Xml.GetText(), filterText::XmlExtension.GetText(), 0); }

// An unsupported type leaves before anything is added, so the indexes of the other filters do not
// move. A new format needs both pointers set in its case, as they are used unchecked after the
// switch.
bool FileDialogWildcard::AddImageType(int type) {
    const mvx::ResText* filter = nullptr;
    const mvx::ResText* extension = nullptr;
    switch (type) {
    case wxBITMAP_TYPE_BMP: filter = &filterText::Bmp; extension = &filterText::BmpExtension; break;
    case wxBITMAP_TYPE_TIFF: filter = &filterText::Tif; extension = &filterText::TifExtension; break;
    case wxBITMAP_TYPE_GIF: filter = &filterText::Gif; extension = &filterText::GifExtension; break;
    case wxBITMAP_TYPE_PNG: filter = &filterText::Png; extension = &filterText::PngExtension; break;
    case wxBITMAP_TYPE_JPEG: filter = &filterText::Jpg; extension = &filterText::JpgExtension; break;
    default: return false;
    }
    Add(filter->GetText(), extension->GetText(), type);
    return true;
}

int FileDialogWildcard::GetFilterType(unsigned index) const {
    return index < m_types.size() ? m_types[index] : int(wxBITMAP_TYPE_PNG);
}

// Text and types must be emptied together, or the next filter added would get the wrong index.
void FileDialogWildcard::Clear() {
    m_text.clear();
    m_types.clear();
}
