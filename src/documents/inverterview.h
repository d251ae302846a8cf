#pragma once

// The views of the device documents. The shell's views derive from this
// class; a document finds one of its views by the view's name.

#include <wx/docview.h>
#include <wx/string.h>

class InverterView : public wxView {
public:
    InverterView() = default;
    explicit InverterView(const wxString& name) : m_viewName(name) {}

    const wxString& GetViewName() const { return m_viewName; }
    void SetViewName(const wxString& name) { m_viewName = name; }

    void OnDraw(wxDC*) override {}

private:
    wxString m_viewName;

    wxDECLARE_DYNAMIC_CLASS(InverterView);
};
