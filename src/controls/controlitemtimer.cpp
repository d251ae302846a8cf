/*
 * Switches a listener parameter on and off from three toggle buttons and can count a number of
 * seconds down to switch it off by itself. Start, StartTimer and Stop each set the timer, the
 * field and all three buttons before they write the listener, so these always change as a group.
 * The countdown has no variable of its own: Tick lowers the number shown in the field, and
 * ShowDuration brings the full duration back when the run ends. A write can fail at once by its
 * result or later by a reply event, and both ways end in ShowWriteFailure.
 */
#include "controls/controlitemtimer.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/numberwithunitctrls.h"
#include "gui/transparentstatic.h"

#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemTimer, ControlItem);

namespace {

mvx::ResTextButton textStart(L"CtrlItemTimer", L"start");
mvx::ResTextButton textStartTimer(L"CtrlItemTimer", L"start timer");
mvx::ResTextButton textStop(L"CtrlItemTimer", L"stop");

// The pressed button is disabled and the others stay enabled, so a click can only ask for a
// different state. SetValue on a wxToggleButton sends no toggle event, so the state methods can
// call this without setting each other off.
void SetButton(wxToggleButton* button, bool pressed) {
    button->SetValue(pressed);
    button->Enable(!pressed);
}

}  // namespace

// Builds the caption, the duration field and the buttons, then connects the events and fills in
// the document's values. SetValid comes last, so an item that returns early is never marked valid
// here.
ControlItemTimer::ControlItemTimer(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                   wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style | wxTRANSPARENT_WINDOW, name),
      m_timer(this, ID_TIMER_ITEM_COUNTDOWN) {
    // SetZoom scales from this size and not from the current font, so rounding does not add up
    // over repeated zooming.
    m_baseFontSize = GetFont().GetPointSize();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_listenerId = attributes.GetULong("listener", 0);
    const bool startOnInit = attributes.GetBool("StartOnInit", false);
    const uint32_t parameterId = GetParameterId();
    if (parameterId != 0) {
        // No widgets exist after this return. HasWidgets is then false, which turns Start,
        // StartTimer and Stop into no-ops.
        if (!document)
            return;
        m_caption = document->GetParameterLabel(parameterId);
    }
    // A "label" attribute wins over the parameter's own label, which serves only as the default.
    m_caption = mvx::ResolveTextReference(attributes.GetString("label", m_caption));

    m_field = new mvx::DoubleWithUnitCtrl(this, ID_TIMER_ITEM_DURATION_FIELD, wxString(), wxString(), PropertyMap(),
                                          wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER, L"text");
    // Each button as wide as its label: three buttons of the toolkit's
    // default width overrun the item's design width.
    m_start = new wxToggleButton(this, ID_TIMER_ITEM_START, textStart.GetText(), wxDefaultPosition, wxDefaultSize,
                                 wxBU_EXACTFIT, wxDefaultValidator, L"check");
    m_startTimer = new wxToggleButton(this, ID_TIMER_ITEM_START_TIMER, textStartTimer.GetText(), wxDefaultPosition,
                                      wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, L"check");
    m_stop = new wxToggleButton(this, ID_TIMER_ITEM_STOP, textStop.GetText(), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, L"check");
    // Exactly one of "start" and "stop" begins pressed. StartOnInit means switched on without a
    // countdown, so "start timer" begins released either way.
    SetButton(m_startTimer, false);
    SetButton(m_start, startOnInit);
    SetButton(m_stop, !startOnInit);
    (startOnInit ? m_stop : m_start)->SetFocus();
    // Creating the item already writes the listener: 1 with StartOnInit, otherwise 0.
    WriteListener(startOnInit);

    m_captionControl = new mvx::TransparentStaticText(this, wxID_ANY, m_caption);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(first, 0, wxEXPAND);
    sizer->Add(second, 1, wxEXPAND);
    first->AddStretchSpacer();
    first->Add(m_captionControl, 1, wxLEFT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    first->Add(m_field, 0, wxLEFT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    second->AddStretchSpacer();
    for (wxToggleButton* button : {m_start, m_startTimer, m_stop})
        second->Add(button, 0, wxLEFT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);
    WatchForDrag(m_captionControl);
    WatchForDrag(m_field);
    SetSizer(sizer);
    // Sized by the sizer: the best size of the item itself is only the
    // caption line that hosts measure.
    sizer->Fit(this);
    Layout();

    // Change notifications and write replies arrive as the same event type, so only the ids tell
    // them apart.
    Bind(wxEVT_COMMAND_ENTER, &ControlItemTimer::OnParameterChanged, this, ID_FIELD_ITEM_CHANGE_NOTIFICATION);
    Bind(wxEVT_COMMAND_ENTER, &ControlItemTimer::OnWriteReply, this, ID_TIMER_ITEM_DURATION_REPLY);
    Bind(wxEVT_COMMAND_ENTER, &ControlItemTimer::OnWriteReply, this, ID_TIMER_ITEM_LISTENER_REPLY);
    Bind(mvxEVT_VALUECTRL_CHANGED, &ControlItemTimer::OnDurationEdited, this, ID_TIMER_ITEM_DURATION_FIELD);
    Bind(mvxEVT_VALUECTRL_ENTER, &ControlItemTimer::OnDurationEdited, this, ID_TIMER_ITEM_DURATION_FIELD);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { Start(); }, ID_TIMER_ITEM_START);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { StartTimer(); }, ID_TIMER_ITEM_START_TIMER);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { Stop(); }, ID_TIMER_ITEM_STOP);
    Bind(wxEVT_TIMER, &ControlItemTimer::OnTimer, this, ID_TIMER_ITEM_COUNTDOWN);
    if (parameterId != 0 && document)
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, parameterId);

    // SetZoom lists the children in this same order and picks the design size by index, so both
    // arrays must change together. The sizes are taken after Layout, when the sizer has set them.
    wxWindow* children[] = {m_captionControl, m_field, m_start, m_startTimer, m_stop};
    for (size_t i = 0; i < 5; ++i)
        m_designSizes[i] = children[i]->GetSize();
    UpdateFromDocument();
    SetValid();
}

