#include "gui/windowhelpers.h"

#include "files/languagetexts.h"
#include "gui/gtkfunction.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace mvx {
namespace {

const wxPoint kDefaultPosition(-1, -1);

wxConfigBase* ConfigAt(const wxString& path) {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (config)
        config->SetPath(path);
    return config;
}

wxString ClassName(const wxObject* object) {
    const wxClassInfo* info = object->GetClassInfo();
    return info ? wxString(info->GetClassName()) : wxString();
}

bool ClientAreaOfWindowDisplay(const wxWindow* window, wxRect* area) {
    int index = wxDisplay::GetFromWindow(window);
    if (index == wxNOT_FOUND)
        return false;
    *area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    return true;
}

// Moves by a screen offset; Move takes parent client coordinates for child
// windows and screen coordinates for top-level ones, so an offset serves both.
void MoveBy(wxWindow* window, int dx, int dy) {
    if (dx != 0 || dy != 0)
        window->Move(window->GetPosition() + wxPoint(dx, dy));
}

// The X window of a shown top-level window, null when the toolkit is not
// GTK or the window is not shown.
void* GdkWindowOf(const wxWindow* window) {
    static const auto windowOf = GtkFunction<void* (*)(void*)>("gtk_widget_get_window");
    if (!windowOf || !window || !window->IsTopLevel() || !window->IsShown())
        return nullptr;
    return windowOf(window->GetHandle());
}

// The size of a top-level window's own X window, without the window
// manager's frame; (0, 0) when unknown.
wxSize InnerSize(const wxWindow* window) {
    static const auto widthOf = GtkFunction<int (*)(void*)>("gdk_window_get_width");
    static const auto heightOf = GtkFunction<int (*)(void*)>("gdk_window_get_height");
    void* gdkWindow = GdkWindowOf(window);
    if (!gdkWindow || !widthOf || !heightOf)
        return wxSize();
    return wxSize(widthOf(gdkWindow), heightOf(gdkWindow));
}

// Asks the window manager for the place even where the toolkit believes the
// window is already there: its own move then does nothing.
void MoveAgain(wxWindow* window, const wxPoint& place) {
    static const auto move = GtkFunction<void (*)(void*, int, int)>("gtk_window_move");
    if (move && window->IsTopLevel() && window->GetHandle())
        move(window->GetHandle(), place.x, place.y);
    else
        window->Move(place);
}

// The window manager may put a dialog elsewhere than where it was placed
// (seen with the parent a main window that replaced another one: at the
// screen's corner), and a busy one may do so after the dialog's first
// events. Once shown it is put back at its place until it is framed there:
// a few times at most once the toolkit knows the window's frame, and while
// it does not yet, at each event up to a bound. After that the user's
// moves are its own.
void KeepPlaceOnceShown(wxWindow* dialog, const wxPoint& place) {
    constexpr int kTries = 3;
    constexpr int kUnframedTries = 20;
    struct Tries {
        int framed = 0;
        int unframed = 0;
        bool done() const { return framed >= kTries || unframed >= kUnframedTries; }
    };
    auto tries = std::make_shared<Tries>();
    const wxWeakRef<wxWindow> weak(dialog);
    const auto check = [weak, place, tries] {
        if (!weak || tries->done() || !weak->IsShown())
            return;
        const wxRect framed = GetFramedRect(weak);
        if (framed.GetPosition() == place) {
            // Framed there (or shown there without a frame): done.
            if (framed.GetSize() == weak->GetSize() || framed.GetSize() != InnerSize(weak))
                tries->framed = kTries;
            return;
        }
        // Until the toolkit has the frame's size the window manager may
        // still be placing the window.
        if (framed.GetSize() == weak->GetSize())
            ++tries->framed;
        else
            ++tries->unframed;
        MoveAgain(weak, place);
    };
    const auto later = [dialog, check, tries](wxEvent& event) {
        event.Skip();
        if (!tries->done())
            dialog->CallAfter(check);
    };
    dialog->Bind(wxEVT_SIZE, later);
    dialog->Bind(wxEVT_MOVE, later);
    dialog->Bind(wxEVT_SHOW, later);
}

// A window placed while the window manager frames it (a frame that widens
// itself once shown and filled) can still grow by the frame's title bar
// once the toolkit learns of it, past the work area's edge. When the toolkit
// and the X server agree on its framed size, it is moved back inside once;
// later moves are the user's.
void KeepInsideOnceFramed(wxWindow* window) {
    constexpr int kEvents = 20;
    auto events = std::make_shared<int>(0);
    const wxWeakRef<wxWindow> weak(window);
    const auto check = [weak, events] {
        if (!weak || *events >= kEvents || !weak->IsShown())
            return;
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(weak.get());
            tlw && (tlw->IsMaximized() || tlw->IsFullScreen() || tlw->IsIconized()))
            return;
        const wxRect framed = GetFramedRect(weak);
        const wxSize inner = InnerSize(weak);
        if (inner.x <= 0 || framed.GetSize() == inner || framed.GetSize() != weak->GetSize())
            return;
        *events = kEvents;
        const int index = wxDisplay::GetFromPoint(framed.GetPosition() + framed.GetSize() / 2);
        if (index == wxNOT_FOUND)
            return;
        const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
        if (area.IsEmpty() || area.Contains(framed))
            return;
        wxRect inside = framed;
        inside.width = std::min(inside.width, area.width);
        inside.height = std::min(inside.height, area.height);
        inside.x = std::max(area.x, std::min(inside.x, area.x + area.width - inside.width));
        inside.y = std::max(area.y, std::min(inside.y, area.y + area.height - inside.height));
        if (inside.GetSize() != framed.GetSize())
            weak->SetSize(inside.GetSize());
        // Where the frame's corner goes; the toolkit may read it elsewhere.
        weak->Move(inside.GetPosition());
    };
    const auto later = [window, check, events](wxEvent& event) {
        event.Skip();
        if (*events >= kEvents)
            return;
        ++*events;
        window->CallAfter(check);
    };
    window->Bind(wxEVT_SIZE, later);
    window->Bind(wxEVT_MOVE, later);
    window->Bind(wxEVT_SHOW, later);
    window->CallAfter(check);
}

}  // namespace

