#include "controls/controlitemimage.h"

#include "controls/itemsupport.h"
#include "core/clocaleguard.h"
#include "documents/shellservices.h"
#include "files/filehelpers.h"
#include "texts/apptexts.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The path with every link and "." or ".." resolved; empty when it does
// not exist.
wxString RealPath(const wxString& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.fn_str(), nullptr), &std::free);
    return resolved ? wxString(resolved.get(), wxConvFile) : wxString();
}

wxString ProgramFolder() { return wxFileName(GetProgramFilePath(L"x")).GetPath(); }

// A page gives the full name of its file as "basepath", a host may give
// the folder: pictures are found beside the file or in the folder.
wxFileName BaseOf(const wxString& basepath) {
    return wxFileName::DirExists(basepath) ? wxFileName::DirName(basepath) : wxFileName(basepath);
}

}  // namespace

bool ControlItemImage::IsInsideFolder(const wxString& path, const wxString& folder) {
    const wxString file = RealPath(path);
    wxString root = RealPath(folder);
    if (file.empty() || root.empty())
        return false;
    if (!root.EndsWith("/"))
        root += "/";
    return file.StartsWith(root);
}

ControlItemImage::ControlItemImage(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                   wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : ControlItemClickable(attributes, document, parent, id, pos, size, style | wxTRANSPARENT_WINDOW, name,
                           L"Image") {
    if (!IsBuilt())
        return;
    const wxString source = GetAttributes().GetString("src", wxString());
    wxFileName file;
    if (wxFileName(source).IsAbsolute())
        file.Assign(source);
    else
        file = mvx::CombineFileNames(BaseOf(GetAttributes().GetString("basepath", wxString())), wxFileName(source));
    if (!file.HasExt()) {
        file.SetExt("png");
        if (!file.FileExists()) {
            file.SetExt("jpg");
            if (!file.FileExists())
                file.ClearExt();
        }
    }
    // The messages name the file looked for, which tells the page's author
    // where the picture was expected. Only pictures of the program's own
    // folder are read.
    if (!file.FileExists() || !IsInsideFolder(file.GetFullPath(), ProgramFolder())) {
        SetErrorText(apptext::ErrorE1003.GetText(file.GetFullPath()));
        return;
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    {
        wxLogNull quiet;  // a bad picture is reported as E1004, not logged
        m_loaded.LoadFile(file.GetFullPath(), wxBITMAP_TYPE_ANY);
    }
    if (!m_loaded.IsOk()) {
        SetErrorText(apptext::ErrorE1004.GetText(file.GetFullPath()));
        return;
    }
    m_fileName = file.GetFullPath();
    double rescale = 1.0;
    {
        mv::CLocaleGuard decimalPoint(LC_NUMERIC);
        if (!itemsupport::ReadDouble(*this, L"Image", "rescale", 1.0, rescale))
            return;
    }
    const int width = static_cast<int>(std::trunc(m_loaded.GetWidth() * rescale));
    const int height = static_cast<int>(std::trunc(m_loaded.GetHeight() * rescale));
    itemsupport::ReplaceAttribute(GetAttributes(), "width", mv::Value(static_cast<int32_t>(width)));
    itemsupport::ReplaceAttribute(GetAttributes(), "height", mv::Value(static_cast<int32_t>(height)));
    Rescale(width, height);
    SetSize(width, height);
    Bind(wxEVT_SIZE, &ControlItemImage::OnSize, this);
    SetValid();
}

void ControlItemImage::Rescale(int width, int height) {
    if (!m_loaded.IsOk() || width < 1 || height < 1)
        return;
    if (width == m_loaded.GetWidth() && height == m_loaded.GetHeight()) {
        m_shown = m_loaded;
        return;
    }
    if (GetAttributes().GetString("scaling", wxString()) == "hq") {
        wxImage source = m_loaded;
        if (source.HasMask() && !source.HasAlpha())
            source.InitAlpha();
        m_shown = source.Scale(width, height, wxIMAGE_QUALITY_BICUBIC);
        return;
    }
    m_shown = m_loaded.Scale(width, height, wxIMAGE_QUALITY_NORMAL);
}

void ControlItemImage::DrawImage(wxDC& dc) {
    if (m_shown.IsOk())
        dc.DrawBitmap(wxBitmap(m_shown), 0, 0, true);
}

void ControlItemImage::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawImage(dc);
}

void ControlItemImage::OnSize(wxSizeEvent& event) {
    Rescale(event.GetSize().x, event.GetSize().y);
    Refresh();
    event.Skip();
}