ControlItemTimer::~ControlItemTimer() { m_timer.Stop(); }

// During a countdown this is the number of seconds left, because it is read from the field.
mv::Value ControlItemTimer::GetValue() const { return mv::Value(m_field ? m_field->GetValue() : m_duration); }

wxSize ControlItemTimer::DoGetBestSize() const {
    return GetRowTextSize(m_caption);
}

// The present m_duration is passed as the fallback, which is 30 until something replaces it.
// Without a document the field simply gets m_duration again.
void ControlItemTimer::ShowDuration() {
    if (InverterDocument* document = GetDocument())
        m_duration = document->GetParameterDouble(GetParameterId(), L"value", m_duration);
    if (m_field)
        m_field->SetValue(m_duration);
}

void ControlItemTimer::UpdateFromDocument() {
    InverterDocument* document = GetDocument();
    if (!document || !m_field)
        return;
    const uint32_t id = GetParameterId();
    PropertyMap properties;
    if (document->HasProperty(id, L"helptext"))
        properties.Set("helptext", document->GetParameterValue(id, L"helptext", mv::Value()));
    // The unit and the zero for "prec" are fixed here and not taken from the document, in keeping
    // with Tick, which counts whole seconds.
    properties.Set("prec", int32_t{0});
    m_field->SetUnit(L"s");
    m_field->SetProperties(properties, PropertyMap::SetOrAdd);
    ShowDuration();
    // This tip comes from the item's attributes and goes to everything but the field, which gets
    // the parameter's help text through its properties.
    const wxString tip = GetAttributes().GetString("infotext", wxString());
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_start),
                             static_cast<wxWindow*>(m_startTimer), static_cast<wxWindow*>(m_stop),
                             static_cast<wxWindow*>(m_captionControl)})
        if (window)
            window->SetToolTip(tip);
}

void ControlItemTimer::ShowWriteFailure(uint32_t id, int32_t result) {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    // The field shows the duration the document holds, not the refused one.
    ShowDuration();
    wxString text;
    document->FormatParameterError(text, result, id);
    mvx::ShowError(this, text);
}

// Keeps the edited value in m_duration before looking for a document, so an item without one still
// returns to it after a run. A nonzero result is a failure known at once; a later one reaches
// OnWriteReply.
void ControlItemTimer::WriteDuration() {
    if (!m_field)
        return;
    m_duration = m_field->GetValue();
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    const uint32_t id = GetParameterId();
    const int32_t result = document->SetParameterProperty(id, L"value", mv::Value(m_duration), true, this,
                                                          ID_TIMER_ITEM_DURATION_REPLY);
    if (result != 0)
        ShowWriteFailure(id, result);
}

// A listener id of 0 means that no parameter is attached, and the buttons then work without
// writing anything.
void ControlItemTimer::WriteListener(bool on) {
    InverterDocument* document = GetDocument();
    if (!document || m_listenerId == 0)
        return;
    const int32_t result = document->SetParameterProperty(m_listenerId, L"value", mv::Value(on ? 1.0 : 0.0), true,
                                                          this, ID_TIMER_ITEM_LISTENER_REPLY);
    if (result != 0)
        ShowWriteFailure(m_listenerId, result);
}

// The event carries the parameter id in its int and the result code in its extra long, so one
// handler serves both the duration and the listener. Zero is success and shows nothing.
void ControlItemTimer::OnWriteReply(wxCommandEvent& event) {
    const int32_t result = static_cast<int32_t>(event.GetExtraLong());
    if (result != 0)
        ShowWriteFailure(static_cast<uint32_t>(event.GetInt()), result);
}

