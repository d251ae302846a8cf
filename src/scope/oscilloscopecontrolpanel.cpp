/*
 * Builds the control column beside an oscilloscope diagram and keeps its fields in step with the
 * shared ScopeData model. User input arrives as events bound on the panel itself; a handler finds
 * the control by its id, limits the value, shows it and, for channel, time axis, trigger and
 * prescaler settings, writes it to the model. Duration and sample interval stay in their fields,
 * where the getters read them. In the other direction LoadFromScopeData fills the whole panel, and
 * an idle handler picks up time axis changes made outside it. The boxes rearrange their groups of
 * controls to the width the panel gets. Without a model the panel is still built, but most methods
 * return at once.
 */
#include "scope/oscilloscopecontrolpanel.h"

#include "core/propertymap.h"
#include "core/scopedata.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "gui/choicectrl.h"
#include "gui/numberwithunitctrls.h"
#include "gui/popupmenu.h"
#include "gui/spinbutton.h"
#include "gui/windowhelpers.h"
#include "scope/oscilloscopemenu.h"
#include "scope/scopetables.h"
#include "scope/scopetexts.h"
#include "shell/valuestyles.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using scopetables::TimePerDivTable;

// Bundles the properties a value field is created with. An empty text is fine for fields without
// help, which still need the precision set here.
PropertyMap Help(const wxString& text) {
    PropertyMap p;
    p.Set("helptext", mv::Value(text));
    // Shown values such as 0.001 s/div need their decimals.
    p.Set("prec", int32_t(-1));
    return p;
}

// How often the panel looks whether the diagram changed the time axis.

}  // namespace

