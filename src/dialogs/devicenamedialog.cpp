/*
 * Lets the user read, check and write one device name, with the name rules kept in free functions
 * that need no window. A value from the drive arrives as a notification, goes into the text field
 * and so triggers the same Validate that typing does; Validate sets the status text and the state
 * of the Write button. Pressing Write asks TextToWrite for an accepted text and passes it to the
 * document, whose immediate result and later reply are both checked for errors. The derived
 * constructors must call Start last, because the checks it can set off are virtual.
 */
#include "dialogs/devicenamedialog.h"

#include "core/value.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/messagedialog.h"

#include <wx/button.h>
#include <wx/regex.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

namespace {

constexpr int kBorder = 10;
// The first limit is for the whole name, the second for one label between dots: two full labels
// and their dot make 63 + 1 + 63 = 127.
constexpr size_t kMaxProfinetLength = 127;
constexpr size_t kMaxLabelLength = 63;
// What the drive's Bluetooth module announces when the user leaves the
// name empty; longer than a name may be, so it is refused in the field.
const wchar_t kUnusedName[] = L"nicht verwendet";

mvx::ResText BluetoothName(L"BluetoothNameDialog", L"Name", L"Bluetooth Name");
mvx::ResTextButton BluetoothRead(L"BluetoothNameDialog", L"&Read");
mvx::ResTextButton BluetoothWrite(L"BluetoothNameDialog", L"&Write");
mvx::ResTextError BluetoothInvalid(L"BluetoothNameDialog", L"invalidName", L"Invalid Bluetooth name");

mvx::ResText ProfinetName(L"ProfinetNameDialog", L"Name", L"PROFINET Name");
mvx::ResTextButton ProfinetRead(L"ProfinetNameDialog", L"&Read");
mvx::ResTextButton ProfinetWrite(L"ProfinetNameDialog", L"&Write");
mvx::ResTextError ProfinetTooLong(L"ProfinetNameDialog", L"tooLong", L"PROFINET name too long");
mvx::ResTextError ProfinetInvalidChar(L"ProfinetNameDialog", L"invalidChar", L"Invalid character at position $1");
mvx::ResTextError ProfinetInvalidFirst(L"ProfinetNameDialog", L"invalidFirstChar", L"Invalid first character");
mvx::ResTextError ProfinetInvalidLast(L"ProfinetNameDialog", L"invalidLastChar", L"Invalid last character");
mvx::ResTextError ProfinetInvalid(L"ProfinetNameDialog", L"invalidName", L"Invalid PROFINET name");
mvx::ResTextError ProfinetInvalidSubstring(L"ProfinetNameDialog", L"invalidSubstring", L"Invalid substring");
mvx::ResTextError ProfinetSubTooLong(L"ProfinetNameDialog", L"subTooLong", L"Substring too long");

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// Both ends are included, and the caller must have checked the length first, since the index is
// not tested here.
bool DigitsAt(const wxString& text, size_t from, size_t to) {
    for (size_t i = from; i <= to; ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

// The line is passed in because __LINE__ used here would name this function and not the place that
// failed.
void ReportInternalError(int line) {
    mvx::ShowError(nullptr, mvx::SoftwareInternalError.GetText(__FILE__, wxString::Format("%d", line)));
}

}  // namespace

namespace devicename {

// An empty text matches, so it counts as valid here; TextToWrite handles it separately. Upper case
// passes through the ignore-case flag, and the pattern is compiled once, on the first call.
bool IsInvalidBluetoothName(const wxString& text) {
    // Inside brackets the advanced syntax takes a backslash as an escape.
    static const wxRegEx pattern("^[a-z0-9\\-\\ \\_]{0,10}$", wxRE_ADVANCED | wxRE_ICASE);
    return !pattern.Matches(text);
}

// Counting from 1 keeps 0 free for "none": "ab_c" gives 3. Upper case letters are refused, so
// "Drive" gives 1.
size_t FindInvalidProfinetChar(const wxString& text) {
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (!((c >= 'a' && c <= 'z') || IsDigit(c) || c == '-' || c == '.'))
            return i + 1;
    }
    return 0;
}

// The exact length picks the form before any index is used: "port-001" has 8 characters with
// digits at 5 to 7, "port-001-00001" has 14 with a further '-' at 8 and digits at 9 to 13. Any
// other length is not reserved.
bool IsReservedPortName(const wxString& text) {
    if (!text.StartsWith("port-"))
        return false;
    if (text.length() == 8)
        return DigitsAt(text, 5, 7);
    if (text.length() == 14)
        return DigitsAt(text, 5, 7) && text[8] == '-' && DigitsAt(text, 9, 13);
    return false;
}

bool IsIPv4Text(const wxString& text) {
    static const wxRegEx pattern("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}$", wxRE_ADVANCED);
    return pattern.Matches(text);
}

// Cuts at most three times, then tests the pieces in a fixed order, so a name with several faults
// reports the first in that order. "a.b.c.d.e" leaves "d.e" as the fourth piece and returns 1;
// "a..b" has an empty middle label and returns 2.
int32_t CheckProfinetLabels(const wxString& text) {
    // labels[i] is present when the dot before it exists; the fourth takes
    // the whole rest.
    wxString labels[4];
    bool present[4] = {true, false, false, false};
    wxString rest = text;
    int count = 0;
    for (; count < 3; ++count) {
        const int dot = rest.Find('.');
        if (dot == wxNOT_FOUND)
            break;
        labels[count] = rest.Left(static_cast<size_t>(dot));
        rest = rest.Mid(static_cast<size_t>(dot) + 1);
        present[count + 1] = true;
    }
    // After the loop count is the index of the last label, which has no dot behind it; for "a.b"
    // that is 1.
    labels[count] = rest;
    if (present[3] && labels[3].Find('.') != wxNOT_FOUND)
        return 1;
    for (const wxString& label : labels)
        if (label.length() > kMaxLabelLength)
            return 3;
    // Only a label with a dot on both sides is tested for being empty. An empty first or last
    // label passes here, because Validate has already refused a name that begins or ends with a
    // dot.
    for (int i = 1; i < 3; ++i)
        if (present[i] && present[i + 1] && labels[i].empty())
            return 2;
    // The test for empty must come first, as an empty label has no first or last character to look
    // at.
    for (int i = 0; i < 4; ++i)
        if (present[i] && !labels[i].empty() && (labels[i][0] == '-' || labels[i].Last() == '-'))
            return 2;
    return 0;
}

}  // namespace devicename

// Only builds the window and binds the handlers; no value is requested until Start.
DeviceNameDialog::DeviceNameDialog(InverterDocument* document, wxWindow* parent, const wxString& title,
                                   const wxString& name, uint32_t id, const wxString& property,
                                   const wxString& fieldLabel, const wxString& readLabel, const wxString& writeLabel)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxCLIP_CHILDREN, name),
      m_document(document),
      m_id(id),
      m_property(property) {
    mvx::SetAppIcon(this);
    m_status = new wxStatusBar(this, wxID_ANY, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP, "statusBar");
    m_status->SetFieldsCount(1);
    m_text = new wxTextCtrl(this, ID_DEVICE_NAME_TEXT, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "text");
    m_label = new wxStaticText(this, wxID_ANY, fieldLabel, wxDefaultPosition, wxDefaultSize, 0, "label");
    m_read = new wxButton(this, ID_DEVICE_NAME_READ, readLabel);
    m_write = new wxButton(this, ID_DEVICE_NAME_WRITE, writeLabel);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* field = new wxBoxSizer(wxHORIZONTAL);
    field->Add(m_label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
    field->Add(m_text, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(field, 0, wxEXPAND | wxALL, kBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_read, 0, wxALL, kBorder);
    row->Add(m_write, 0, wxALL, kBorder);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonClose.GetText()), 0, wxALL, kBorder);
    top->Add(row, 0, wxEXPAND);
    top->Add(m_status, 0, wxEXPAND);
    SetSizerAndFit(top);
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, &DeviceNameDialog::OnRead, this, ID_DEVICE_NAME_READ);
    Bind(wxEVT_BUTTON, &DeviceNameDialog::OnWrite, this, ID_DEVICE_NAME_WRITE);
    Bind(wxEVT_TEXT, &DeviceNameDialog::OnTextChanged, this, ID_DEVICE_NAME_TEXT);
    Bind(wxEVT_COMMAND_ENTER, &DeviceNameDialog::OnParameterChanged, this, ID_DEVICE_NAME_CHANGED);
    Bind(wxEVT_COMMAND_ENTER, &DeviceNameDialog::OnWriteReply, this, ID_DEVICE_NAME_WRITE_REPLY);
    Bind(wxEVT_MENU, &DeviceNameDialog::OnExit, this, wxID_EXIT);
    mvx::PlaceNearParent(this);
}

