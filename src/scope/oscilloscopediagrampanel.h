#pragma once

// One recording drawn as an oscilloscope diagram: a ten by ten grid, a
// curve per shown channel, ground markers, labels and scale limits, the
// times at both ends of the axis, the start date with the comment, and a
// bar that shows which part of the acquisition is in view. It follows the
// scope model on a refresh timer and draws each curve from a per-column
// reduction of the model's points, so a full recording costs no more than
// a short one. The time axis zooms by keys and the mouse wheel; a marker
// sits on one sample. The picture can be copied, dragged and saved.

#include "core/durationformat.h"
#include "gui/dragstartmonitor.h"
#include "shell/mainpanel.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class OscilloscopeMenu;
namespace mvx {
class ScopeData;
}

class OscilloscopeDiagramPanel : public MainPanel {
public:
    struct ChannelRecord {
        int32_t index = -1;
        wxColour colour = *wxBLACK;
        wxString upperLimit;
        wxString lowerLimit;
        wxString label;
        bool shown = false;
    };

    OscilloscopeDiagramPanel();
    OscilloscopeDiagramPanel(mvx::ScopeData* data, InverterDocument* document, wxWindow* parent,
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                             long style = wxTAB_TRAVERSAL | wxWANTS_CHARS,
                             const wxString& name = wxS("OscilloscopeDiagramPanel"));
    ~OscilloscopeDiagramPanel() override;

    void RequestValues() override {}
    wxWindow* GetWindow() override { return this; }
    virtual void SetScopeData(mvx::ScopeData* data);
    mvx::ScopeData* GetScopeData() const { return m_data; }

    void SetColour(unsigned index, const wxColour& colour);
    wxColour GetColour(unsigned index) const;

    // The whole picture, drawn anew: for a copy, a file or a drag.
    void Draw(wxDC& dc);
    // The same picture as a refresh draws it: what stays the same between
    // two refreshes comes from the kept background.
    void DrawRefresh(wxDC& dc);
    void CreateBitmap(wxBitmap& bitmap);
    void CopyToClipboard();
    void ExportImage();
    // The picture written to `path` as PNG or BMP, beside the old file and
    // renamed over it; false, with the old file unchanged, on failure.
    bool SaveImage(const wxString& path, wxBitmapType type, wxString* error);

    // Time axis: one 1-2-5 row finer (`steps` < 0) or coarser, keeping
    // `anchorSeconds` where it is on the screen; false when refused.
    bool ZoomTime(int steps, double anchorSeconds);
    // The window moves by whole divisions.
    bool ShiftTime(int divisions);
    // The marker sits on a recorded sample (-1: none).
    void SetMarker(int64_t sample);
    int64_t GetMarker() const { return m_marker; }

    // What the last drawing laid out, for the owner and the tests.
    const wxRect& GetDiagramRect() const { return m_diagram; }
    const wxRect& GetLevelBarRect() const { return m_levelBar; }
    const wxRect& GetGroundColumn() const { return m_groundColumn; }
    const wxRect& GetCommentRect() const { return m_commentRow; }
    unsigned GetChannelRecordCount() const { return m_channelCount; }
    const ChannelRecord& GetChannelRecord(unsigned i) const { return m_records[i]; }
    int GetRefreshPeriod() const { return m_refreshPeriod; }
    // How often a drawing measured its texts and laid the panel out anew.
    int GetLayoutCount() const { return m_layoutCount; }
    // How often a drawing made the bitmap of its curves anew.
    int GetCurveBitmapCount() const { return m_curveBitmapCount; }
    // How often a refresh drew the kept background anew.
    int GetBackgroundCount() const { return m_backgroundCount; }
    // Runs while something records or is left to draw.
    bool IsRefreshTimerRunning() const { return m_timer.IsRunning(); }
    // The read-out text the pointer at `p` (client coordinates) gives.
    wxString MakeReadOut(const wxPoint& p) const;

    enum ColourRole { Grid, TextBackground, Text, LevelOutline, LevelBar, Background, Border, kColourRoles };

private:
    void Init();
    void RefreshRecords();
    // Lays the panel out when what it measures changed since the last time.
    void LayoutWhenChanged(wxDC& dc);
    void Layout(wxDC& dc, const wxString& comment);
    void DrawPicture(wxDC& dc, bool keptBackground);
    // The frame, grid, ground markers, labels, limits and comment.
    void DrawBackground(wxDC& dc);
    void DrawBackgroundWhenChanged(wxDC& dc);
    void DrawTimes(wxDC& dc, const wxString& start, const wxString& end, bool kept);
    wxString WrapComment(const wxString& comment, int width);
    void DrawCurves(wxDC& dc);
    void DrawMarker(wxDC& dc);
    // What a refresh of a recording may change: the curves, the marker, the
    // level bar and the times' row.
    wxRect ChangingRect() const;
    void ShowReadOut(const wxPoint& p);
    double MarkerOrCentreTime() const;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnPointerCrossing(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnDragPressed(wxCommandEvent& event);
    void OnDragStart(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnExportImage(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);

    mvx::ScopeData* m_data = nullptr;
    wxTimer m_timer;
    wxRect m_diagram;
    wxRect m_timeLabels;
    wxRect m_groundColumn;
    std::array<wxRect, 4> m_labelCells;
    wxRect m_levelBar;
    wxRect m_commentRow;
    // The start time and comment, wrapped to the comment row's width.
    wxString m_commentLines;
    // What the last layout measured: the same again gives the same layout.
    struct LayoutInputs {
        wxSize client;
        wxFont font;
        bool graphics = false;
        std::array<wxString, 12> texts;
        wxString comment;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs m_laidOut;
    int m_layoutCount = 0;
    wxRect m_limitColumn;
    mv::DurationFormat m_durationFormat;
    std::array<ChannelRecord, 4> m_records;
    std::array<wxColour, kColourRoles> m_colours;
    unsigned m_channelCount = 0;
    int m_limitLineHeight = 12;
    int32_t m_drawnChanges = 0;
    bool m_refreshing = false;
    int m_refreshPeriod = 100;
    int64_t m_marker = -1;
    // Where the pointer was last seen over the panel, from its own events.
    wxPoint m_pointer;
    bool m_pointerInside = false;
    std::vector<std::vector<wxPoint>> m_reduced;  // per channel, for one refresh
    // The curves of the last drawing, transparent around them, and the
    // rows they may have reached.
    wxBitmap m_curveBitmap;
    int m_curveBitmapCount = 0;
    int m_curveRowsTop = 0;
    int m_curveRowsBottom = -1;
    // What a refresh lays under the level bar, the times and the curves;
    // drawn anew only when what it shows changed.
    struct BackgroundInputs {
        wxSize client;
        wxFont font;
        int layout = 0;
        std::array<wxColour, kColourRoles> colours;
        unsigned channels = 0;
        std::array<wxColour, 4> channelColours;
        std::array<bool, 4> shown{};
        std::array<int, 4> ground{};
        bool operator==(const BackgroundInputs&) const = default;
    };
    BackgroundInputs m_backgroundShows;
    wxBitmap m_background;
    int m_backgroundCount = 0;
    // The times' row over the kept background, with the times it shows.
    wxBitmap m_times;
    wxRect m_timesRect;
    std::array<wxString, 2> m_timesShown;
    int m_timesBackground = -1;
    std::unique_ptr<OscilloscopeMenu> m_menu;
    wxWindow* m_topLevel = nullptr;
    mvx::DragStartMonitor m_drag;

    wxDECLARE_DYNAMIC_CLASS(OscilloscopeDiagramPanel);
    wxDECLARE_EVENT_TABLE();
};
