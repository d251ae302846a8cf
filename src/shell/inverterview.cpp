#include "shell/inverterview.h"

#include "texts/defaultcase.h"
#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "shell/inverterdocviewframe.h"
#include "shell/makerregistry.h"
#include "shell/shelltexts.h"
#include "texts/apptexts.h"

#include <wx/frame.h>

namespace {

bool IsFrameType(int32_t type) { return type >= 0 && type < InverterView::kFrameTypeCount; }

// Until the monitoring views are part of the program a kind opens an
// empty frame of its own: it shows where the view will be and closes like
// the real one.
class PlainToolFrame : public InverterDocViewFrame {
public:
    using InverterDocViewFrame::InverterDocViewFrame;
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(InverterView, wxView);

InverterView* InverterView::Create(wxDocument* document, int32_t frameType) {
    auto* view = new InverterView(frameType);
    view->OnCreate(document, 0);
    return view;
}

wxString InverterView::GetViewNameOf(int32_t frameType) {
    static const wchar_t* const kNames[kFrameTypeCount] = {
        L"control", L"actValues", L"deviceInfo", L"errState", L"oscilOnline", L"Developer", L"DeviceUtilization",
        L"multipump"};
    return IsFrameType(frameType) ? wxString(kNames[frameType]) : wxString(L"InverterView");
}

wxString InverterView::GetTitleOf(int32_t frameType) {
    // The utilisation and multi-pump frames are titled by their tool's
    // label, the name the task bar and the tool bar give the view.
    static const mvx::ResText* const kTitles[kFrameTypeCount] = {
        &shelltext::ControlFrameName,    &shelltext::ActualValuesFrameName,  &shelltext::DeviceInfoFrameName,
        &shelltext::ErrorStateFrameName, &shelltext::OscilloscopeFrameName,  &shelltext::DeveloperFrameName,
        &apptext::MenuToolDeviceutilization, &apptext::MenuToolMultipump};
    return IsFrameType(frameType) ? kTitles[frameType]->GetText() : wxString();
}

bool InverterView::OnCreate(wxDocument* document, long) {
    SetDocument(document);
    auto* inverterDocument = dynamic_cast<InverterDocument*>(document);
    if (!inverterDocument)
        return false;
    if (!IsFrameType(m_frameType)) {
        ShowDefaultCaseError(m_frameType, __FILE__, __LINE__);
        SetViewName(GetViewNameOf(m_frameType));
        return false;
    }
    wxView* first = document->GetFirstView();
    wxWindow* parent = first ? dynamic_cast<wxFrame*>(first->GetFrame()) : nullptr;
    const wxString title = GetTitleOf(m_frameType);
    InverterDocViewFrame* frame = nullptr;
    if (MakerRegistry::ToolFrameMaker maker = MakerRegistry::GetToolFrameMaker(m_frameType))
        frame = maker(inverterDocument, this, parent, title, "frame");
    else
        frame = new PlainToolFrame(document, this, parent, title, wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_FRAME_STYLE, "frame");
    SetViewName(GetViewNameOf(m_frameType));
    if (!frame)
        return false;
    // A frame that sized itself to its content may be wider than the screen
    // or narrower than its title; a size the user left it at is kept. Some
    // frames take only their stored position and size themselves to their
    // content again: their stored width is not the one they open at.
    long storedWidth = 0;
    if (!mvx::ReadWindowSetting(frame, L"Width", &storedWidth) || storedWidth != frame->GetSize().x)
        mvx::FitWidthToTitle(frame);
    mvx::PlaceInWorkArea(frame, true);
    frame->Show();
    Activate(true);
    return true;
}

void InverterView::OnActivateView(bool activate, wxView*, wxView*) { RaiseViewFrame(this, activate); }

void InverterView::OnUpdate(wxView*, wxObject*) { RefreshViewFrame(this); }

bool InverterView::OnClose(bool deleteWindow) {
    if (deleteWindow)
        DestroyViewFrame(this);
    return true;
}