// Builds the controls from top to bottom, then attaches the sizer, measures the widths, binds the
// events and only then loads the model. The order matters: UpdateLeastWidth needs the sizer, and
// LoadFromScopeData writes into fields from all the boxes.
OscilloscopeControlPanel::OscilloscopeControlPanel(mvx::ScopeData* data, InverterDocument* document,
                                                   wxWindow* parent, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name),
      m_data(data),
      m_document(document) {
    // Has to be settled before the sample interval field is created, since it becomes both that
    // field's lower limit and its first value.
    if (document && document->IsPendaroFamily())
        m_minSampleInterval = 1.0;
    Hide();
    auto* column = new wxBoxSizer(wxVERTICAL);

    // Created even when it is not offered, because TimePerDivStep reads the check box in any case.
    // Hiding it in the column, not leaving it out, keeps the pointer valid.
    m_internalBox = new wxStaticBoxSizer(wxVERTICAL, this, scopetext::InternalTitle.GetText());
    m_internalScope = new wxCheckBox(m_internalBox->GetStaticBox(), ID_SCOPE_INTERNAL_SCOPE,
                                     scopetext::InternalActive.GetText());
    m_internalScope->SetToolTip(scopetext::HelpInternalActive.GetText());
    m_internalBox->Add(m_internalScope, 0, wxALL, 2);
    column->Add(m_internalBox, 0, wxEXPAND | wxALL, 2);
    const bool internalOffered = KESTROpc::GetAccessLevel() >= 4 && document &&
                                 (document->IsProcessorMP() || document->IsProcessorMPM());
    column->Show(m_internalBox, internalOffered);

    // Rows are created in ascending channel order, so the position in m_channels is the channel
    // index that ChannelOfId hands back.
    if (m_data)
        for (unsigned c = 0; c < m_data->GetChannelCount(); ++c)
            CreateChannelControls(c, column);

    auto* timeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, scopetext::Time.GetText());
    wxWindow* tb = timeBox->GetStaticBox();
    const wxString div = scopetext::Div.GetText();
    m_timePerDiv = new mvx::DoubleWithUnitCtrl(tb, ID_SCOPE_TIME_PER_DIV, "0.2", "s/" + div,
                                               Help(scopetext::HelpTimeScale.GetText()));
    m_timePerDiv->SetValue(0.2);
    auto* perDivSpin = new mvx::SpinButton(tb, ID_SCOPE_TIME_PER_DIV_SPIN);
    m_timePosition = new mvx::DoubleWithUnitCtrl(tb, ID_SCOPE_TIME_POSITION, "0", div,
                                                 Help(scopetext::HelpTimePosition.GetText()));
    m_timePosition->SetValue(0);
    auto* positionSpin = new mvx::SpinButton(tb, ID_SCOPE_TIME_POSITION_SPIN, wxDefaultPosition, wxDefaultSize,
                                             wxSP_HORIZONTAL | wxSP_ARROW_KEYS);
    m_timePerDivSpin = perDivSpin;
    m_timePositionSpin = positionSpin;
    auto* perDivGroup = new wxBoxSizer(wxHORIZONTAL);
    perDivGroup->Add(m_timePerDiv, 1, wxEXPAND | wxALL, 1);
    perDivGroup->Add(perDivSpin, 0, wxEXPAND | wxALL, 1);
    auto* positionGroup = new wxBoxSizer(wxHORIZONTAL);
    positionGroup->Add(m_timePosition, 1, wxEXPAND | wxALL, 1);
    positionGroup->Add(positionSpin, 0, wxEXPAND | wxALL, 1);
    // The numbers are each group's stretch share within its line: time per division and position
    // split the spare width evenly.
    m_flowBoxes.emplace_back(timeBox, std::vector<std::pair<wxSizer*, int>>{{perDivGroup, 1}, {positionGroup, 1}});
    column->Add(timeBox, 0, wxEXPAND | wxALL, 2);

    auto* acquisition = new wxStaticBoxSizer(wxVERTICAL, this, scopetext::Acquisition.GetText());
    m_acquisitionBox = acquisition;
    wxWindow* ab = acquisition->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    m_acquisitionGrid = grid;
    grid->AddGrowableCol(1);
    m_duration = new mvx::DoubleWithUnitCtrl(ab, ID_SCOPE_DURATION, "1", "s", Help(wxString()));
    m_duration->SetValue(1.0);
    auto* durationSpin = new mvx::SpinButton(ab, ID_SCOPE_DURATION_SPIN);
    PropertyMap intervalProps = Help(wxString());
    intervalProps.Set("limit_lo", m_minSampleInterval);
    m_sampleInterval = new mvx::DoubleWithUnitCtrl(ab, ID_SCOPE_SAMPLE_INTERVAL, "", "s", intervalProps);
    m_sampleInterval->SetValue(m_minSampleInterval);
    auto* intervalSpin = new mvx::SpinButton(ab, ID_SCOPE_SAMPLE_INTERVAL_SPIN);
    // Kept together so that EnableAcquisitionControls can lock the arrows along with their fields.
    m_acquisitionSpins = {durationSpin, intervalSpin};
    // Adds one label and one field with its arrows, which is exactly one line of the two-column
    // grid. Any other number of items would shift the cells that follow.
    auto row = [&](const wxString& label, wxWindow* ctrl, wxWindow* spin) {
        grid->Add(new wxStaticText(ab, wxID_ANY, label), 0, wxALIGN_CENTRE_VERTICAL);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(ctrl, 1, wxEXPAND);
        line->Add(spin, 0, wxEXPAND);
        grid->Add(line, 1, wxEXPAND);
    };
    row(scopetext::Duration.GetText(), m_duration, durationSpin);
    row(scopetext::SampleInterval.GetText(), m_sampleInterval, intervalSpin);
    // Fills the label cell, so the sample count lands in the second column under the fields.
    grid->AddSpacer(1);
    // Sized for its widest count, not measured again at each new count.
    m_sampleCount = new wxStaticText(ab, ID_SCOPE_SAMPLE_COUNT, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
    grid->Add(m_sampleCount, 0, wxEXPAND);
    acquisition->Add(grid, 0, wxEXPAND | wxALL, 2);
    column->Add(acquisition, 0, wxEXPAND | wxALL, 2);
    // Runs before SetSizer, so the label gets its size without a layout of the half-built panel.
    UpdateSampleCount();

    m_configBox = new wxStaticBoxSizer(wxVERTICAL, this, scopetext::InternalConfigTitle.GetText());
    wxWindow* cb = m_configBox->GetStaticBox();
    auto* config = new wxFlexGridSizer(2, 2, 2);
    config->AddGrowableCol(1);
    m_prescaler = new mvx::UInt32WithUnitCtrl(cb, ID_SCOPE_PRESCALER, "1", wxString(), Help(wxString()));
    m_prescaler->SetValue(1);
    auto* prescalerSpin = new mvx::SpinButton(cb, ID_SCOPE_PRESCALER_SPIN);
    m_trigger = new mvx::ChoiceCtrl(PropertyMap(), cb, ID_SCOPE_TRIGGER);
    // Choices are added in table order, so the selected index is also the row that SelectTrigger
    // looks up in TriggerSources.
    for (const scopetables::TriggerSource& t : scopetables::TriggerSources())
        m_trigger->AddChoice(t.name);
    m_trigger->SetSelection(0);
    m_threshold = new mvx::DoubleWithUnitCtrl(cb, ID_SCOPE_THRESHOLD, "", wxString(), Help(wxString()));
    m_thresholdSpin = new mvx::SpinButton(cb, ID_SCOPE_THRESHOLD_SPIN);
    // Matches a trigger without a threshold; SelectTrigger enables both controls once a source
    // that uses one is chosen.
    m_threshold->Disable();
    m_thresholdSpin->Disable();
    config->Add(new wxStaticText(cb, wxID_ANY, scopetext::Prescaler.GetText()), 0, wxALIGN_CENTRE_VERTICAL);
    auto* pl = new wxBoxSizer(wxHORIZONTAL);
    pl->Add(m_prescaler, 1, wxEXPAND);
    pl->Add(prescalerSpin, 0, wxEXPAND);
    config->Add(pl, 1, wxEXPAND);
    config->Add(new wxStaticText(cb, wxID_ANY, scopetext::Trigger.GetText()), 0, wxALIGN_CENTRE_VERTICAL);
    config->Add(m_trigger, 1, wxEXPAND);
    config->Add(new wxStaticText(cb, wxID_ANY, scopetext::Threshold.GetText()), 0, wxALIGN_CENTRE_VERTICAL);
    auto* tl = new wxBoxSizer(wxHORIZONTAL);
    tl->Add(m_threshold, 1, wxEXPAND);
    tl->Add(m_thresholdSpin, 0, wxEXPAND);
    config->Add(tl, 1, wxEXPAND);
    m_configBox->Add(config, 0, wxEXPAND | wxALL, 2);
    column->Add(m_configBox, 0, wxEXPAND | wxALL, 2);
    // The prescaler and trigger box starts hidden and takes no room in the column until it is
    // shown.
    column->Show(m_configBox, false);
    column->AddStretchSpacer();
    SetSizer(column);
    // Needs the sizer attached just above, since it measures through GetSizer and returns without
    // doing anything if there is none.
    UpdateLeastWidth();
    Bind(wxEVT_SIZE, &OscilloscopeControlPanel::OnSize, this);

    // These events travel up from the child controls to the panel, so one binding per event type
    // serves all the controls, those in the static boxes included. The handlers tell them apart by
    // id.
    Bind(mvxEVT_VALUECTRL_CHANGED, &OscilloscopeControlPanel::OnValueChanged, this);
    Bind(wxEVT_SPIN_UP, &OscilloscopeControlPanel::OnSpin, this);
    Bind(wxEVT_SPIN_DOWN, &OscilloscopeControlPanel::OnSpin, this);
    Bind(mvxEVT_CHOICECTRL_CHANGED, &OscilloscopeControlPanel::OnChoice, this);
    Bind(wxEVT_CHECKBOX, &OscilloscopeControlPanel::OnCheck, this);
    Bind(wxEVT_CONTEXT_MENU, &OscilloscopeControlPanel::OnContextMenu, this);
    // The diagram changes the model's time axis by keys and the pointer;
    // the idle pass after each such event shows it, with no timer of its own.
    Bind(wxEVT_IDLE, &OscilloscopeControlPanel::OnIdle, this);
    mvx::AskForIdleEvents(this);

    // The acquisition fields start locked; the scale, position and time axis controls are not
    // touched by this.
    EnableAcquisitionControls(false);
    LoadFromScopeData();
}