wxRect GetFramedRect(const wxWindow* window) {
    if (!window)
        return wxRect();
    struct Rectangle {
        int x, y, width, height;
    };  // GdkRectangle
    static const auto frameOf = GtkFunction<void (*)(void*, Rectangle*)>("gdk_window_get_frame_extents");
    if (void* gdkWindow = GdkWindowOf(window); gdkWindow && frameOf) {
        Rectangle framed{};
        frameOf(gdkWindow, &framed);
        if (framed.width > 0 && framed.height > 0)
            return wxRect(framed.x, framed.y, framed.width, framed.height);
    }
    return window->GetScreenRect();
}

void KeepAtLeastLeastSize(wxWindow* window) {
    if (!window || !window->IsTopLevel())
        return;
    // A window manager that keeps the window small anyway is not fought.
    constexpr int kTries = 3;
    auto tries = std::make_shared<int>(0);
    const wxWeakRef<wxWindow> weak(window);
    const auto smaller = [](const wxWindow* w) {
        const wxSize least = w->GetMinSize();
        const wxSize size = w->GetSize();
        return size.x < least.x || size.y < least.y;
    };
    window->Bind(wxEVT_SIZE, [weak, tries, smaller](wxSizeEvent& event) {
        event.Skip();
        if (!weak || !weak->IsShown())
            return;
        if (!smaller(weak)) {
            *tries = 0;
            return;
        }
        if (*tries >= kTries)
            return;
        ++*tries;
        weak->CallAfter([weak, smaller] {
            if (weak && weak->IsShown() && smaller(weak)) {
                wxSize size = weak->GetSize();
                size.IncTo(weak->GetMinSize());
                weak->SetSize(size);
            }
        });
    });
}