// Subscribes before it reads, so that the dialog is already registered when the value is
// announced.
void DeviceNameDialog::Start() {
    if (m_document) {
        m_document->Subscribe(this, ID_DEVICE_NAME_CHANGED, m_id);
        m_document->ReadParameter(m_id);
    }
    SetStatus(wxString());
}

// After OnExit the reference is null, so the subscription is not ended twice.
DeviceNameDialog::~DeviceNameDialog() {
    if (m_document)
        m_document->Unsubscribe(this);
}

void DeviceNameDialog::SetStatus(const wxString& text) { m_status->SetStatusText(text); }

void DeviceNameDialog::OnRead(wxCommandEvent&) {
    if (!m_document) {
        ReportInternalError(__LINE__);
        return;
    }
    // The value is not taken from this call; it reaches the field through OnParameterChanged.
    m_document->ReadParameter(m_id);
}

void DeviceNameDialog::OnWrite(wxCommandEvent&) {
    if (!m_document) {
        ReportInternalError(__LINE__);
        return;
    }
    wxString text;
    if (TextToWrite(text))
        Write(text);
}

// Needs a live document, which OnWrite has checked. A nonzero result means the request itself
// failed and is reported at once; an error of the write that follows comes through OnWriteReply.
void DeviceNameDialog::Write(const wxString& text) {
    const int32_t result =
        m_document->SetParameterProperty(m_id, m_property, mv::Value(text), true, this, ID_DEVICE_NAME_WRITE_REPLY);
    if (result != 0) {
        wxString message;
        m_document->FormatParameterError(message, result, m_id);
        mvx::ShowError(this, message);
    }
}

