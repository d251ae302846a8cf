/*
 * Holds the behaviour that device documents of both families share: ownership of the parameter
 * vector, templates and oscilloscope objects, the connection states, the question before closing,
 * titles and the choice of schematic. Whatever needs the device goes through virtual operations,
 * so Connect and Disconnect only order the steps around them. StateReady is the turning point:
 * OnNewDocument enters it, SetConnectState refuses to leave it, and OnSaveModified judges unsaved
 * data differently outside it. Vector and templates may both be null, and the methods here test
 * for that before using them.
 */
#include "documents/inverterdocument.h"

#include "comm/comthread.h"
#include "comm/driveids.h"
#include "comm/scopeeventnotifier.h"
#include "comm/secondfamily.h"
#include "comm/spf_qd.h"
#include "core/formula.h"
#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "documents/documenttexts.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/inverterparametertemplates.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/messagedialog.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/stdpaths.h>

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(InverterDocument, mvx::Document);

namespace {

// The firmware version text "MM.mm".

// The close prompt: question icon, the third button (Abort) the escape one.
constexpr uint32_t kSavePromptStyle = mvx::mvxMD_ICON_QUESTION | mvx::mvxMD_ESCAPE_BUTTON3;

wxString ProgramDisplayName() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(); }

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }
// A character that is no digit counts as 0, which lets UpdateDeviceVersion accept a version with a
// blank in front.
int DigitOf(wxUniChar c) { return IsDigit(c) ? static_cast<int>(c - '0') : 0; }

bool ProgramFileExists(const wxString& relative) {
    return !relative.empty() && wxFileName::FileExists(GetProgramFilePath(relative));
}

}  // namespace

// Both raw pointers pass into the document's ownership; the vector gets only a plain pointer to
// the templates, which is why the two must be released in a fixed order.
InverterDocument::InverterDocument(InverterParameterObjectVector* vector, InverterParameterTemplates* templates)
    : m_parameters(vector), m_templates(templates) {
    if (m_parameters)
        m_parameters->SetTemplates(m_templates.get());
    BindScopeEvents();
}

InverterDocument::~InverterDocument() {
    // The vector may still look at the templates while it goes.
    m_parameters.reset();
    // Left to themselves, members are destroyed in reverse order of declaration, so the templates
    // would go before the vector. The explicit resets turn that round.
    m_templates.reset();
    // A thread given up by the family document may still hold them.
    InverterComThread::ForgetScopeTargets(m_scopeSamples.get(), m_scopeNotifier.get());
    m_scopeModel.reset();
    m_scopeSamples.reset();
    m_scopeNotifier.reset();
}

// Saving and opening both fail here, so a document kind that works with files has to override
// them.
bool InverterDocument::OnSaveDocument(const wxString&) { return false; }

bool InverterDocument::OnOpenDocument(const wxString&) { return false; }

// Schematic and state are set before the views update, so that a view reading either one finds the
// new value.
bool InverterDocument::OnNewDocument() {
    SelectSchematic();
    m_state = StateReady;
    UpdateAllViews();
    return true;
}