void SendIdleEventsOnlyWhereAsked() { wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED); }

void AskForIdleEvents(wxWindow* window) {
    if (window)
        window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

bool ProcessIdleOnce(wxAppConsole& app) {
    bool more = app.wxAppConsoleBase::ProcessIdle();
    wxIdleEvent event;
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
        wxWindow* window = node->GetData();
        // A window that is to go anyway needs no idle work, nor does what
        // is inside it.
        if (app.IsScheduledForDestruction(window))
            continue;
        // Reached through its parent's children.
        if (wxWindow* parent = window->GetParent(); parent && parent->GetChildren().Find(window)) {
            wxWindow* top = wxGetTopLevelParent(parent);
            if (top && !app.IsScheduledForDestruction(top))
                continue;
        }
        if (window->SendIdleEvents(event))
            more = true;
    }
    wxUpdateUIEvent::ResetUpdateTime();
    return more;
}

bool NavigateOnKey(wxWindow* window, const wxKeyEvent& event) {
    if (!window)
        return false;
    bool forward;
    switch (event.GetKeyCode()) {
    case WXK_UP: forward = false; break;
    case WXK_DOWN:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: forward = true; break;
    case WXK_TAB: forward = !event.ShiftDown(); break;
    default: return false;
    }
    const int flags = wxNavigationKeyEvent::FromTab | (forward ? wxNavigationKeyEvent::IsForward : 0);
    wxNavigationKeyEvent nav;
    nav.SetFlags(flags);
    nav.SetCurrentFocus(nullptr);
    nav.SetEventObject(window);
    wxWindow* parent = window->GetParent();
    // GTK panels traverse natively and let the event pass unhandled; the
    // toolkit's Navigate moves the focus there.
    if (parent && !parent->GetEventHandler()->ProcessEvent(nav))
        window->Navigate(flags);
    return true;
}

wxSize GetTextExtent(const wxWindow* window, const wxString& text) {
    return window ? window->GetTextExtent(text) : wxSize(0, 0);
}

wxSize KeptTextExtents::Get(const wxWindow* window, const wxString& text) {
    if (!window)
        return wxSize(0, 0);
    const wxFont font = window->GetFont();
    const double scale = window->GetDPIScaleFactor();
    if (!m_font.IsOk() || font != m_font || scale != m_scale || m_sizes.size() >= kMostTexts) {
        m_sizes.clear();
        m_font = font;
        m_scale = scale;
    }
    const auto kept = m_sizes.find(text);
    if (kept != m_sizes.end())
        return kept->second;
    return m_sizes.emplace(text, window->GetTextExtent(text)).first->second;
}

void KeptTextExtents::Forget() {
    m_sizes.clear();
    m_font = wxFont();
}

int GetVerticalScrollBarWidth(const wxWindow* window) {
    const int drawn = window->GetSize().x - window->GetClientSize().x;
    return std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, window), drawn);
}

wxWindow* GetTopLevelParent(wxWindow* window) {
    for (wxWindow* w = window; w; w = w->GetParent())
        if (w->IsTopLevel())
            return w;
    return nullptr;
}

wxWindow* GetRootWindow(wxWindow* window) {
    wxWindow* current = window;
    while (current && current->GetParent())
        current = GetTopLevelParent(current->GetParent());
    return current;
}

void FitWidthToTitle(wxTopLevelWindow* window) {
    if (!window)
        return;
    int wanted = GetTextExtent(window, window->GetTitle()).x + 150;
    wxSize size = window->GetSize();
    if (size.x < wanted)
        window->SetSize(wanted, size.y);
}

void AdjustDialogProportion(wxDialog* dialog) {
    if (!dialog)
        return;
    wxSize size = dialog->GetSize();
    int t = 3 * size.y / 2;
    if (size.x < t)
        dialog->SetSize((size.x + t) / 2, size.y);
}

