#pragma once

// The parameter editor's view: one parameter frame of a kind (values,
// administration, selection, MMI administration). The parameter editor
// lives in a layer above and registers its frame maker
// (shell/makerregistry.h); without one the view opens no frame.

#include <wx/docview.h>

#include <cstdint>

class InverterDocument;

class InverterViewParameter : public wxView {
public:
    InverterViewParameter() = default;
    explicit InverterViewParameter(int32_t frameKind, int32_t value = -1) : m_frameKind(frameKind), m_value(value) {}

    static InverterViewParameter* Create(wxDocument* document, int32_t frameKind);
    static wxString GetViewNameOf(int32_t frameKind);

    int32_t GetFrameKind() const { return m_frameKind; }
    int32_t GetValue() const { return m_value; }
    void SetValue(int32_t value) { m_value = value; }

    bool OnCreate(wxDocument* document, long flags) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;

private:
    int32_t m_frameKind = 0;
    int32_t m_value = -1;

    wxDECLARE_DYNAMIC_CLASS(InverterViewParameter);
};