// False keeps the document open. True lets it close, either because nothing is unsaved or because
// the user saved or discarded the changes.
bool InverterDocument::OnSaveModified() {
    if (m_state != StateReady) {
        // A document that holds values asks in every state: a reconnect,
        // a lost link or a read under way must not drop unsaved data. The
        // connect states clear the toolkit's flag, so the values' own
        // change marks count too.
        if (!m_parameters || m_parameters->GetCount() == 0 || (!IsModified() && !HasModifiedValues()))
            return true;
    } else if (!IsModified()) {
        // Ready and without the toolkit's flag: no question is asked, but the values' own marks
        // are still wiped and their subscribers told, which the early return above does not do.
        ClearModified();
        return true;
    }
    const wxString name = GetFilename().empty() ? wxString() : wxFileName(GetFilename()).GetFullName();
    const wxString operation = doctext::SaveClose.GetText();
    const wxString message =
        name.empty() ? doctext::SaveQuestionNew.GetText() : doctext::SaveQuestion.GetText(name);
    const int answer = mvx::ShowMessageSaveAbort(GetDocumentWindow(), message,
                                                 doctext::SaveTitle.GetText(operation, ProgramDisplayName()),
                                                 kSavePromptStyle, doctext::SaveAndButton.GetText(operation),
                                                 wxID_CLOSE, doctext::DiscardAndButton.GetText(operation),
                                                 mvx::libtext::ButtonAbort.GetText());
    if (answer == wxID_SAVE) {
        // A save that fails or is given up keeps the document open and its change marks in place.
        if (!Save())
            return false;
    } else if (answer == wxID_ABORT) {
        // Discarding has no branch of its own: any answer but save and abort falls through, clears
        // the marks and lets the document close.
        return false;
    }
    ClearModified();
    return true;
}

void InverterDocument::Modify(bool modified) {
    // Must be taken before the base call, which overwrites the flag compared here. Without the
    // comparison each further edit of a changed document would retitle every window.
    const bool changed = modified != IsModified();
    wxDocument::Modify(modified);
    if (!changed)
        return;
    wxView* first = GetFirstView();
    for (wxList::compatibility_iterator node = GetViews().GetFirst(); node; node = node->GetNext()) {
        auto* view = static_cast<wxView*>(node->GetData());
        if (view != first)
            view->OnChangeFilename();
    }
}

// With a port shown as "COM3" and the file "pump.xml" the title is "COM3|pump.xml"; without a file
// it is "COM3" alone. A TCP port shows its IP address instead of its display name.
wxString InverterDocument::GetUserReadableName() const {
    const wxString fileName = GetFilename().empty() ? wxString() : wxFileName(GetFilename()).GetFullName();
    if (HasDevicePort()) {
        wxString name = m_devicePort.GetTransport() == DevicePort::TransportTcp ? m_devicePort.GetIpAddress()
                                                                                  : m_devicePort.GetDisplayName();
        // The simulated drive's port has no address: its file name alone.
        if (!fileName.empty())
            name << (name.empty() ? L"" : L"|") << fileName;
        return name;
    }
    return fileName.empty() ? apptext::TextNewFile.GetText() : fileName;
}

wxWindow* InverterDocument::GetDocumentWindow() const {
    wxView* view = GetFirstView();
    return view ? view->GetFrame() : nullptr;
}

// The base demands no more than the user's own level, so GetWorkingAccessLevel is limited only
// where a family document overrides this.
int32_t InverterDocument::GetDocumentAccessLevel() const { return KESTROpc::GetAccessLevel(); }

bool InverterDocument::TakeValuesFrom(InverterDocument* other, const mvx::IdList* ids) {
    if (!other || other == this || !other->m_parameters || !m_parameters)
        return false;
    mvx::IdList collected;
    // Collected before the move, because the other vector loses its objects to this one. The list
    // takes no notice of `ids`, so the rules below also run for ids that were not asked for.
    other->m_parameters->CollectIds(collected, nullptr);
    m_parameters->TakeObjects(*other->m_parameters, ids);
    for (uint32_t id : collected)
        ApplyDependencyRules(id);
    return true;
}

bool InverterDocument::SetConnectState(int32_t state) {
    if (m_state == StateReady)
        return false;
    // A stopped thread cannot run again: it goes, so that the next connect
    // starts a thread of its own.
    DestroyComThread(100, 50);
    m_state = state;
    // Clears the toolkit's flag only; the change marks of the values stay, and OnSaveModified
    // relies on them outside the ready state.
    Modify(false);
    UpdateAllViews();
    return true;
}