OscilloscopeControlPanel::~OscilloscopeControlPanel() = default;

// Creates one channel's box and appends its record to m_channels. Each channel owns a block of
// CONTROLS_PER_CHANNEL ids, and the offset within the block names the control: 0 signal, 1 scale,
// 2 scale arrows, 3 position, 4 position arrows, 5 check box. The event handlers pass these same
// offsets to ChannelOfId, so both sides must change together.
void OscilloscopeControlPanel::CreateChannelControls(unsigned channelIndex, wxSizer* sizer) {
    ChannelControlInfo info;
    const int base = ID_SCOPE_CHANNEL_CONTROLS_START + CONTROLS_PER_CHANNEL * int(channelIndex);
    info.signalChoiceId = base;
    info.scaleCtrlId = base + 1;
    info.scaleSpinId = base + 2;
    info.positionCtrlId = base + 3;
    info.positionSpinId = base + 4;
    info.showChannelCheckBoxId = base + 5;
    // The highest offset has to stay inside the channel's own block, or its id would be taken for
    // a control of the next channel.
    wxASSERT(info.showChannelCheckBoxId <
             ID_SCOPE_CHANNEL_CONTROLS_START + int(channelIndex + 1) * CONTROLS_PER_CHANNEL);
    wxASSERT(info.showChannelCheckBoxId < ID_SCOPE_CHANNEL_CONTROLS_END);
    // Still holds where asserts are compiled out: a channel beyond the reserved ids gets no box.
    // Ids grow with the channel, so those after it are refused too and m_channels keeps no gap.
    if (info.showChannelCheckBoxId >= ID_SCOPE_CHANNEL_CONTROLS_END)
        return;
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this,
                                     scopetext::Channel.GetText(wxString::Format("%d", channelIndex + 1)));
    wxWindow* b = box->GetStaticBox();
    const wxString div = scopetext::Div.GetText();
    info.signalChoice = new mvx::ChoiceCtrl(Help(scopetext::HelpChannelSelect.GetText()), b, info.signalChoiceId);
    info.signalChoice->SetForegroundColour(GetChannelColour(int(channelIndex)));
    info.scaleCtrl = new mvx::DoubleWithUnitCtrl(b, info.scaleCtrlId, "", wxString(),
                                                 Help(scopetext::HelpChannelScale.GetText()));
    // Sized by a sample text with a long number and a wide unit, so the field does not depend on
    // the unit of the signal chosen later.
    info.scaleCtrl->SetMinSize(wxSize(mvx::GetTextExtent(this, "1000.0 WWW/" + div).x, -1));
    info.scaleSpin = new mvx::SpinButton(b, info.scaleSpinId, wxDefaultPosition, wxDefaultSize,
                                         wxSP_VERTICAL | wxSP_ARROW_KEYS | wxSP_WRAP);
    info.positionCtrl = new mvx::DoubleWithUnitCtrl(b, info.positionCtrlId, "", div,
                                                    Help(scopetext::HelpChannelPosition.GetText()));
    info.positionSpin = new mvx::SpinButton(b, info.positionSpinId, wxDefaultPosition, wxDefaultSize,
                                            wxSP_VERTICAL | wxSP_ARROW_KEYS | wxSP_WRAP);
    info.showChannelCheckBox = new wxCheckBox(b, info.showChannelCheckBoxId, wxString());
    info.showChannelCheckBox->SetValue(true);
    info.showChannelCheckBox->SetToolTip(scopetext::TooltipShowChannel.GetText());
    // Only the signal's name takes what the widest box leaves: stretching
    // the value fields as well made the row ask for their shares at the
    // name's width, and the panel took the diagram's room.
    auto* signal = new wxBoxSizer(wxHORIZONTAL);
    signal->Add(info.signalChoice, 1, wxEXPAND | wxALL, 1);
    auto* scale = new wxBoxSizer(wxHORIZONTAL);
    scale->Add(info.scaleCtrl, 0, wxEXPAND | wxALL, 1);
    scale->Add(info.scaleSpin, 0, wxEXPAND | wxTOP | wxBOTTOM, 1);
    auto* position = new wxBoxSizer(wxHORIZONTAL);
    position->Add(info.positionCtrl, 0, wxEXPAND | wxALL, 1);
    position->Add(info.positionSpin, 0, wxEXPAND | wxTOP | wxBOTTOM, 1);
    position->Add(info.showChannelCheckBox, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 1);
    // Registers the groups for the flow. Proportion 1 lets the signal name stretch, 0 keeps the
    // value fields at their own width.
    m_flowBoxes.emplace_back(box, std::vector<std::pair<wxSizer*, int>>{{signal, 1}, {scale, 0}, {position, 0}});
    sizer->Add(box, 0, wxEXPAND | wxALL, 2);
    m_channels.push_back(info);
}

// --- flow

