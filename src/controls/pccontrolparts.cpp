/*
 * Pieces for items that switch and write drive values: an override check box with its place in a
 * row, a start/stop button pair, and an error box for failed writes. The button functions work as
 * a pair, one setting the state and the other reading what the user made of it. The error box
 * collects failures that arrive while it is open.
 */
#include "controls/pccontrolparts.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/checkbox.h"

#include <wx/sizer.h>
#include <wx/tglbtn.h>

namespace pccontrol {

namespace {

mvx::ResTextMenu OverrideTip(L"Application", L"help tool.man override", L"Enable");
mvx::ResText FurtherWriteErrors(L"Application", L"further write errors",
                                L"$1 more write errors came while this message was open.");

}  // namespace

mvx::CheckBox* CreateOverrideBox(wxWindow* parent) {
    auto* box = new mvx::CheckBox(parent, ID_ITEM_OVERRIDE, wxString());
    box->SetToolTip(OverrideTip.GetText());
    return box;
}

void AddOverrideBox(wxSizer* row, mvx::CheckBox* box, bool sidebar, int valueWidth, bool centred) {
    if (!sidebar) {
        row->Add(box, 0, wxALL, 5);
        return;
    }
    const int width = box->GetSize().GetWidth();
    int left = 0;
    int right = 0;
    // A box of 15 in a width of 80 gets 32 on the left and 33 on the right, which adds up to 80
    // because the sidebar box has no side borders.
    if (width < valueWidth) {
        left = (valueWidth - width) / 2;
        right = valueWidth - width - left;
    }
    if (left > 0)
        row->AddSpacer(left);
    row->Add(box, 0, (centred ? wxALIGN_CENTER_VERTICAL : 0) | wxTOP | wxBOTTOM, 5);
    if (right > 0)
        row->AddSpacer(right);
}

// The pressed button is disabled, so the user can only press the opposite one. SetValue() sends no
// toggle event, so this does not call the handlers again.
void SetRunButtons(wxToggleButton* start, wxToggleButton* stop, bool on) {
    if (!start || !stop)
        return;
    stop->SetValue(!on);
    stop->Enable(on);
    start->SetValue(on);
    start->Enable(!on);
}

// Start counts 1 and stop 2. After SetRunButtons() the sum is 1 or 2; a click on the enabled
// button makes it 3, since the other is still pressed.
int32_t RunButtonsValue(const wxToggleButton* start, const wxToggleButton* stop) {
    int32_t value = 0;
    if (start && start->GetValue())
        value += 1;
    if (stop && stop->GetValue())
        value += 2;
    return value;
}

wxString WriteErrorBox::FollowUpText(const wxString& last, int missed) {
    wxString count = FurtherWriteErrors.GetText();
    count.Replace(L"$1", wxString::Format(L"%d", missed));
    return last + L"\n\n" + count;
}

// The modal box runs its own event loop, so another failure can call Show() again before the first
// call returns.
void WriteErrorBox::Show(wxWindow* parent, InverterDocument* document, int32_t code, uint32_t id) {
    if (!document)
        return;
    wxString text;
    document->FormatParameterError(text, code, id);
    if (m_open) {
        // The open box is modal; a second one on top of it would only
        // hide it, and dropping the error would hide a failed write.
        ++m_missed;
        m_lastMissed = text;
        return;
    }
    m_open = true;
    mvx::ShowError(parent, text, nullptr, mvx::kErrorBoxStyle);
    while (m_missed > 0) {
        // Both members are copied and the count reset before the box opens, because errors
        // arriving during it write to them again, and the loop then shows another box. Three
        // errors during the first box give one follow-up with the last text and the count 3.
        const int missed = m_missed;
        const wxString last = m_lastMissed;
        m_missed = 0;
        mvx::ShowError(parent, FollowUpText(last, missed), nullptr, mvx::kErrorBoxStyle);
    }
    m_open = false;
}

}  // namespace pccontrol