bool InverterDocument::Connect(const wxString& portText) {
    if (IsConnectionOpen())
        return false;
    // An empty text means the port already stored, as set by SetDevicePort or an earlier connect.
    if (!portText.empty())
        m_devicePort.SetFromString(portText);
    if (!m_devicePort.IsValid())
        return false;
    // Disconnect also clears the port, so after a failure a further Connect needs a port text or a
    // newly set port.
    if (!OpenCommunication()) {
        Disconnect();
        return false;
    }
    // Setting the path again rebuilds the titles of the views.
    SetFilename(GetFilename(), true);
    UpdateAllViews();
    m_state = StateReconnecting;
    UpdateAllViews();
    return true;
}

// The thread goes first, then the port it worked on. Setting the file name again retitles the
// views, which now show no port. The state stays as it is; a caller who wants another one sets it.
void InverterDocument::Disconnect() {
    DestroyComThread(100, 50);
    m_devicePort.Clear();
    SetFilename(GetFilename(), true);
    UpdateAllViews();
}

void InverterDocument::UpdateDeviceVersion() {
    const wxString text = GetParameterString(SPF::Id::kApplicationFirmware, prop::kValue, wxString());
    // Any other length, such as the empty text of a missing parameter, keeps the version known so
    // far; only a five-character text with wrong digits gives -1.
    if (text.length() != 5)
        return;
    if (!IsDigit(text[1]) || !IsDigit(text[3]) || !IsDigit(text[4])) {
        m_deviceVersion = -1;
        return;
    }
    const int major = DigitOf(text[0]) * 10 + DigitOf(text[1]);
    const int minor = DigitOf(text[3]) * 10 + DigitOf(text[4]);
    // Major in the upper and minor in the lower 16 bits, so versions compare as plain numbers:
    // "04.12" gives 4 * 65536 + 12 = 262156, and " 4.12" the same. The minor part is at most 99
    // and cannot spill over.
    m_deviceVersion = major << 16 | minor;
}

bool InverterDocument::HasFeature(const wxString& name) const { return m_features.GetBool(name, false); }

void InverterDocument::SetFeature(const wxString& name, bool value) {
    m_features.Set(name, mv::Value(value), PropertyMap::SetOrAdd);
}

int32_t InverterDocument::GetWorkingAccessLevel() const {
    // The lower of the two levels wins: a user at level 3 in a document that allows 1 works at 1.
    return std::min(KESTROpc::GetAccessLevel(), GetDocumentAccessLevel());
}

void InverterDocument::SetParameterTemplates(InverterParameterTemplates* templates) {
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep the
    // dangling address, hence the comparison.
    if (templates != m_templates.get())
        m_templates.reset(templates);
    if (m_parameters)
        m_parameters->SetTemplates(m_templates.get());
}

void InverterDocument::ReloadTemplates() {
    if (m_templates)
        m_templates->Reload(GetDocumentWindow());
    if (!m_parameters)
        return;
    // Comes after the reload, so that the value tables are updated against the fresh template
    // texts.
    m_parameters->UpdateValueTables();
    // The product's caption comes from the brand table, not from a
    // template: it takes the language anew here.
    if (m_parameters->HasProperty(SPF::Id::kProductText, prop::kLabel))
        m_parameters->SetProperty(SPF::Id::kProductText, prop::kLabel,
                                  mv::Value(mvx::FindResText(L"Text", L"Brand", L"Product")));
}

// Without templates an unknown state shows as "?", whereas GetTemplateText then gives an empty
// text.
void InverterDocument::GetStateText(wxString& text, int32_t state) const {
    text = m_templates ? m_templates->GetStateText(state) : wxString(L"?");
}

void InverterDocument::GetTemplateText(wxString& text, int32_t error) const {
    text = m_templates ? m_templates->GetErrorText(error) : wxString();
}