OscilloscopeControlPanel::FlowBox::FlowBox(wxStaticBoxSizer* box, std::vector<std::pair<wxSizer*, int>> groups)
    : m_box(box), m_lines(new wxBoxSizer(wxVERTICAL)), m_groups(std::move(groups)) {
    // The box holds only m_lines; the groups live in line sizers inside it, so Arrange can rebuild
    // the lines without touching the box.
    box->Add(m_lines, 1, wxEXPAND);
    // One line until the panel knows its width.
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [group, proportion] : m_groups)
        line->Add(group, proportion, wxEXPAND);
    m_lines->Add(line, 0, wxEXPAND);
    m_lineOf.assign(m_groups.size(), 0);
}

// Width the static box takes for its left and right borders together: a side border of 5 gives 10.
// The top border does not matter for the flow.
int OscilloscopeControlPanel::FlowBox::Frame() const {
    int top = 0;
    int other = 0;
    m_box->GetStaticBox()->GetBordersForSizer(&top, &other);
    return 2 * other;
}

bool OscilloscopeControlPanel::FlowBox::Arrange(int width) {
    std::vector<size_t> lineOf(m_groups.size(), 0);
    size_t line = 0;
    int used = 0;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const int need = m_groups[i].first->CalcMin().x;
        if (i > 0 && used + need > width) {
            ++line;
            used = 0;
        }
        lineOf[i] = line;
        used += need;
    }
    // Most size changes leave the lines as they are, and stopping here spares rebuilding the
    // sizers.
    if (lineOf == m_lineOf)
        return false;
    m_lineOf = lineOf;
    // Every group has to leave its old line before Clear(true) below, which destroys the windows
    // of whatever is still inside. Detach only takes the group out and keeps it alive for the new
    // lines.
    for (const auto& group : m_groups)
        for (wxSizerItem* item : m_lines->GetChildren())
            if (item->GetSizer() && item->GetSizer()->Detach(group.first))
                break;
    m_lines->Clear(true);
    std::vector<wxBoxSizer*> lines;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        // Line numbers start at 0 and rise by at most one from group to group, so one new sizer is
        // always enough here.
        if (lineOf[i] >= lines.size()) {
            lines.push_back(new wxBoxSizer(wxHORIZONTAL));
            m_lines->Add(lines.back(), 0, wxEXPAND);
        }
        lines[lineOf[i]]->Add(m_groups[i].first, m_groups[i].second, wxEXPAND);
    }
    return true;
}

// Flows each box to the panel width less the column's border and the box's own frame: a width of
// 300 with a frame of 10 leaves 286 for the groups. Returns whether any box changed, which means a
// new layout is due.
bool OscilloscopeControlPanel::FlowToWidth(int width) {
    // The column's border beside each box.
    constexpr int kBoxBorder = 4;
    bool moved = false;
    // Arrange stands before the ||, so it runs for each box. The other way round, the first box
    // that moved would stop the rest from being arranged.
    for (FlowBox& box : m_flowBoxes)
        moved = box.Arrange(width - kBoxBorder - box.Frame()) || moved;
    return moved;
}

// Measures the column in its two extremes, fully stacked and fully side by side, by really flowing
// the boxes, and then restores the flow for the current width. Call it again after adding rows, as
// both widths depend on them.
void OscilloscopeControlPanel::UpdateLeastWidth() {
    wxSizer* column = GetSizer();
    if (!column)
        return;
    // The pane beside the diagram may give it room down to this width: the
    // boxes' groups below each other, every control whole.
    FlowToWidth(0);
    const int least = column->CalcMin().x;
    // Stands for unlimited width, so every group goes back to a single line; half the largest int
    // leaves room for the sums made with it.
    FlowToWidth(std::numeric_limits<int>::max() / 2);
    m_sideBySideWidth = column->CalcMin().x;
    // Before the first size event m_flowWidth is negative and the boxes simply stay side by side.
    if (m_flowWidth >= 0)
        FlowToWidth(m_flowWidth);
    SetMinSize(wxSize(least, -1));
    InvalidateBestSize();
}

wxSize OscilloscopeControlPanel::DoGetBestSize() const {
    // The rows side by side, whatever the width flowed them to now: what
    // the pane asks for first.
    wxSize best = wxPanel::DoGetBestSize();
    best.x = std::max(best.x, m_sideBySideWidth);
    return best;
}

// Reflows the boxes when the client width changes. A change of height alone, or a width that moves
// no group, ends early and leaves the event to the default handling through Skip.
void OscilloscopeControlPanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    const int width = GetClientSize().x;
    if (width <= 0 || width == m_flowWidth)
        return;
    // The live panel adds its rows after the base was built: the least
    // width is known at the first size.
    const bool first = m_flowWidth < 0;
    // Set before UpdateLeastWidth, which flows the boxes back to this width after measuring.
    m_flowWidth = width;
    if (first)
        UpdateLeastWidth();
    else if (!FlowToWidth(width))
        return;
    InvalidateBestSize();
    Layout();
    // The pane that hosts the panel scrolls to its new height.
    if (wxWindow* parent = GetParent()) {
        // More lines make the panel taller, so the parent has to drop its cached size, lay out
        // again and adapt its scroll range, in that order.
        parent->InvalidateBestSize();
        parent->Layout();
        parent->FitInside();
    }
}

// --- readings

double OscilloscopeControlPanel::GetDurationSeconds() const {
    return m_duration->GetValue() * scopetables::DurationUnitFactor(m_duration->GetUnit().wc_str());
}

// Needs no unit factor, unlike the duration: this field is created in seconds and its unit is not
// changed here.
double OscilloscopeControlPanel::GetSampleIntervalSeconds() const { return m_sampleInterval->GetValue(); }