wxPoint GetPositionNearParent(wxWindow* parent) {
    wxRect area;
    if (!parent || !ClientAreaOfWindowDisplay(parent, &area))
        return kDefaultPosition;
    // Where the user sees the parent: the toolkit reads a frame that
    // replaced another one at its inner corner, or at the screen's corner.
    const wxRect framed = GetFramedRect(parent);
    const wxPoint pos = framed.GetPosition();
    const wxSize size = framed.GetSize();
    int x = std::max(pos.x + size.x / 2 - 100, pos.x + 20);
    int y = std::max(pos.y + size.y / 2 - 100, pos.y + 20);
    if (area.width < 100 || area.height < 100)
        return kDefaultPosition;
    x = std::min(std::max(x, area.x), area.x + area.width - 101);
    y = std::min(std::max(y, area.y), area.y + area.height - 101);
    return wxPoint(x, y);
}

void KeepInsideDisplay(wxWindow* window, wxWindow* reference) {
    if (!window)
        return;
    wxRect r = window->GetScreenRect();
    const unsigned count = wxDisplay::GetCount();
    int chosen = -1;
    if (reference) {
        wxRect ref = reference->GetScreenRect();
        for (unsigned i = 0; i < count; ++i)
            if (wxDisplay(i).GetClientArea().Contains(ref))
                chosen = static_cast<int>(i);
    }
    for (unsigned i = 0; i < count; ++i) {
        wxRect a = wxDisplay(i).GetClientArea();
        if (a.Contains(r))
            return;
        if (chosen == static_cast<int>(i) || (chosen < 0 && a.Intersects(r))) {
            // Left and top are clamped last so that they win for a window
            // larger than the area.
            int dx = 0, dy = 0;
            if (r.GetRight() > a.GetRight()) dx -= r.GetRight() - a.GetRight();
            if (r.GetBottom() > a.GetBottom()) dy -= r.GetBottom() - a.GetBottom();
            if (r.x + dx < a.x) dx += a.x - (r.x + dx);
            if (r.y + dy < a.y) dy += a.y - (r.y + dy);
            MoveBy(window, dx, dy);
            return;
        }
    }
    if (chosen < 0 && count > 0) {
        wxRect a = wxDisplay(0u).GetClientArea();
        MoveBy(window, a.x + 10 - r.x, a.y + 10 - r.y);
    }
}

void PlaceInWorkArea(wxWindow* window, bool placed) {
    if (!window || !window->IsTopLevel())
        return;
    if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(window); tlw && (tlw->IsMaximized() || tlw->IsFullScreen()))
        return;
    wxWindow* parent = window->GetParent() ? GetTopLevelParent(window->GetParent()) : nullptr;
    const wxRect now = window->GetRect();
    wxRect r = now;
    bool move = placed;
    if (!placed && parent) {
        const wxPoint near = GetPositionNearParent(parent);
        if (near != kDefaultPosition) {
            r.SetPosition(near);
            move = true;
        }
    }
    // The display that holds the window's middle, else its parent's.
    int index = wxDisplay::GetFromPoint(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    if (index == wxNOT_FOUND && parent)
        index = wxDisplay::GetFromWindow(parent);
    if (index == wxNOT_FOUND) {
        if (wxDisplay::GetCount() == 0)
            return;
        index = 0;
    }
    const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    if (area.IsEmpty())
        return;
    r.width = std::min(r.width, area.width);
    r.height = std::min(r.height, area.height);
    if (move) {
        r.x = std::max(area.x, std::min(r.x, area.x + area.width - r.width));
        r.y = std::max(area.y, std::min(r.y, area.y + area.height - r.height));
        if (r != now)
            window->SetSize(r);
    } else if (r.GetSize() != now.GetSize()) {
        window->SetSize(r.GetSize());
    }
    if (window->IsShown())
        KeepInsideOnceFramed(window);
}

