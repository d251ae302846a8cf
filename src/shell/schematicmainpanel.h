#pragma once

// A schematic page: a picture of the drive or the machine with live control
// items laid over it, described by an XML file in the program's
// "schematics" folder. The page lives in a scrolled container of its own,
// can fit itself to the container and can draw a positioning grid.

#include "documents/commandids.h"
#include "shell/mainpanel.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <vector>

namespace xmlkit {
class XmlNode;
}

class ControlItem;
class wxDC;
class wxScrolledWindow;

class SchematicMainPanel : public MainPanel {
public:
    SchematicMainPanel() = default;
    // The page file is relative to the program folder ("schematics/cockpit.xml")
    // and must lead to a file in the "schematics" folder (FindPageFile);
    // another is refused with E1003. An empty name gives an empty page.
    SchematicMainPanel(const wxString& pageFile, InverterDocument* document, wxWindow* parent,
                       const wxString& name = L"panel");
    ~SchematicMainPanel() override;

    void RequestValues() override;
    void SetDocument(InverterDocument* document) override;
    wxWindow* GetWindow() override;
    bool HasValueItems() const override { return m_hasValue; }
    bool Destroy() override;
    // The page at its least scale (a fitted page) or at scale one, the
    // fitting margin and a vertical scroll bar: narrower, it cuts its items.
    int GetContentWidth() const override;
    int GetFirstColumnWidth() const override;

    // Reads the page file and creates its items.
    void Load();
    // Fits a page that asks for it ("scaling" = "auto") to the container.
    void FitZoom();
    // The scaled picture and, when switched on, the grid.
    void DrawBackground(wxDC& dc);

    const wxString& GetPageFile() const { return m_pageFile; }
    const wxString& GetResolvedPageFile() const { return m_resolvedPageFile; }
    const std::vector<ControlItem*>& GetItems() const { return m_items; }
    const wxImage& GetPicture() const { return m_picture; }
    const wxImage& GetScaledPicture() const { return m_scaledPicture; }
    bool IsAutoScale() const { return m_autoScale; }
    double GetScale() const { return m_scale; }
    double GetMinScale() const { return m_minScale; }
    double GetMaxScale() const { return m_maxScale; }
    bool HasGrid() const { return m_grid; }
    bool IsFixedScale() const { return m_fixedScale; }
    wxScrolledWindow* GetContainer() const { return m_container; }

    // The fitted scale for a client size and a picture size: the smaller
    // ratio less a 20-pixel margin, cut to one decimal towards zero and
    // kept within the bounds; 0 when the client has no room.
    static double ComputeFitScale(const wxSize& client, const wxSize& picture, double minScale, double maxScale);

private:
    double LeastScale() const;
    void PrepareContainer();
    void CreateItems(const xmlkit::XmlNode& schematic);
    void DestroyItems();
    // Size, least and greatest size of the page.
    void FixSize(const wxSize& size);
    // The item whose rectangle holds the page point, newest first.
    ControlItem* FindParentItem(const wxPoint& pagePoint) const;
    // Where a window's client area lies on the page at the current size.
    wxPoint PageOffset(const wxWindow* window) const;
    // The reference point for placing the item on the page.
    wxPoint ItemOrigin(ControlItem* item) const;

    void OnContextMenu(wxContextMenuEvent& event);
    void OnReload(wxCommandEvent& event);
    void OnToggleGrid(wxCommandEvent& event);
    void OnToggleFixedScale(wxCommandEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnContainerSize(wxSizeEvent& event);

    wxScrolledWindow* m_container = nullptr;
    wxString m_pageFile;
    wxString m_resolvedPageFile;
    std::vector<ControlItem*> m_items;
    bool m_hasValue = false;
    wxImage m_picture;
    wxImage m_scaledPicture;
    wxBitmap m_scaledBitmap;  // the scaled picture as drawn
    bool m_autoScale = false;
    double m_scale = 1.0;
    double m_minScale = 0.5;
    double m_maxScale = 2.0;
    bool m_grid = false;
    wxColour m_gridColour{96, 96, 96};
    bool m_fixedScale = false;

    wxDECLARE_DYNAMIC_CLASS(SchematicMainPanel);
    wxDECLARE_EVENT_TABLE();
};