// The unit shown ends in the translated division text, so that text is handed along for the lookup
// of the factor.
double OscilloscopeControlPanel::GetTimePerDivSeconds() const {
    return m_timePerDiv->GetValue() *
           scopetables::TimePerDivUnitFactor(m_timePerDiv->GetUnit().wc_str(), scopetext::Div.GetText().wc_str());
}

// Computed from the two fields alone, so it answers for settings not yet recorded. The count shown
// by UpdateSampleCount comes from the model instead.
uint32_t OscilloscopeControlPanel::GetExpectedSampleCount() const {
    return scopetables::ExpectedSampleCount(GetDurationSeconds(), GetSampleIntervalSeconds());
}

void OscilloscopeControlPanel::UpdateSampleCount() {
    ShowSampleCount(m_data ? m_data->GetSampleCount() : 0);
}

// Shows a count padded to at least five characters, so 42 and 1234 give texts of equal length. The
// label is measured again only when a number has more characters than it was sized for.
void OscilloscopeControlPanel::ShowSampleCount(uint32_t count) {
    // Set again on every tick of a recording, mostly unchanged once a roll
    // buffer is full: the same text needs no new label, which the toolkit
    // would measure and lay out again.
    const wxString number = wxString::Format("%5d", int(count));
    if (number.length() > m_sampleCountDigits)
        SizeSampleCountLabel(number.length());
    const wxString text = scopetext::Samples.GetText(number);
    if (m_sampleCount->GetLabel() != text)
        m_sampleCount->SetLabel(text);
}

// Sizes the label once for the longest count to expect. A capacity of 100000 reserves six
// characters, so every count up to it fits without another measurement.
void OscilloscopeControlPanel::SizeSampleCountLabel(size_t digits) {
    // As many digits as the recording can hold samples, or more when a
    // count the panel shows has more: while a roll buffer fills, every
    // count is a new text that the toolkit would measure and lay out again.
    const uint32_t capacity = m_data ? m_data->GetMaxSampleCount() : 0;
    m_sampleCountDigits = std::max(digits, wxString::Format("%5d", int(capacity)).length());
    wxSize widest;
    // Digits may differ in width in a proportional font, so the text is measured with each digit
    // repeated, 00000 up to 99999, and the largest extent wins.
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit) {
        const wxSize size =
            m_sampleCount->GetTextExtent(scopetext::Samples.GetText(wxString(digit, m_sampleCountDigits)));
        widest.x = std::max(widest.x, size.x);
        widest.y = std::max(widest.y, size.y);
    }
    m_sampleCount->SetMinSize(widest);
    // Only a count wider than the last reaches here once the panel is
    // laid out.
    if (GetSizer())
        Layout();
}

// --- channels

void OscilloscopeControlPanel::SetChannelScale(double value, unsigned channel) {
    if (!m_data || channel >= m_channels.size())
        return;
    // A value that is no finite number keeps the scale the channel had.
    if (!std::isfinite(value))
        value = m_data->GetScalePerDiv(channel);
    if (!(value > 0))
        value = 1.0;
    ChannelControlInfo& c = m_channels[channel];
    c.scaleCtrl->SetValue(value);
    m_data->SetScalePerDiv(value, channel);
    ScopeChannelInfo info = m_data->GetChannelInfo(channel);
    // Taken from the control after SetValue, so the text has the same number format as the field.
    // The unit must be set before this method is called, as LoadFromScopeData does.
    info.SetPerDivText(c.scaleCtrl->GetLabel() + " " + c.scaleCtrl->GetUnit());
    m_data->SetChannelInfo(channel, info);
}

// Shows and stores a channel's vertical position, held within -5 to 5 divisions. An arrow press at
// 4.8 asks for 5.3 and ends at 5.
void OscilloscopeControlPanel::SetChannelPosition(double value, unsigned channel) {
    if (!m_data || channel >= m_channels.size())
        return;
    // Checked before the clamp, which would let a NaN through.
    if (!std::isfinite(value))
        value = m_data->GetPosition(channel);
    value = std::clamp(value, -5.0, 5.0);
    m_channels[channel].positionCtrl->SetValue(value);
    m_data->SetPosition(value, channel);
}

// Locks or frees what defines a recording: signals, duration and sample interval. Scale, position
// and visibility of the channels stay as they are, since they only affect the display.
void OscilloscopeControlPanel::EnableAcquisitionControls(bool enable) {
    for (ChannelControlInfo& c : m_channels)
        c.signalChoice->Enable(enable);
    m_duration->Enable(enable);
    m_sampleInterval->Enable(enable);
    for (mvx::SpinButton* s : m_acquisitionSpins)
        s->Enable(enable);
}

void OscilloscopeControlPanel::EnableTimeAxisControls(bool enable) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_timePerDiv, m_timePerDivSpin, m_timePosition,
                                                        m_timePositionSpin})
        w->Enable(enable);
}

