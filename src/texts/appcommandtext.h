#pragma once
// Application command texts: a document asks the main frame to do something
// by posting it a command name with an argument list, "name(arguments)".
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>

namespace AppCommand {
inline constexpr const wchar_t* kParameter = L"parameter";
inline constexpr const wchar_t* kSchematic = L"schematic";
inline constexpr const wchar_t* kCockpit = L"cockpit";
inline constexpr const wchar_t* kAddToSidebar = L"add2sidebar";
inline constexpr const wchar_t* kSetSidebarName = L"setsidebarname";
inline constexpr const wchar_t* kParameterPanel = L"parameterpanel";
inline constexpr const wchar_t* kActualValuesPanel = L"actualvaluespanel";
inline constexpr const wchar_t* kErrorPanel = L"errorpanel";
inline constexpr const wchar_t* kControlPanel = L"controlpanel";
inline constexpr const wchar_t* kScopePanel = L"scopepanel";
inline constexpr const wchar_t* kEmptyPanel = L"emptypanel";
inline constexpr const wchar_t* kErrorWindow = L"errorwindow";
inline constexpr const wchar_t* kDeviceConnect = L"deviceconnect";
inline constexpr const wchar_t* kDeveloper = L"developer";
inline constexpr const wchar_t* kDeviceUtilization = L"deviceutilization";
inline constexpr const wchar_t* kMultipump = L"multipump";
}  // namespace AppCommand

// "name(id)" with the id in signed decimal.
wxString FormatCommandWithId(const wxString& name, int32_t id);
// "name(text)" with the text unchanged, parentheses and commas included.
wxString FormatCommandWithText(const wxString& name, const wxString& text);

// "name()"; posts nothing.
wxString MakeTextCommand(const wxString& name);
// The posting forms do nothing without a handler; the text is queued for
// the handler's thread.
void PostTextCommand(wxEvtHandler* handler, const wxString& name);
void PostAddToSidebarCommand(wxEvtHandler* handler, int32_t id);
void PostTextCommandWithArg(wxEvtHandler* handler, const wxString& name, const wxString& text);
