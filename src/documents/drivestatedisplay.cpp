#include "documents/drivestatedisplay.h"

#include "comm/firmwareversions.h"
#include "comm/spfnativeid.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "gui/statusbar.h"
#include "texts/defaultcase.h"

#include <wx/colour.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace {

// An enabled drive (state 3) whose motor carries current shows as running
// (state text 7) on a darker green.
constexpr uint32_t kRunningStateText = 7;
constexpr uint32_t kLastState = 6;

// A file that holds the last input slot of the EtherCAT mapping
// (SPF::Id::kFieldbusInput8) holds the whole mapping.

constexpr uint32_t kProfiNetNameAnswer = 21;

}  // namespace

void ShowDriveStateText(wxWindow* display, const wxString& text) {
    // Shown again with every state reply, mostly unchanged: the same name
    // needs no measuring and no drawing.
    auto* field = dynamic_cast<wxTextCtrl*>(display);
    if (!field) {
        if (display->GetLabel() != text)
            display->SetLabel(text);
        return;
    }
    if (field->GetValue() == text)
        return;
    field->ChangeValue(text);
    // A status bar's field is made as wide as an empty text field; a state
    // name longer than that would be cut. The field grows to the longest
    // name it has shown, so that it does not jump as the state changes.
    if (auto* bar = dynamic_cast<mvx::StatusBar*>(field->GetParent()); bar && !text.empty())
        bar->WidenField(field->GetId(), field->GetSizeFromTextSize(field->GetTextExtent(text)).x + 2);
}

namespace {

void Repaint(wxWindow* display) {
    display->Refresh(true);
    display->Update();
}

wxColour StateBackground(uint32_t state, bool running) {
    switch (state) {
        case 2: return wxColour(152, 255, 152);
        case 3: return running ? wxColour(0, 176, 80) : wxColour(0, 255, 0);
        case 4: return wxColour(0, 255, 255);
        case 5: return wxColour(255, 64, 64);
        default: return wxColour(255, 128, 0);  // 0, 1 and 6
    }
}

}  // namespace

void UpdateDriveStateDisplay(InverterDocument& document, wxWindow* display) {
    if (!display)
        return;
    const uint32_t state = document.GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0);
    if (state > kLastState) {
        ShowDriveStateText(display, wxString());
        display->SetBackgroundColour(*wxWHITE);
        display->SetForegroundColour(*wxBLACK);
        display->UnsetToolTip();
        ShowDefaultCaseError(static_cast<long>(state), __FILE__, __LINE__);
        return;
    }
    wxString text;
    document.GetStateText(text, static_cast<int32_t>(state));
    if (!document.IsDriveReachable()) {
        ShowDriveStateText(display, text);
        // Grey on white: the state shown is the last one known.
        if (display->GetForegroundColour() != *wxLIGHT_GREY) {
            display->SetBackgroundColour(*wxWHITE);
            display->SetForegroundColour(*wxLIGHT_GREY);
            display->SetToolTip(mvx::GetDeviceDisconnectedText());
            Repaint(display);
        }
        return;
    }
    const bool running = state == 3 && document.GetParameterDouble(SPF::Id::kMotorCurrent, prop::kValue, 0.0) != 0.0;
    if (running)
        document.GetStateText(text, kRunningStateText);
    ShowDriveStateText(display, text);
    const wxColour background = StateBackground(state, running);
    const bool newBackground = display->GetBackgroundColour() != background;
    display->SetBackgroundColour(background);
    if (display->GetForegroundColour() != *wxBLACK) {
        display->SetForegroundColour(*wxBLACK);
        display->UnsetToolTip();
        Repaint(display);
    } else if (newBackground) {
        display->Refresh();
    }
}

void UpdateDriveFeatures(InverterDocument& document) {
    const uint32_t version = static_cast<uint32_t>(document.GetDeviceVersion());
    const bool mcpc = document.IsProcessorMCPC();
    const uint32_t mark = document.GetParameterUInt(SPF::Id::kFieldbusModule, prop::kValue, 0);
    const bool ready = document.GetState() == InverterDocument::StateReady;

    const bool profiNetName = ready && document.IsCommunicationActive() &&
                              (mark == kProfiNetNameAnswer || (version < SPF::Firmware::kVersion3_86 && mcpc && mark != kFeatureMark));
    document.SetFeature(L"FeatureProfiNetName", profiNetName);
    document.SetFeature(L"FeatureWriteProfiNetName", version >= SPF::Firmware::kVersion3_88 || !mcpc);
    document.SetFeature(L"FeatureProfiNetNameExtended", version >= SPF::Firmware::kVersion3_90 || !mcpc);
    document.SetFeature(L"FeatureEthercatFile",
                        ready && document.IsDeviceFileDocument() && document.HasParameter(SPF::Id::kFieldbusInput8));
}
