#pragma once

// The main view of every document: it shows the document in a main frame,
// the first one without a document or a new one. The frame stays when the
// view ends and takes the next document.

#include <wx/docview.h>

class MainFrame;

class InverterViewMain : public wxView {
public:
    static constexpr const wchar_t* kViewName = L"InverterViewMain";

    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnChangeFilename() override;
    bool Close(bool deleteWindow = true) override;

    MainFrame* GetMainFrame() const;

private:
    wxDECLARE_DYNAMIC_CLASS(InverterViewMain);
};