// Also runs when the program calls SetValue, not just on typing. The null test protects the
// PROFINET check, which asks the document for features.
void DeviceNameDialog::OnTextChanged(wxCommandEvent&) {
    if (!m_document)
        return;
    Validate(m_text->GetValue());
}

void DeviceNameDialog::OnParameterChanged(wxCommandEvent& event) {
    // The event carries the parameter id in its integer, and notices for other parameters are
    // ignored.
    if (!m_document || static_cast<uint32_t>(event.GetInt()) != m_id)
        return;
    // SetValue sends a text event and so runs Validate on the new value; ChangeValue would leave
    // the status and the Write button as they were for the old text.
    m_text->SetValue(m_document->GetParameterString(m_id, m_property, wxString()));
}

void DeviceNameDialog::OnWriteReply(wxCommandEvent& event) {
    // The extra long holds the result; zero is success and is passed over without a message.
    if (!m_document || event.GetExtraLong() == 0)
        return;
    wxString message;
    m_document->FormatParameterError(message, static_cast<int32_t>(event.GetExtraLong()), m_id);
    mvx::ShowError(this, message);
}

void DeviceNameDialog::OnExit(wxCommandEvent&) {
    if (m_document)
        m_document->Unsubscribe(this);
    // Clearing the reference makes events that are still queued return early.
    m_document = nullptr;
    Close();
}

BluetoothNameDialog::BluetoothNameDialog(InverterDocument* document, wxWindow* parent, const wxString& title,
                                         const wxString& name)
    : DeviceNameDialog(document, parent, title, name, SPF::Id::kBluetoothName, L"usr_name", BluetoothName.GetText(),
                       BluetoothRead.GetText(), BluetoothWrite.GetText()) {
    // Typing stops at the limit. The toolkit's own maximum length would
    // also cut a longer text that the drive or the placeholder puts into
    // the field, which is to be shown and marked invalid instead; such a
    // text still takes the keys, or the field would look dead to a user
    // who clicks into it to put a name.
    m_text->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        long from = 0, to = 0;
        m_text->GetSelection(&from, &to);
        // Backspace and Tab lie below the space code and the arrow keys above WXK_START; Delete
        // lies between them and is excluded by name, so that editing works in a full field.
        const bool inserts = key >= WXK_SPACE && key != WXK_DELETE && key < WXK_START && !event.HasAnyModifiers();
        const size_t length = m_text->GetValue().length();
        const size_t limit = static_cast<size_t>(kMaxLength);
        // Returning without Skip swallows the key. With 10 characters and no selection 10 - 0
        // reaches the limit and the key is dropped; with 3 selected 10 - 3 = 7 and it replaces
        // them. The 15 characters of the placeholder fail the first length test, so the key goes
        // through.
        if (inserts && length <= limit && length - static_cast<size_t>(to - from) >= limit)
            return;
        event.Skip();
    });
    Start();
}

