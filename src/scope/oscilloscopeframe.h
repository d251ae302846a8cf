#pragma once

// The oscilloscope of a document in a frame of its own: the control panel
// on the left, the diagram on the right, the oscilloscope commands in the
// menu bar. The online frame serves a document connected to a drive, the
// offline frame a recording opened from a file.

#include "shell/inverterdocviewframe.h"

class InverterView;
class OscilloscopeControlPanel;
class OscilloscopeDiagramPanel;
namespace mvx {
class ScopeData;
}

class OscilloscopeFrame : public InverterDocViewFrame {
public:
    OscilloscopeFrame(wxDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                      const wxPoint& pos, const wxSize& size, const wxString& name);

    void SetDocument(wxDocument* document) override;
    virtual void SaveSettings() {}

    OscilloscopeDiagramPanel* GetDiagram() const { return m_diagram; }
    OscilloscopeControlPanel* GetControlPanel() const { return m_controlPanel; }
    mvx::ScopeData* GetScopeData() const { return m_data; }

    // The tool-frame maker of the view: online for a device, else offline.
    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

protected:
    // Steps 2 to 7 of building either frame; `heightPercent` of the
    // fitted height is the frame's height.
    void BuildPanels(bool online, int heightPercent);
    void OnClose(wxCloseEvent& event);

    OscilloscopeDiagramPanel* m_diagram = nullptr;
    mvx::ScopeData* m_data = nullptr;
    OscilloscopeControlPanel* m_controlPanel = nullptr;

private:
    void OnExit(wxCommandEvent& event);
    void SetFocus() override;
};

class OscilloscopeFrameOffline : public OscilloscopeFrame {
public:
    OscilloscopeFrameOffline(wxDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                             const wxString& name = wxS("frame"));
    ~OscilloscopeFrameOffline() override;
};

// The online frame carries the live control panel and hands it the
// document when that changes.
class OscilloscopeFrameOnline : public OscilloscopeFrame {
public:
    OscilloscopeFrameOnline(wxDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            const wxString& name = wxS("frame"));
    ~OscilloscopeFrameOnline() override;

    void SetDocument(wxDocument* document) override;
    void SaveSettings() override;
};