// Fills the panel from the model: first the channels, then interval and duration, then the count
// and the time axis. The duration must be shown before ResetTimeAxis, which reads it back from the
// field to choose the time per division.
void OscilloscopeControlPanel::LoadFromScopeData() {
    if (!m_data)
        return;
    const wxString div = scopetext::Div.GetText();
    // Bounded by both counts, since the panel may have fewer rows than the model has channels.
    for (unsigned i = 0; i < m_channels.size() && i < m_data->GetChannelCount(); ++i) {
        ChannelControlInfo& c = m_channels[i];
        const ScopeChannelInfo& info = m_data->GetChannelInfo(i);
        c.signalChoice->ClearChoices();
        // The list gets just the current signal's name as its single entry.
        c.signalChoice->AddChoice(info.GetName());
        c.signalChoice->SetSelection(0);
        // Id 0 marks a channel without a signal. Its controls are disabled and blanked, and its
        // scale and position in the model stay untouched.
        const bool valid = m_data->GetChannelID(i) != 0;
        c.scaleCtrl->Enable(valid);
        c.positionCtrl->Enable(valid);
        c.scaleSpin->Enable(valid);
        c.positionSpin->Enable(valid);
        c.showChannelCheckBox->Enable(valid);
        if (valid) {
            // The unit comes first because SetChannelScale copies the field's unit into the
            // model's text.
            c.scaleCtrl->SetUnit(info.GetUnit() + "/" + div);
            SetChannelScale(m_data->GetScalePerDiv(i), i);
            SetChannelPosition(m_data->GetPosition(i), i);
            c.showChannelCheckBox->SetValue(m_data->IsChannelShown(i));
        } else {
            c.scaleCtrl->SetLabelAndUnit(wxString(), wxString());
            c.positionCtrl->SetLabelAndUnit(wxString(), wxString());
            c.showChannelCheckBox->SetValue(false);
        }
    }
    m_sampleInterval->SetValue(m_data->GetSampleInterval());
    const scopetables::ShownDuration shown = scopetables::ShowDuration(m_data->GetDuration());
    ShowDuration(shown.value, shown.unit);
    UpdateSampleCount();
    ResetTimeAxis();
}

// --- time axis

void OscilloscopeControlPanel::SetTimePerDivShown(double shown, const wxString& prefix) {
    m_timePerDiv->SetUnit(prefix + scopetext::Div.GetText());
    m_timePerDiv->SetValue(shown);
}

void OscilloscopeControlPanel::ShowTimePerDivRow(size_t row) {
    const scopetables::UnitRow& r = TimePerDivTable()[row];
    SetTimePerDivShown(r.shown, r.unit);
}

void OscilloscopeControlPanel::ShowDuration(double shown, const wchar_t* unit) {
    m_duration->SetUnit(unit);
    m_duration->SetValue(shown);
}

// Clamps, shows and stores the time position. The limits use the time per division from its field,
// not from the model, so that field must already hold the new value. Remembering the result keeps
// FollowModelTimeAxis from taking the panel's own change for an outside one.
void OscilloscopeControlPanel::SetTimePosition(double value) {
    if (!m_data)
        return;
    if (!std::isfinite(value))
        value = m_data->GetTimePosition();
    value = scopetables::ClampTimePosition(value, m_data->GetHorizontalDivisions(), m_data->GetDuration(),
                                           GetTimePerDivSeconds());
    m_timePosition->SetValue(value);
    m_data->SetTimePosition(value);
    m_shownPosition = value;
}

// Passes the shown time per division to the model, then sets the position again, because the range
// allowed for it depends on the new value.
void OscilloscopeControlPanel::ApplyTimePerDiv() {
    if (!m_data)
        return;
    m_data->SetTimePerDiv(GetTimePerDivSeconds());
    // Read back from the model, so the exact comparison in FollowModelTimeAxis holds whatever the
    // model made of the value.
    m_shownPerDiv = m_data->GetTimePerDiv();
    SetTimePosition(m_timePosition->GetValue());
}

// Chooses a position for the new time per division from the window seen before the change. Needs a
// model, which both callers check, and the old limits must be read before ApplyTimePerDiv alters
// them.
void OscilloscopeControlPanel::KeepTimeWindow(double oldStart, double oldEnd) {
    SetTimePosition(scopetables::KeepTimeWindow(oldStart, oldEnd, m_data->GetDuration(), GetTimePerDivSeconds(),
                                                m_data->GetHorizontalDivisions()));
}

// Goes back to position 0 and a time per division that suits the duration. Half a day per division
// is shown first and remains if the table has no row for the duration.
void OscilloscopeControlPanel::ResetTimeAxis() {
    if (!m_data)
        return;
    SetTimePosition(0);
    SetTimePerDivShown(0.5, "d/");
    const int row = scopetables::TimePerDivRowForDuration(GetDurationSeconds());
    if (row >= 0)
        ShowTimePerDivRow(size_t(row));
    ApplyTimePerDiv();
}

// Limits a typed time per division to 0.001 s up to 43200 s, which is the half day shown as 0.5 d.
// A value that is no finite number becomes the smallest.
void OscilloscopeControlPanel::TimePerDivTyped() {
    if (!m_data)
        return;
    const double oldStart = m_data->GetTimeAxisStart();
    const double oldEnd = m_data->GetTimeAxisEnd();
    const double v = GetTimePerDivSeconds();
    if (!std::isfinite(v) || v < 0.001)
        SetTimePerDivShown(0.001, "s/");
    else if (v > 43200)
        SetTimePerDivShown(0.5, "d/");
    ApplyTimePerDiv();
    KeepTimeWindow(oldStart, oldEnd);
}

// Moves the time per division by one table row, up for a longer span and down for a finer one, and
// then places the window by its old limits.
void OscilloscopeControlPanel::TimePerDivStep(bool up) {
    if (!m_data)
        return;
    const double oldStart = m_data->GetTimeAxisStart();
    const double oldEnd = m_data->GetTimeAxisEnd();
    const double v = GetTimePerDivSeconds();
    if (up) {
        // The whole recording is in view already.
        if (m_data->GetDuration() <= (oldEnd - oldStart) + 0.05)
            return;
        ShowTimePerDivRow(scopetables::TimePerDivRowUp(v));
    } else {
        // The sample interval and the internal scope setting go into the choice of the finer row
        // as well.
        ShowTimePerDivRow(scopetables::TimePerDivRowDown(v, GetSampleIntervalSeconds(), m_internalScope->GetValue()));
    }
    ApplyTimePerDiv();
    KeepTimeWindow(oldStart, oldEnd);
}