void WidenForTitle(wxTopLevelWindow* window) {
    if (!window || window->GetTitle().empty())
        return;
    int need = window->GetTextExtent(window->GetTitle()).x + kTitleBarExtra;
    int index = wxDisplay::GetFromWindow(window);
    if (index == wxNOT_FOUND && wxDisplay::GetCount() > 0)
        index = 0;
    if (index != wxNOT_FOUND)
        need = std::min(need, wxDisplay(static_cast<unsigned>(index)).GetClientArea().width);
    const wxSize size = window->GetSize();
    if (need <= size.x)
        return;
    // As its least width too: the toolkit would give a dialog its fitted
    // size back when it shows.
    window->SetMinSize(wxSize(need, window->GetMinSize().y));
    window->SetSize(need, size.y);
}

void ScrollByWheelOver(wxScrolledWindow* pane, wxWindow* content) {
    if (!pane || !content)
        return;
    const bool takesWheel = content->IsKindOf(wxCLASSINFO(wxTextCtrl)) ||
                            content->IsKindOf(wxCLASSINFO(wxSpinButton)) || content->IsKindOf(wxCLASSINFO(wxChoice));
    if (takesWheel)
        return;
    content->Bind(wxEVT_MOUSEWHEEL, [pane](wxMouseEvent& event) {
        if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
            event.Skip();
            return;
        }
        int x = 0;
        int y = 0;
        pane->GetViewStart(&x, &y);
        const int lines = -event.GetWheelRotation() * std::max(1, event.GetLinesPerAction()) / event.GetWheelDelta();
        pane->Scroll(x, std::max(0, y + lines));
    });
    for (wxWindow* child : content->GetChildren())
        if (!child->IsTopLevel())
            ScrollByWheelOver(pane, child);
}

bool IsRectVisibleOnAnyDisplay(int x, int y, int width, int height) {
    int cut = width / 5;
    wxRect centre(x + cut, y, width - 2 * cut, 4 * height / 5);
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        if (wxDisplay(i).GetClientArea().Contains(centre))
            return true;
    return false;
}

wxString GetWindowConfigPath(const wxWindow* window) {
    wxString name = window ? window->GetName() : wxString();
    if (window && (name.empty() || name == "frame" || name == "dialog"))
        name = ClassName(window);
    return "/LastRun/Wnd" + name;
}

wxString GetListConfigPath(const wxListCtrl* list) {
    wxString name = list ? list->GetName() : wxString();
    if (list && (name.empty() || name == "listCtrl"))
        name = ClassName(list);
    return "/LastRun/List" + name;
}

void SaveWindowGeometry(wxWindow* window) {
    if (!window)
        return;
    wxConfigBase* config = ConfigAt(GetWindowConfigPath(window));
    if (!config)
        return;
    wxPoint pos = window->GetPosition();
    wxSize size = window->GetSize();
    if (IsRectVisibleOnAnyDisplay(pos.x, pos.y, size.x, size.y)) {
        config->Write("XPosition", static_cast<long>(pos.x));
        config->Write("YPosition", static_cast<long>(pos.y));
        config->Write("Width", static_cast<long>(size.x));
        config->Write("Height", static_cast<long>(size.y));
    }
    if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(window)) {
        const char* state = tlw->IsMaximized()    ? "maximized"
                            : tlw->IsIconized()   ? "iconized"
                            : tlw->IsFullScreen() ? "fullscreen"
                                                  : "normal";
        config->Write("State", wxString(state));
    }
}

namespace {

void RestoreMaximized(wxWindow* window, wxConfigBase* config) {
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(window);
    wxString state;
    if (tlw && config->Read("State", &state) && state == "maximized")
        tlw->Maximize();
}

}  // namespace