// Pressed during a countdown, this drops the timer but leaves the listener at 1, so the switch
// stays on until "stop". The field shows the full duration again and can be edited.
void ControlItemTimer::Start() {
    if (!HasWidgets())
        return;
    m_timer.Stop();
    ShowDuration();
    m_field->Enable();
    SetButton(m_start, true);
    SetButton(m_startTimer, false);
    SetButton(m_stop, false);
    // The button just pressed is now disabled and cannot keep the focus, so it moves to the one
    // that ends this state.
    m_stop->SetFocus();
    WriteListener(true);
}

// Counts from the number now in the field, without reloading it. The first step comes a full
// second later: from 3 the field shows 2, 1 and 0 after one, two and three seconds, and the third
// step also stops the run.
void ControlItemTimer::StartTimer() {
    if (!HasWidgets())
        return;
    m_timer.Start(kTickMilliseconds, wxTIMER_CONTINUOUS);
    // Tick reads its count back from the field, so an edit during the run would change the time
    // left.
    m_field->Disable();
    SetButton(m_start, false);
    SetButton(m_startTimer, true);
    SetButton(m_stop, false);
    m_stop->SetFocus();
    WriteListener(true);
}

// Serves both the button and the end of a countdown. The timer stops before the field is refilled,
// so no further step lowers the restored duration.
void ControlItemTimer::Stop() {
    if (!HasWidgets())
        return;
    m_timer.Stop();
    ShowDuration();
    m_field->Enable();
    SetButton(m_start, false);
    SetButton(m_startTimer, false);
    SetButton(m_stop, true);
    m_start->SetFocus();
    WriteListener(false);
}

// The field is both input and output of each step. A shown 2.7 is cut to 2 and becomes 1; the next
// step gives 0 and stops. A duration of 0 skips the subtraction and stops at the first step.
void ControlItemTimer::Tick() {
    const double shown = m_field ? m_field->GetValue() : m_duration;
    // A NaN or negative duration counts as nothing left; the cast of
    // either to unsigned would be undefined.
    double left = std::isfinite(shown) && shown > 0.0 ? std::trunc(shown) : 0.0;
    if (left > 0.0) {
        left -= 1.0;
        if (m_field)
            m_field->SetValue(left);
    }
    // Tested after the subtraction, so the listener goes off in the same step that shows 0 and not
    // one second later.
    if (left <= 0.0)
        Stop();
}

void ControlItemTimer::OnTimer(wxTimerEvent&) { Tick(); }

void ControlItemTimer::OnParameterChanged(wxCommandEvent&) { UpdateFromDocument(); }

void ControlItemTimer::OnDurationEdited(wxCommandEvent&) { WriteDuration(); }

void ControlItemTimer::SetZoom(double zoom, int originX, int originY) {
    const wxSize size = GetSize();
    if (size.GetWidth() < 1 || size.GetHeight() < 1)
        return;
    const int p = m_baseFontSize;
    int e = static_cast<int>(std::trunc(p * zoom + 0.5));
    // The font never falls below 70 percent of its base size. With base 9 and zoom 0.5 the
    // rounding gives 5, which is under 6.3, so the size becomes 6.
    if (0.7 * p > e)
        e = static_cast<int>(std::trunc(0.7 * p));
    // The scale below divides by the base size, so a size of zero or less must leave here. The
    // item is still positioned.
    if (!m_captionControl || !HasWidgets() || p <= 0) {
        ApplyPosition(zoom, originX, originY);
        return;
    }
    wxFont font = m_captionControl->GetFont();
    font.SetPointSize(e);
    wxWindow* children[] = {m_captionControl, m_field, m_start, m_startTimer, m_stop};
    for (wxWindow* child : children)
        child->SetFont(font);
    // The factor follows the font actually chosen, not the zoom, so the controls keep their
    // proportion to the text. In the example above it is 6/9 and not 0.5.
    const double g = static_cast<double>(e) / p;
    // Starts at 1 because the caption gets no minimum size from here; it only takes the new font.
    for (size_t i = 1; i < 5; ++i) {
        const wxSize design = m_designSizes[i];
        // Never below what the control needs in its new font: the toolkit's
        // button padding does not shrink with the zoom.
        wxSize size(static_cast<int>(design.GetWidth() * g), static_cast<int>(design.GetHeight() * g));
        // Best sizes are cached, so the old one is dropped before the next line measures the
        // control in its new font.
        children[i]->InvalidateBestSize();
        size.IncTo(children[i]->GetBestSize());
        GetSizer()->SetItemMinSize(children[i], size.GetWidth(), size.GetHeight());
    }
    GetSizer()->SetSizeHints(this);
    Layout();
    ApplyPosition(zoom, originX, originY);
}