// Takes over time axis changes made outside the panel. It compares the model with the last values
// shown and writes only to the fields, never back to the model. It runs in every idle pass, so the
// unchanged case must stay cheap.
void OscilloscopeControlPanel::FollowModelTimeAxis() {
    if (!m_data)
        return;
    const double perDiv = m_data->GetTimePerDiv();
    if (perDiv != m_shownPerDiv) {
        const auto rows = TimePerDivTable();
        // Matches a table row with a relative tolerance, 2e-10 s at 0.2 s per division, so that
        // rounding does not hide the row and its handier unit. Values between the rows are shown
        // in seconds.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const scopetables::UnitRow& r) {
            return std::fabs(r.seconds - perDiv) <= perDiv * 1e-9;
        });
        if (row != rows.end())
            SetTimePerDivShown(row->shown, row->unit);
        else
            SetTimePerDivShown(perDiv, "s/");
        m_shownPerDiv = perDiv;
    }
    if (m_data->GetTimePosition() != m_shownPosition) {
        m_shownPosition = m_data->GetTimePosition();
        m_timePosition->SetValue(m_shownPosition);
    }
}

void OscilloscopeControlPanel::OnIdle(wxIdleEvent& event) {
    event.Skip();
    FollowModelTimeAxis();
}

// --- acquisition

void OscilloscopeControlPanel::FitSampleIntervalToCapacity() {
    if (!m_data)
        return;
    m_sampleInterval->SetValue(scopetables::FitIntervalToCapacity(GetDurationSeconds(), GetSampleIntervalSeconds(),
                                                                  m_data->GetMaxSampleCount()));
}

void OscilloscopeControlPanel::StepDurationDown() {
    const scopetables::UnitRow& r = scopetables::DurationTable()[scopetables::DurationRowDown(GetDurationSeconds())];
    ShowDuration(r.shown, r.unit);
}

// Used when the interval became shorter or was typed: the interval stands and the duration is
// replaced by a table row if need be. A negative row means the duration stays as it is.
void OscilloscopeControlPanel::FitDurationToCapacity() {
    if (!m_data)
        return;
    const int row = scopetables::FitDurationToCapacity(GetDurationSeconds(), GetSampleIntervalSeconds(),
                                                       m_data->GetMaxSampleCount());
    if (row >= 0) {
        const scopetables::UnitRow& r = scopetables::DurationTable()[size_t(row)];
        ShowDuration(r.shown, r.unit);
    }
    SetTimePosition(m_timePosition->GetValue());
}

// Going up, the interval is fitted to the longer duration. Going down, the interval is also made
// one step finer, unless it is at its minimum already; that step then checks the capacity again
// and may change the duration once more.
void OscilloscopeControlPanel::DurationStep(bool up) {
    if (up) {
        const scopetables::UnitRow& r = scopetables::DurationTable()[scopetables::DurationRowUp(GetDurationSeconds())];
        ShowDuration(r.shown, r.unit);
        FitSampleIntervalToCapacity();
        UpdateSampleCount();
    } else {
        StepDurationDown();
        UpdateSampleCount();
        if (GetSampleIntervalSeconds() > m_minSampleInterval)
            SampleIntervalStep(false);
    }
    SetTimePosition(m_timePosition->GetValue());
}

// Limits a typed duration to 1 s up to 345600 s, which is 4 days, and then fits the sample
// interval to it. Anything that is no finite number becomes 1 s.
void OscilloscopeControlPanel::DurationTyped() {
    const double d = GetDurationSeconds();
    if (!std::isfinite(d) || d < 1)
        ShowDuration(1, L"s");
    else if (d > 345600)
        ShowDuration(4, L"d");
    FitSampleIntervalToCapacity();
    UpdateSampleCount();
    SetTimePosition(m_timePosition->GetValue());
}

// A longer interval needs fewer samples for the same duration, so only the step down has to check
// the capacity.
void OscilloscopeControlPanel::SampleIntervalStep(bool up) {
    const double v = GetSampleIntervalSeconds();
    if (up) {
        m_sampleInterval->SetValue(std::min(m_maxSampleInterval, scopetables::NextScaleStep(v)));
    } else {
        m_sampleInterval->SetValue(std::max(m_minSampleInterval, scopetables::PreviousScaleStep(v)));
        FitDurationToCapacity();
    }
    UpdateSampleCount();
}

void OscilloscopeControlPanel::SampleIntervalTyped() {
    const double v = GetSampleIntervalSeconds();
    // The finite check has to come first, since clamp would hand a NaN on unchanged.
    m_sampleInterval->SetValue(std::isfinite(v) ? std::clamp(v, m_minSampleInterval, m_maxSampleInterval)
                                                : m_minSampleInterval);
    FitDurationToCapacity();
    UpdateSampleCount();
}

// Applies a trigger choice. An index outside the table, such as -1 for no selection, counts as a
// source without a threshold but is still passed to the model.
void OscilloscopeControlPanel::SelectTrigger(int index) {
    if (!m_data)
        return;
    const auto triggers = scopetables::TriggerSources();
    const bool threshold = index >= 0 && size_t(index) < triggers.size() && triggers[size_t(index)].usesThreshold;
    if (threshold) {
        // Choosing a source with a threshold starts over at 0.2 in that source's unit, in the
        // field and in the model alike, so a value meant for another unit is not carried over.
        m_threshold->SetUnit(triggers[size_t(index)].thresholdUnit);
        m_threshold->SetValue(0.2);
        m_data->SetTriggerThreshold(0.2);
    }
    m_threshold->Enable(threshold);
    m_thresholdSpin->Enable(threshold);
    m_data->SetTriggerSource(index);
}

// --- events