bool InverterDocument::HasParameterGroup(uint32_t group) const {
    return m_parameters && m_parameters->HasParameterGroup(group);
}
bool InverterDocument::HasParameters() const { return HasParameterGroup(SPF::Group::kParameter); }
bool InverterDocument::HasActualValues() const { return HasParameterGroup(SPF::Group::kFloatValue); }
bool InverterDocument::HasDeviceInfo() const { return HasParameterGroup(SPF::Group::kIdentification); }
bool InverterDocument::HasUtilizationData() const { return HasParameterGroup(SPF::Group::kUtilisation); }
// The tables count as present only when both the headers and the data parts are there.
bool InverterDocument::HasLookupTables() const {
    return HasParameterGroup(SPF::Group::kLutHeader) && HasParameterGroup(SPF::Group::kLutPart);
}
bool InverterDocument::HasErrorState() const { return HasParameter(SPF::Id::kErrorHistoryFirst); }
// A valid port is enough, even before anything was recorded; a document without one needs an
// existing recording model.
bool InverterDocument::HasScope() const { return HasDevicePort() || m_scopeModel != nullptr; }

wxView* InverterDocument::FindView(const wxString& name) const {
    for (wxView* view : GetViewsVector())
        if (view->GetViewName() == name)
            return view;
    return nullptr;
}

// Prefers the frame of the current view, which may belong to another document, so that a dialog
// opens over the window in use; the document's own window is the fallback and may be null.
wxWindow* InverterDocument::GetDialogParent() const {
    if (wxDocManager* manager = GetDocumentManager())
        if (wxView* view = manager->GetCurrentView())
            if (wxWindow* frame = view->GetFrame())
                return frame;
    return GetDocumentWindow();
}

void InverterDocument::CheckParameterLanguageData(wxArrayString& errors) {
    if (m_parameters)
        m_parameters->CheckLanguageData(errors);
}

// Without a port, or with one whose family matches none of the tests, the schematic chosen earlier
// stays the candidate. The tests do not exclude each other: if several hold, the last one wins.
void InverterDocument::SelectSchematic() {
    if (HasDevicePort()) {
        if (IsKestroFamily())
            m_schematicFile = wxFileName(L"schematics/cockpit.xml", wxPATH_UNIX);
        if (IsPendaroVariantA())
            m_schematicFile = wxFileName(L"schematics/cockpit2.xml", wxPATH_UNIX);
        if (IsPendaroVariantB())
            m_schematicFile = wxFileName(L"schematics/cockpit3.xml", wxPATH_UNIX);
    }
    // An empty name counts as missing, so a document that never chose a schematic goes on to the
    // standard one.
    if (ProgramFileExists(m_schematicFile.GetFullPath(wxPATH_UNIX)))
        return;
    m_schematicFile = wxFileName(L"schematics/standard.xml", wxPATH_UNIX);
    // With the standard file missing too, the name is left empty rather than pointing at a file
    // that does not exist.
    if (!ProgramFileExists(m_schematicFile.GetFullPath(wxPATH_UNIX)))
        m_schematicFile.Clear();
}

// Works on the marks inside the vector only; the toolkit's modified flag is not touched.
void InverterDocument::ClearModified() {
    if (!m_parameters)
        return;
    // Cleaned before the notification, so that a subscriber asking for the mark on its event finds
    // it gone.
    m_parameters->MarkClean(nullptr);
    mvx::IdList ids;
    // Collects at developer level over all groups, not at the user's level, since MarkClean is not
    // limited by access either and views of higher-level parameters need the refresh too.
    m_parameters->CollectIds(ids, KESTROpc::AccessDeveloper, InverterParameterObjectVector::kAllGroups,
                             InverterParameterObjectVector::CollectAll);
    NotifyParameterList(ids);
}

bool HasConnectionLibrary() {
    if (IsSpfDriverAvailable())
        return true;
    const SecondFamilyServices& second = GetSecondFamily();
    // The function may be unset, so it is tested before it is called; unset counts as no support.
    return second.isDriveSupportAvailable && second.isDriveSupportAvailable();
}