bool RestoreWindowGeometry(wxWindow* window) {
    if (!window)
        return false;
    wxConfigBase* config = ConfigAt(GetWindowConfigPath(window));
    if (!config)
        return false;
    long x = 50, y = 50, w = 200, h = 200;
    bool all = config->Read("XPosition", &x);
    all = config->Read("YPosition", &y) && all;
    all = config->Read("Width", &w) && all;
    all = config->Read("Height", &h) && all;
    const bool restored = all && x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX && w > 0 &&
                          w <= INT_MAX && h > 0 && h <= INT_MAX &&
                          IsRectVisibleOnAnyDisplay(int(x), int(y), int(w), int(h));
    if (restored)
        window->SetSize(int(x), int(y), int(w), int(h), wxSIZE_AUTO);
    PlaceInWorkArea(window, restored);
    RestoreMaximized(window, config);
    return restored;
}

void KeepOuterSizeOnceFramed(wxTopLevelWindow* window, const wxSize& outer, std::function<bool()> wanted) {
    auto decided = std::make_shared<bool>(false);
    const auto decide = [window, outer, wanted, decided] {
        if (*decided)
            return;
        const wxSize inner = InnerSize(window);
        // Not shown yet, or the toolkit does not know of a frame yet.
        if (inner.x <= 0 || window->GetSize() == inner)
            return;
        *decided = true;
        // Grown by the frame: the window itself still has the outer size.
        if (inner == outer && window->GetSize() != outer && !window->IsMaximized() && !window->IsFullScreen() &&
            !window->IsIconized() && (!wanted || wanted()))
            window->SetSize(outer);
    };
    window->Bind(wxEVT_SIZE, [window, decided, decide](wxSizeEvent& event) {
        event.Skip();
        // After the toolkit's own handling of the report, which a size set
        // from inside it would be undone by.
        if (!*decided)
            window->CallAfter(decide);
    });
    // Bound after the window's own close handler, so that it comes first.
    window->Bind(wxEVT_CLOSE_WINDOW, [decide](wxCloseEvent& event) {
        decide();
        event.Skip();
    });
}

void RestoreWindowPosition(wxWindow* window) {
    if (!window)
        return;
    wxConfigBase* config = ConfigAt(GetWindowConfigPath(window));
    if (!config)
        return;
    int x = 50, y = 50;
    bool both = config->Read("XPosition", &x);
    both = config->Read("YPosition", &y) && both;
    wxSize size = window->GetSize();
    const bool restored = both && IsRectVisibleOnAnyDisplay(x, y, size.x, size.y);
    if (restored)
        window->Move(x, y);
    PlaceInWorkArea(window, restored);
    RestoreMaximized(window, config);
}

// --- per-window settings

namespace {

template <typename T>
bool ReadSetting(wxWindow* window, const wxString& key, T* value) {
    wxConfigBase* config = ConfigAt(GetWindowConfigPath(window));
    return config && value && config->Read(key, value);
}

template <typename T>
bool WriteSetting(wxWindow* window, const wxString& key, const T& value) {
    wxConfigBase* config = ConfigAt(GetWindowConfigPath(window));
    return config && config->Write(key, value);
}

}  // namespace

