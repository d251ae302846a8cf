#pragma once

// Small jobs every window of the program shares: focus navigation from edit
// controls, text measuring, placing dialogs and popups, and keeping window
// geometry and per-window settings in the configuration.
//
// The message-box, icon, placement and string-setting services that the
// lower layers call (ShowError, SetAppIcon, PlaceNearParent and the wxString
// forms of Read/WriteWindowSetting) are declared in files/guiservices.h and
// reach the forms of this library once GuiLibraryServices are installed.

#include "files/guiservices.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

class wxAppConsole;
class wxDialog;
class wxKeyEvent;
class wxListCtrl;
class wxWindow;

namespace mvx {

// By default every idle moment (each timer tick, each reply a device thread
// hands over) sends an idle event to every window of the program, and the
// toolkit looks for a handler in each one's tables. The application calls
// this once at its start; the toolkit's own idle work per window goes on.
void SendIdleEventsOnlyWhereAsked();
// The window gets idle events also after SendIdleEventsOnlyWhereAsked:
// every window with an idle handler asks for them where it is made.
void AskForIdleEvents(wxWindow* window);
// One idle moment of the application: its own idle work and pending
// events, then each window's idle work once. The toolkit's own round
// reaches a frame that has a parent twice, as a top-level window and as
// its parent's child, and with it every window inside it. Applications
// call it from their ProcessIdle.
bool ProcessIdleOnce(wxAppConsole& app);

// Keyboard and measuring.
bool NavigateOnKey(wxWindow* window, const wxKeyEvent& event);
wxSize GetTextExtent(const wxWindow* window, const wxString& text);
// Texts measured in a window's font, kept while the font and the
// resolution stay: layouts and column fits ask for the same captions and
// cells again and again, and each measure shapes the text anew. One keeper
// serves one window; texts that come and go (times, live values) are
// forgotten once it holds kMostTexts.
class KeptTextExtents {
public:
    static constexpr size_t kMostTexts = 512;
    // What window->GetTextExtent(text) gives.
    wxSize Get(const wxWindow* window, const wxString& text);
    void Forget();

private:
    wxFont m_font;
    double m_scale = 0;
    std::unordered_map<wxString, wxSize> m_sizes;
};
// The room a vertical scroll bar takes in `window`: the bar the theme draws,
// which can be wider than the toolkit's metric says.
int GetVerticalScrollBarWidth(const wxWindow* window);
wxWindow* GetTopLevelParent(wxWindow* window);
wxWindow* GetRootWindow(wxWindow* window);

// Sizing and placing.
void FitWidthToTitle(wxTopLevelWindow* window);
void AdjustDialogProportion(wxDialog* dialog);
wxPoint GetPositionNearParent(wxWindow* parent);
// Where a shown top-level window lies with its window manager's frame, as
// the X server has it; the toolkit's screen rectangle otherwise. The
// toolkit reads some frames (one that replaced another one) at their inner
// corner or at the screen's corner.
wxRect GetFramedRect(const wxWindow* window);
void KeepInsideDisplay(wxWindow* window, wxWindow* reference);
// A shown top-level window found smaller than its least size grows back to
// it. Resized just as the window manager reports its frame, a window can be
// left one pixel wide by the toolkit (seen with dialogs that fit themselves
// to new texts, on a loaded machine).
void KeepAtLeastLeastSize(wxWindow* window);
// Puts a top-level window wholly inside the work area of a display
// (wxDisplay::GetClientArea), made smaller when it is larger than that
// area. `placed`: the window stands where it is to be (a stored or chosen
// place) and only moves as far as it must; otherwise it goes near its
// parent (GetPositionNearParent) or, without one, keeps the place the
// window manager gives it. Every frame and dialog that places itself ends
// its placing here, so that none opens beyond the screen's edge.
void PlaceInWorkArea(wxWindow* window, bool placed);
bool IsRectVisibleOnAnyDisplay(int x, int y, int width, int height);
// Lets the wheel over `content` and its children (boxes, labels, the room
// between them) scroll `pane`, which the toolkit does not pass it on to; a
// field, choice or spin button keeps the wheel for its value.
void ScrollByWheelOver(wxScrolledWindow* pane, wxWindow* content);
// What a window manager's title bar needs beside the title: the icon and
// the three buttons.
constexpr int kTitleBarExtra = 100;
// Widens a window fitted to its content to show its whole title, as far as
// the work area allows: a long title (a German one) would otherwise be cut.
void WidenForTitle(wxTopLevelWindow* window);
inline bool IsRectVisibleOnAnyDisplay(const wxRect& r) {
    return IsRectVisibleOnAnyDisplay(r.x, r.y, r.width, r.height);
}

// Configuration paths: "/LastRun/Wnd" or "/LastRun/List" followed directly by
// the window's name, or by its class name when the name is a default one.
wxString GetWindowConfigPath(const wxWindow* window);
wxString GetListConfigPath(const wxListCtrl* list);

void SaveWindowGeometry(wxWindow* window);
// True when the stored geometry was applied.
bool RestoreWindowGeometry(wxWindow* window);
// A top-level window given its outer size before the window manager framed
// it, and told to keep its client size (GTK would otherwise shrink it for a
// moment), grows by the frame once the toolkit learns of it: the window is
// then brought back to `outer`, once, unless `wanted` says no by then or its
// size was changed meanwhile. Also when it is closed before: what is stored
// at the end is the size it was given.
void KeepOuterSizeOnceFramed(wxTopLevelWindow* window, const wxSize& outer, std::function<bool()> wanted);
void RestoreWindowPosition(wxWindow* window);

// Per-window settings; true when the key exists (read) or was written.
bool ReadWindowSetting(wxWindow* window, const wxString& key, wxString* value);
bool ReadWindowSetting(wxWindow* window, const wxString& key, long* value);
bool ReadWindowSetting(wxWindow* window, const wxString& key, int32_t* value);
bool ReadWindowSetting(wxWindow* window, const wxString& key, double* value);
bool ReadWindowSetting(wxWindow* window, const wxString& key, bool* value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, int32_t value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, uint32_t value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, long value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, double value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, bool value);
// A string literal would otherwise pick the bool form.
bool WriteWindowSetting(wxWindow* window, const wxString& key, const char* value);
bool WriteWindowSetting(wxWindow* window, const wxString& key, const wchar_t* value);

// "Column%d" entries of the widths of columns 0 .. count - 1 under the
// path; restoring skips entries that are missing or not integers.
void SaveColumnWidths(const wxString& path, int count, const std::function<int(int)>& width);
void RestoreColumnWidths(const wxString& path, int count, const std::function<void(int, int)>& setWidth);
void SaveListColumnWidths(wxListCtrl* list);
void RestoreListColumnWidths(wxListCtrl* list);

// The full forms behind the service table of files/guiservices.h.
namespace detail {
void SetAppIconImpl(wxTopLevelWindow* window);
void PlaceNearParentImpl(wxWindow* dialog);
bool ReadWindowStringImpl(wxWindow* window, const wxString& key, wxString& value);
bool WriteWindowStringImpl(wxWindow* window, const wxString& key, const wxString& value);
}  // namespace detail

}  // namespace mvx
