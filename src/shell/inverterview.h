#pragma once

// The tool views of a document: each shows the document in one tool frame
// (control, actual values, device info, error state, oscilloscope,
// developer, device utilisation, multi-pump). The frame classes belong to
// the monitoring and oscilloscope layers above, which register their makers
// (shell/makerregistry.h). A kind without a maker opens a plain document
// frame with the kind's title.

#include <wx/docview.h>

#include <cstdint>

class InverterDocViewFrame;
class InverterDocument;

class InverterView : public wxView {
public:
    enum FrameType : int32_t {
        FrameControl = 0,
        FrameActualValues = 1,
        FrameDeviceInfo = 2,
        FrameErrorState = 3,
        FrameOscilloscope = 4,  // online for a connection, offline for a recording
        FrameDeveloper = 5,
        FrameDeviceUtilization = 6,
        FrameMultiPump = 7,
    };
    static constexpr int32_t kFrameTypeCount = 8;

    InverterView() = default;
    explicit InverterView(int32_t frameType) : m_frameType(frameType) {}

    // A new view of that kind, created on the document; returned also when
    // its creation failed (it then has no frame).
    static InverterView* Create(wxDocument* document, int32_t frameType);

    int32_t GetFrameType() const { return m_frameType; }
    // The view name by which the main frame finds an open view of the kind.
    static wxString GetViewNameOf(int32_t frameType);
    // The frame title of the kind in the current language.
    static wxString GetTitleOf(int32_t frameType);

    bool OnCreate(wxDocument* document, long flags) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;

private:
    int32_t m_frameType = FrameControl;

    wxDECLARE_DYNAMIC_CLASS(InverterView);
};
