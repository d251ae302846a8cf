// The steps the main family's document kinds take around their files:
// opening a parameter or oscilloscope file, the custom parameter files
// merged after it, who may save it again, and the question before a
// device document closes.

#include "documents/documentkinds.h"

#include "comm/driveids.h"
#include "core/scopedata.h"
#include "core/scopefile.h"
#include "documents/documenttexts.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparametertemplates.h"
#include "documents/shellservices.h"
#include "files/encodedxmlfile.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/messagedialog.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

// Holds one borrowed pointer at a time: a second registration replaces the first.
KestroDocumentProcessor* g_nextProcessor = nullptr;

// Must stay in upper case, because IsSimulatorFileName converts the name to upper case before it
// compares.
constexpr const wchar_t* kSimulatorMarker = L"@SIMULATOR@";
constexpr const wchar_t* kPwlUser = L"pwl_user";
// A file without a stamp counts as written by a user.
constexpr int32_t kUnstampedFileLevel = 3;
// The drive question: question icon, the third button (Abort) the escape one.
constexpr uint32_t kWritePromptStyle = mvx::mvxMD_ICON_QUESTION | mvx::mvxMD_ESCAPE_BUTTON3;

}  // namespace

void SetNextDocumentProcessor(KestroDocumentProcessor* processor) { g_nextProcessor = processor; }

// Reading and emptying are one step, so a registration serves a single document.
KestroDocumentProcessor* TakeNextDocumentProcessor() { return std::exchange(g_nextProcessor, nullptr); }

ScopedDocumentProcessor::ScopedDocumentProcessor(KestroDocumentProcessor& processor) : m_processor(processor) {
    SetNextDocumentProcessor(&processor);
}

// Clears the slot only if it still holds this object's processor. If the open request took it the
// slot is already null, and a different processor registered since then stays in place.
ScopedDocumentProcessor::~ScopedDocumentProcessor() {
    if (g_nextProcessor == &m_processor)
        g_nextProcessor = nullptr;
}

// For "data/@Simulator@ test.xml" the name part is "@Simulator@ test", which becomes "@SIMULATOR@
// TEST" and matches.
bool IsSimulatorFileName(const wxString& path) {
    return wxFileName(path).GetName().Upper().StartsWith(kSimulatorMarker);
}

// The templates must exist before the load, since ReadDocumentFile hands them to the vector it
// reads into. They are created once and kept if the document already has some.
bool InverterDocument::OpenKestroFile(const wxString& path, const mvxEncodedFile& format) {
    SetFilename(path, true);
    SetState(StateOpening);
    Modify(false);
    if (!m_templates)
        SetParameterTemplates(new KestroParameterTemplates(wxTheApp ? wxTheApp->GetTopWindow() : nullptr));
    return LoadDocumentFile(path, format);
}

bool InverterDocument::OpenScopeDocumentFile(const wxString& path) {
    SetFilename(path, true);
    SetState(StateOpening);
    Modify(false);
    wxBusyCursor busy;
    wxWindow* window = GetDocumentWindow();
    mvxEncodedXMLFile file(MakeKestroScopeFileFormat());
    const mvxEncodedFile::Result loaded = file.Load(path);
    if (!loaded.IsOk()) {
        mvx::ShowError(window, mvxEncodedXMLFile::GetErrorText(path, loaded));
        return false;
    }
    // A file without a recording still opens, just with nothing read into the model. A failed read
    // returns before StateReady is set.
    if (mvx::IsScopeFile(file.root)) {
        mvx::ScopeData* model = GetScopeModel(0, 0);
        if (model && !mvx::ReadScopeFile(file.root, *model)) {
            mvx::ShowError(window, apptext::ErrorE1302.GetText());
            return false;
        }
    }
    SetState(StateReady);
    SetTitle(wxFileName(path).GetFullName());
    SetFilename(path, true);
    UpdateAllViews();
    return true;
}

// The general file comes first, then the one for the variant: "X1" gives
// "resources/customParameter.X1.xml".
void InverterDocument::MergeCustomParameterFiles(const wxString& variant) {
    LoadCustomParameterFile(nullptr, L"resources/customParameter.xml");
    LoadCustomParameterFile(nullptr, L"resources/customParameter." + variant + L".xml");
}

int32_t InverterDocument::GetFileAccessLevel() const {
    return GetParameterInt(SPF::Id::kFileStamp, kPwlUser, kUnstampedFileLevel);
}

// Only ever takes permissions away. With a document level of 3, a user at level 2 loses both Save
// and Save As, while at level 3 the flags stay as they are, even if something else had cleared
// them.
void InverterDocument::RestrictSavingBelow(int32_t documentLevel) {
    if (KESTROpc::GetAccessLevel() >= documentLevel)
        return;
    SetSaveAllowed(false);
    SetSaveAsAllowed(false);
}

// Two cases are answered without a box: wxID_OK when the document is not ready or is a simulator,
// and wxID_CLOSE when there is no device port or no modified value. The user is asked only if
// changed values could still go to a drive.
int32_t InverterDocument::AskWriteChangedParameters() {
    if (m_state != StateReady || IsSimulator())
        return wxID_OK;
    if (!HasDevicePort() || !HasModifiedValues())
        return wxID_CLOSE;
    // The same word goes into the caption and both action buttons, so that they name one
    // operation.
    const wxString operation = doctext::SaveClose.GetText();
    const wxString caption =
        doctext::SaveTitle.GetText(operation, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString());
    return mvx::ShowMessageSaveAbort(GetDocumentWindow(), doctext::SaveWriteQuestion.GetText(), caption,
                                     kWritePromptStyle, doctext::WriteAndButton.GetText(operation), wxID_CLOSE,
                                     doctext::DiscardAndButton.GetText(operation),
                                     mvx::libtext::ButtonAbort.GetText());
}

// The document's own modified flag is reset in either case; clearMarks decides only whether
// ClearModified runs as well.
void InverterDocument::FinishFileSave(bool clearMarks) {
    if (clearMarks)
        ClearModified();
    Modify(false);
}
