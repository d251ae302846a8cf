/*
 * Connects the oscilloscope windows to the program through factory functions. RegisterScope only
 * stores the functions; a window or menu comes into being when one of them is called with a
 * document.
 */
#include "scope/registerscope.h"

#include "documents/inverterdocument.h"
#include "scope/oscilloscopecontrolpanel.h"
#include "scope/oscilloscopecontrolpanelonline.h"
#include "scope/oscilloscopediagrampanel.h"
#include "scope/oscilloscopeframe.h"
#include "scope/oscilloscopemenu.h"
#include "scope/scopeids.h"
#include "shell/inverterview.h"
#include "shell/makerregistry.h"

namespace {

mvx::ScopeData* ModelOf(InverterDocument* document) {
    return document ? document->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels) : nullptr;
}

MainPanel* MakeScopePage(InverterDocument* document, wxWindow* parent, const wxString& name) {
    mvx::ScopeData* data = ModelOf(document);
    // No model means no page, so whoever calls the factory has to expect null.
    if (!data)
        return nullptr;
    return new OscilloscopeDiagramPanel(data, document, parent, wxDefaultPosition, wxDefaultSize,
                                        wxTAB_TRAVERSAL | wxWANTS_CHARS, name);
}

wxWindow* MakeScopeControlPanel(InverterDocument* document, wxWindow* parent) {
    mvx::ScopeData* data = ModelOf(document);
    if (!data)
        return nullptr;
    // The document needs no null test here: ModelOf gives a model only for an existing document.
    if (document->HasDevicePort())
        return new OscilloscopeControlPanelOnline(data, document, parent, "OscilloscopeControlPanelOnline");
    return new OscilloscopeControlPanelOffline(data, document, parent, "OscilloscopeControlPanelOffline");
}

// Unlike the two factories above, this returns a menu even for a null document, just without the
// save item.
wxMenu* MakeScopeMenu(InverterDocument* document) { return OscilloscopeMenu::CreateMenu(document); }

}  // namespace

void RegisterScope() {
    MakerRegistry::RegisterToolFrame(InverterView::FrameOscilloscope, &OscilloscopeFrame::Make);
    MakerRegistry::RegisterMainPanel(L"Scope", &MakeScopePage);
    MakerRegistry::RegisterScopeControlPanel(&MakeScopeControlPanel);
    MakerRegistry::RegisterMenu(MakerRegistry::DocumentMenu::Oscilloscope, &MakeScopeMenu);
}
