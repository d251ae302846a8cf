#pragma once

// A picture of a control panel (any format the toolkit reads), scaled by
// "rescale" and by the zoom, and clickable like any clickable area. The
// picture must lie inside the program folder: a "src" that leads out of
// it (through "..", an absolute path or a symbolic link) is refused
// unread, since a control-panel file may come from anywhere.

#include "controls/controlitemclickable.h"

#include <wx/image.h>

class ControlItemImage : public ControlItemClickable {
public:
    ControlItemImage(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxString& name = wxASCII_STR(wxPanelNameStr));

    void Rescale(int width, int height);

    const wxImage& GetLoadedImage() const { return m_loaded; }
    const wxImage& GetShownImage() const { return m_shown; }
    // The file that was read; empty when none was.
    const wxString& GetFileName() const { return m_fileName; }
    // The shown picture as the paint handler draws it.
    void DrawImage(wxDC& dc);

    // Whether `path` (an existing file) lies inside `folder` once every
    // symbolic link of both is resolved.
    static bool IsInsideFolder(const wxString& path, const wxString& folder);

protected:
    void OnPaint(wxPaintEvent& event) override;

private:
    void OnSize(wxSizeEvent& event);

    wxImage m_loaded;
    wxImage m_shown;
    wxString m_fileName;
};