int OscilloscopeControlPanel::ChannelOfId(int id, int offset) const {
    if (id < ID_SCOPE_CHANNEL_CONTROLS_START || id >= ID_SCOPE_CHANNEL_CONTROLS_END)
        return -1;
    const int rel = id - ID_SCOPE_CHANNEL_CONTROLS_START;
    if (rel % CONTROLS_PER_CHANNEL != offset || size_t(rel / CONTROLS_PER_CHANNEL) >= m_channels.size())
        return -1;
    return rel / CONTROLS_PER_CHANNEL;
}

// Handles a value changed in a field. The fixed ids are settled first; what is left is tried as a
// channel's scale (offset 1) or position (offset 3), and unknown ids are ignored.
void OscilloscopeControlPanel::OnValueChanged(wxCommandEvent& event) {
    if (!m_data)
        return;
    const int id = event.GetId();
    switch (id) {
    case ID_SCOPE_TIME_PER_DIV: TimePerDivTyped(); return;
    case ID_SCOPE_TIME_POSITION: SetTimePosition(m_timePosition->GetValue()); return;
    case ID_SCOPE_DURATION: DurationTyped(); return;
    case ID_SCOPE_SAMPLE_INTERVAL: SampleIntervalTyped(); return;
    case ID_SCOPE_PRESCALER: m_data->SetPrescaler(int32_t(m_prescaler->GetValue())); return;
    case ID_SCOPE_THRESHOLD: m_data->SetTriggerThreshold(m_threshold->GetValue()); return;
    default: break;
    }
    if (int c = ChannelOfId(id, 1); c >= 0)
        SetChannelScale(m_channels[size_t(c)].scaleCtrl->GetValue(), unsigned(c));
    else if (int p = ChannelOfId(id, 3); p >= 0)
        SetChannelPosition(m_channels[size_t(p)].positionCtrl->GetValue(), unsigned(p));
}

void OscilloscopeControlPanel::OnSpin(wxSpinEvent& event) {
    if (!m_data)
        return;
    // Both directions share this handler, so the event type tells which arrow was pressed.
    const bool up = event.GetEventType() == wxEVT_SPIN_UP;
    // The buttons never move their own range: each press is one step here.
    event.Veto();
    switch (event.GetId()) {
    case ID_SCOPE_TIME_PER_DIV_SPIN:
        TimePerDivStep(up);
        OnTimeAxisStepped(ID_SCOPE_TIME_PER_DIV_SPIN, up);
        return;
    case ID_SCOPE_TIME_POSITION_SPIN:
        // One press moves the view by a whole division; SetTimePosition stops it at the limits.
        SetTimePosition(m_timePosition->GetValue() + (up ? 1 : -1));
        OnTimeAxisStepped(ID_SCOPE_TIME_POSITION_SPIN, up);
        return;
    case ID_SCOPE_DURATION_SPIN: DurationStep(up); return;
    case ID_SCOPE_SAMPLE_INTERVAL_SPIN: SampleIntervalStep(up); return;
    case ID_SCOPE_PRESCALER_SPIN: {
        const double v = up ? scopetables::PrescalerUp(m_prescaler->GetValue())
                            : scopetables::PrescalerDown(m_prescaler->GetValue());
        m_prescaler->SetValue(uint32_t(v));
        // Read back from the field, so the model gets the value the field really holds.
        m_data->SetPrescaler(int32_t(m_prescaler->GetValue()));
        return;
    }
    case ID_SCOPE_THRESHOLD_SPIN: {
        const double v = m_threshold->GetValue();
        m_threshold->SetValue(up ? scopetables::ThresholdUp(v) : scopetables::ThresholdDown(v));
        m_data->SetTriggerThreshold(m_threshold->GetValue());
        return;
    }
    default: break;
    }
    // Offsets 2 and 4 are the arrows of scale and position. The scale moves along the steps of
    // NextScaleStep and PreviousScaleStep, the position by half a division.
    if (int c = ChannelOfId(event.GetId(), 2); c >= 0) {
        const double v = m_channels[size_t(c)].scaleCtrl->GetValue();
        SetChannelScale(up ? scopetables::NextScaleStep(v) : scopetables::PreviousScaleStep(v), unsigned(c));
    } else if (int p = ChannelOfId(event.GetId(), 4); p >= 0) {
        SetChannelPosition(m_channels[size_t(p)].positionCtrl->GetValue() + (up ? 0.5 : -0.5), unsigned(p));
    }
}

void OscilloscopeControlPanel::OnChoice(wxCommandEvent& event) {
    if (!m_data)
        return;
    if (event.GetId() == ID_SCOPE_TRIGGER) {
        SelectTrigger(m_trigger->GetSelection());
        return;
    }
    // Offset 0 is the signal choice; choices with other ids are left alone.
    if (ChannelOfId(event.GetId(), 0) >= 0)
        UpdateChannel(event);
}

void OscilloscopeControlPanel::OnCheck(wxCommandEvent& event) {
    if (!m_data) {
        event.Skip();
        return;
    }
    if (event.GetId() == ID_SCOPE_INTERNAL_SCOPE) {
        ApplyScopeMode();
        return;
    }
    // Offset 5 is the channel's visibility box. It changes only what is shown, through the model.
    if (int c = ChannelOfId(event.GetId(), 5); c >= 0)
        m_data->ShowChannel(unsigned(c), event.IsChecked());
    else
        event.Skip();  // a check box of a derived panel
}

void OscilloscopeControlPanel::OnContextMenu(wxContextMenuEvent&) {
    wxWindow* owner = mvx::GetTopLevelParent(this);
    // The menu belongs to the top-level window, or to the panel itself if there is none.
    mvx::PopupMenu menu(owner ? owner : this);
    OscilloscopeMenu::CreateMenu(m_document, &menu);
    menu.Popup();
}