bool ReadWindowSetting(wxWindow* window, const wxString& key, wxString* value) {
    return ReadSetting(window, key, value);
}
bool ReadWindowSetting(wxWindow* window, const wxString& key, long* value) { return ReadSetting(window, key, value); }
bool ReadWindowSetting(wxWindow* window, const wxString& key, int32_t* value) {
    long v = 0;
    // A stored number beyond 32 bits is not ours; the caller's value stays.
    if (!value || !ReadSetting(window, key, &v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}
bool ReadWindowSetting(wxWindow* window, const wxString& key, double* value) {
    return ReadSetting(window, key, value);
}
bool ReadWindowSetting(wxWindow* window, const wxString& key, bool* value) { return ReadSetting(window, key, value); }

bool WriteWindowSetting(wxWindow* window, const wxString& key, int32_t value) {
    return WriteSetting(window, key, static_cast<long>(value));
}
bool WriteWindowSetting(wxWindow* window, const wxString& key, uint32_t value) {
    return WriteSetting(window, key, static_cast<long>(value));
}
bool WriteWindowSetting(wxWindow* window, const wxString& key, long value) {
    return WriteSetting(window, key, value);
}
bool WriteWindowSetting(wxWindow* window, const wxString& key, double value) {
    return WriteSetting(window, key, value);
}
bool WriteWindowSetting(wxWindow* window, const wxString& key, bool value) {
    return WriteSetting(window, key, value);
}
bool WriteWindowSetting(wxWindow* window, const wxString& key, const char* value) {
    return WriteWindowSetting(window, key, wxString(value ? value : ""));
}
bool WriteWindowSetting(wxWindow* window, const wxString& key, const wchar_t* value) {
    return WriteWindowSetting(window, key, wxString(value ? value : L""));
}

void SaveColumnWidths(const wxString& path, int count, const std::function<int(int)>& width) {
    wxConfigBase* config = ConfigAt(path);
    if (!config)
        return;
    for (int i = 0; i < count; ++i)
        config->Write(wxString::Format("Column%d", i), static_cast<long>(width(i)));
}

void RestoreColumnWidths(const wxString& path, int count, const std::function<void(int, int)>& setWidth) {
    wxConfigBase* config = ConfigAt(path);
    if (!config)
        return;
    for (int i = 0; i < count; ++i) {
        int width = 0;
        if (config->Read(wxString::Format("Column%d", i), &width))
            setWidth(i, width);
    }
}

void SaveListColumnWidths(wxListCtrl* list) {
    if (list)
        SaveColumnWidths(GetListConfigPath(list), list->GetColumnCount(),
                         [list](int i) { return list->GetColumnWidth(i); });
}

void RestoreListColumnWidths(wxListCtrl* list) {
    if (list)
        RestoreColumnWidths(GetListConfigPath(list), list->GetColumnCount(),
                            [list](int i, int width) { list->SetColumnWidth(i, width); });
}

namespace detail {

void SetAppIconImpl(wxTopLevelWindow* window) {
    if (!window)
        return;
    const wxString path = GetResourcePath("app.ico");
    if (!wxFileName::FileExists(path))
        return;
    // Decoded once and shared: every frame and dialog shows it, a transfer
    // dialog each time it opens. Only an icon that loaded is kept, so a
    // file put right later is read then.
    static wxString loadedPath;
    static wxIcon loaded;
    if (!loaded.IsOk() || loadedPath != path) {
        wxLogNull quiet;  // an unreadable icon leaves the window's own icon
        wxIcon icon;
        if (!icon.LoadFile(path, wxBITMAP_TYPE_ICO) || !icon.IsOk())
            return;
        loaded = icon;
        loadedPath = path;
    }
    window->SetIcon(loaded);
}

void PlaceNearParentImpl(wxWindow* dialog) {
    if (!dialog)
        return;
    wxWindow* parent = dialog->GetParent();
    wxPoint p = GetPositionNearParent(parent);
    wxRect area;
    if (p == kDefaultPosition || !ClientAreaOfWindowDisplay(parent, &area))
        return;
    area.width -= 50;
    area.height -= 50;
    wxSize size = dialog->GetSize();
    if (p.x + size.x > area.x + area.width - 1)
        p.x = area.x + area.width - 1 - size.x;
    if (p.y + size.y > area.y + area.height - 1)
        p.y = area.y + area.height - 1 - size.y;
    dialog->Move(p);
    // A dialog too large for the margin still stays on the screen.
    PlaceInWorkArea(dialog, true);
    KeepPlaceOnceShown(dialog, dialog->GetPosition());
}

bool ReadWindowStringImpl(wxWindow* window, const wxString& key, wxString& value) {
    return ReadSetting(window, key, &value);
}

bool WriteWindowStringImpl(wxWindow* window, const wxString& key, const wxString& value) {
    return WriteSetting(window, key, value);
}

}  // namespace detail

}  // namespace mvx
