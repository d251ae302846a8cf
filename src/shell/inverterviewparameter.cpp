/*
 * Opens a parameter frame through the registered maker and names the view by its kind; raising,
 * refreshing and destroying the frame go through shared helpers.
 */
#include "shell/inverterviewparameter.h"

#include "shell/inverterdocviewframe.h"
#include "shell/makerregistry.h"

wxIMPLEMENT_DYNAMIC_CLASS(InverterViewParameter, wxView);

InverterViewParameter* InverterViewParameter::Create(wxDocument* document, int32_t frameKind) {
    auto* view = new InverterViewParameter(frameKind);
    view->OnCreate(document, 0);
    return view;
}

// Kind 2 has no name of its own and shares the default with unknown kinds.
wxString InverterViewParameter::GetViewNameOf(int32_t frameKind) {
    switch (frameKind) {
    case 0: return L"para";
    case 1: return L"paraAdmin";
    case 3: return L"MMIAdmin";
    default: return L"InverterViewParameter";
    }
}

bool InverterViewParameter::OnCreate(wxDocument* document, long) {
    SetDocument(document);
    SetViewName(GetViewNameOf(m_frameKind));
    if (MakerRegistry::ParameterFrameMaker maker = MakerRegistry::GetParameterFrameMaker()) {
        // SetDocument has already added this view to the document, so when it is the only one, the
        // first view is this one and its frame is still null.
        wxView* first = document ? document->GetFirstView() : nullptr;
        // The parameter frame shows itself once it is filled.
        maker(m_frameKind, m_value, document, this, first ? first->GetFrame() : nullptr, wxString(), "frame");
    }
    Activate(true);
    return true;
}

void InverterViewParameter::OnActivateView(bool activate, wxView*, wxView*) { RaiseViewFrame(this, activate); }

void InverterViewParameter::OnUpdate(wxView*, wxObject*) { RefreshViewFrame(this); }

bool InverterViewParameter::OnClose(bool deleteWindow) {
    // Without deleteWindow the frame is left alone, and the close still succeeds.
    if (deleteWindow)
        DestroyViewFrame(this);
    return true;
}