wxString BluetoothNameDialog::NameText() { return BluetoothName.GetText(); }

bool BluetoothNameDialog::Validate(const wxString& text) {
    const bool valid = !devicename::IsInvalidBluetoothName(text);
    SetStatus(valid ? wxString() : BluetoothInvalid.GetText());
    m_write->Enable(valid);
    return valid;
}

// An empty field names the module "not used". Writing nothing at all
// would leave the old name on the drive, which is not what an empty field
// says, but the placeholder is longer than a name may be: the field shows
// it and refuses it, and nothing is written.
bool BluetoothNameDialog::TextToWrite(wxString& text) {
    text = m_text->GetValue();
    if (text.empty()) {
        // ChangeValue sends no text event, hence the direct call of Validate that follows.
        m_text->ChangeValue(kUnusedName);
        Validate(kUnusedName);
        // Write, which had the keys, is disabled now: the field takes
        // them, the placeholder selected, so that a name typed replaces it.
        m_text->SetFocus();
        m_text->SelectAll();
        return false;
    }
    return !devicename::IsInvalidBluetoothName(text);
}

ProfinetNameDialog::ProfinetNameDialog(InverterDocument* document, wxWindow* parent, const wxString& title,
                                       const wxString& name)
    : DeviceNameDialog(document, parent, title, name, SPF::Id::kHostName, L"value", ProfinetName.GetText(),
                       ProfinetRead.GetText(), ProfinetWrite.GetText()) {
    // Write stays off until Validate has accepted a text and found the feature for writing. The
    // Bluetooth dialog can leave it on, since an empty text is valid there.
    m_write->Disable();
    Start();
}

wxString ProfinetNameDialog::NameText() { return ProfinetName.GetText(); }

// The first failing test decides the message, and the order matters: the empty case comes before
// those that look at the first and last character. The document must be alive, because its
// features are asked for.
bool ProfinetNameDialog::Validate(const wxString& text) {
    const mvx::ResText* failure = nullptr;
    wxString position;
    if (text.empty()) {
        // An empty name passes only on a drive with this feature.
        if (!m_document->HasFeature("FeatureProfiNetNameExtended"))
            failure = &ProfinetInvalid;
    } else if (text.length() > kMaxProfinetLength) {
        failure = &ProfinetTooLong;
    } else if (const size_t p = devicename::FindInvalidProfinetChar(text); p > 0) {
        failure = &ProfinetInvalidChar;
        position = wxString::Format("%zu", p);
    } else if (text[0] == '-' || text[0] == '.') {
        failure = &ProfinetInvalidFirst;
    } else if (text.Last() == '-' || text.Last() == '.') {
        failure = &ProfinetInvalidLast;
    } else if (devicename::IsReservedPortName(text) || devicename::IsIPv4Text(text)) {
        failure = &ProfinetInvalid;
    } else {
        // Both ends of the name are known to be neither '-' nor '.', so what remains are faults at
        // the inner dots, the length of a label and the number of labels.
        switch (devicename::CheckProfinetLabels(text)) {
        case 1: failure = &ProfinetInvalid; break;
        case 2: failure = &ProfinetInvalidSubstring; break;
        case 3: failure = &ProfinetSubTooLong; break;
        default: break;
        }
    }
    if (failure) {
        // Only the message for an invalid character takes an argument, so a filled position
        // selects the form that replaces $1.
        SetStatus(position.empty() ? failure->GetText() : failure->GetText(position));
        m_write->Disable();
        return false;
    }
    SetStatus(wxString());
    // A valid name alone does not enable Write. The return value still says valid, which is why
    // TextToWrite looks at the button as well.
    if (m_document->HasFeature("FeatureWriteProfiNetName"))
        m_write->Enable();
    return true;
}

// An empty name is written too where the drive takes one.
bool ProfinetNameDialog::TextToWrite(wxString& text) {
    text = m_text->GetValue();
    // Validate has to run first, as it sets the button state that the second test reads.
    return Validate(text) && m_write->IsEnabled();
}
