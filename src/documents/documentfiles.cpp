// Moving a document's parameters and recording between memory and its
// files: one loader for every parameter-bearing kind, one writer per kind,
// and the lists of what each kind of file receives.

#include "documents/inverterdocument.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "texts/reporterror.h"
#include "core/parameterlistxml.h"
#include "core/scopedata.h"
#include "core/scopefile.h"
#include "core/scoperawdata.h"
#include "documents/documentdialogs.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrofileformats.h"
#include "documents/parameterfilters.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/encodedxmlfile.h"
#include "files/guiservices.h"
#include "gui/versioninfo.h"
#include "platform/freememory.h"
#include "texts/apptexts.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <span>

namespace {

// GetDeviceFileIds leaves these groups out and GetDeviceTableIds collects exactly them, so the two
// lists never overlap when a saver uses both.
constexpr uint32_t kDeviceTableGroups[] = {SPF::Group::kLutHeader, SPF::Group::kLutPart, SPF::Group::kPulseMap};
// Editor groups whose parameters GetParameterUpdateIds keeps out of an update file.
constexpr uint32_t kCaptionGroups[] = {31, 63};

bool IsMotorFilterGroup(uint32_t group) { return group == 33 || group == 34 || group == 61; }

bool IsDeviceTableGroup(uint32_t group) {
    return std::find(std::begin(kDeviceTableGroups), std::end(kDeviceTableGroups), group) !=
           std::end(kDeviceTableGroups);
}

// The search is linear and the order of the list stays as it was. An id that is already there
// keeps its earlier place.
void AppendOnce(mvx::IdList& ids, uint32_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

void RemoveAll(mvx::IdList& ids, std::span<const uint32_t> removed) {
    std::erase_if(ids, [&](uint32_t id) { return std::find(removed.begin(), removed.end(), id) != removed.end(); });
}

}  // namespace

// Appends to the list without clearing it, as the other collectors here do. An object without a
// filter group reads as 0, which is no motor group, so it is left out. kMotorDataExtra gets in
// whatever its filter group, but it too must lie in the kParameter group.
void InverterDocument::GetMotorParameterIds(mvx::IdList& ids) const {
    if (!m_parameters)
        return;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (object && SPF::GroupOf(object->GetId()) == SPF::Group::kParameter &&
            (IsMotorFilterGroup(object->GetULong(prop::kFilterGroup, 0)) ||
             object->GetId() == SPF::Id::kMotorDataExtra))
            ids.push_back(object->GetId());
    }
}

void InverterDocument::GetDeviceTableIds(mvx::IdList& ids) const {
    if (!m_parameters)
        return;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (object && IsDeviceTableGroup(SPF::GroupOf(object->GetId())))
            ids.push_back(object->GetId());
    }
}

// Collects by exclusion: an object of a group not named here goes into the device file by default.
// The tables stay out because SaveDocumentFile adds them itself, for certain processors only.
void InverterDocument::GetDeviceFileIds(mvx::IdList& ids) const {
    if (!m_parameters)
        return;
    // Marks where the caller's own ids end, so that the variant exclusions below cannot remove
    // them.
    const size_t first = ids.size();
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object)
            continue;
        const uint32_t group = SPF::GroupOf(object->GetId());
        if (group != SPF::Group::kControl && group != SPF::Group::kDeviceText && !IsDeviceTableGroup(group))
            ids.push_back(object->GetId());
    }
    // The exclusions work on a copy of the ids added by this call. If the caller passed 2 ids, the
    // loop added 5 and the variant drops 1, the list is cut back to 2 and then receives the
    // remaining 4, giving 6 before the stamp.
    mvx::IdList added(ids.begin() + static_cast<std::ptrdiff_t>(first), ids.end());
    if (IsPendaroVariantA())
        RemoveAll(added, Pendaro::Id::kVariantAUnwritten);
    if (IsPendaroVariantB())
        RemoveAll(added, Pendaro::Id::kVariantBUnwritten);
    ids.resize(first);
    ids.insert(ids.end(), added.begin(), added.end());
    // The stamp must be listed for GetFileAccessLevel to find the level again when the file is
    // opened; the loop may have added it already.
    AppendOnce(ids, SPF::Id::kFileStamp);
}

// Takes what the working access level may write: at level 3 an object with write level 3 passes
// and one with 4 does not. Groups other than kParameter and kMmi are never listed, whatever their
// write level.
void InverterDocument::GetParameterUpdateIds(mvx::IdList& ids) const {
    if (!m_parameters)
        return;
    const int32_t level = GetWorkingAccessLevel();
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object || object->GetLong(prop::kPwlWr, prop::kPwlWrAboveAllLevels) > level)
            continue;
        const uint32_t group = SPF::GroupOf(object->GetId());
        if (group == SPF::Group::kParameter) {
            // A parameter without an editor group reads as 99, which is not among the caption
            // groups, so it is kept.
            const uint32_t editorGroup = object->GetULong(prop::kGroup, 99);
            if (std::find(std::begin(kCaptionGroups), std::end(kCaptionGroups), editorGroup) ==
                std::end(kCaptionGroups))
                ids.push_back(object->GetId());
        } else if (group == SPF::Group::kMmi) {
            // Here the fallback works the other way round: an object without a group reads as 10
            // and is left out below developer level, where only groups 0 and 1 pass. From
            // developer level on, the group does not matter.
            if (level >= KESTROpc::AccessDeveloper || object->GetULong(prop::kGroup, 10) <= 1)
                ids.push_back(object->GetId());
        }
    }
}

// Returns the error text, or an empty string on success, and shows no box itself. The caller can
// then report after the file's tree and the staged objects, which are locals here, have been
// destroyed.
wxString InverterDocument::ReadDocumentFile(const wxString& fileName, const mvxEncodedFile& format) {
    // Everything is read and checked before the document changes, so that a
    // file that turns out bad leaves the document as it was.
    mvxEncodedXMLFile file(format);
    const mvxEncodedFile::Result loaded = file.Load(fileName);
    if (!loaded.IsOk())
        return mvxEncodedXMLFile::GetErrorText(fileName, loaded);
    std::unique_ptr<InverterParameterObjectVector> staged =
        m_parameters ? m_parameters->CreateEmpty() : std::make_unique<InverterParameterObjectVector>();
    staged->SetTemplates(m_templates.get());
    mvx::ParameterListFault fault;
    if (!staged->ReadXML(file.root, &fault))
        return InverterParameterObjectVector::WithFault(apptext::ErrorE1301.GetText(), fault);
    // Kept for the second pass below: a recording is optional, and a file without one leaves the
    // document's scope model alone.
    const bool hasRecording = mvx::IsScopeFile(file.root);
    if (hasRecording) {
        // A trial read: a failed one leaves its store half filled.
        mv::ScopeRawData trialSamples(0, 0, false);
        mvx::ScopeData trial(&trialSamples);
        if (!mvx::ReadScopeFile(file.root, trial))
            return apptext::ErrorE1302.GetText();
    }

    if (!m_parameters)
        m_parameters = std::make_unique<InverterParameterObjectVector>();
    // The document's parameters change from here on; the parameter list and a recording, if there
    // is one, have both been read once without error.
    m_parameters->TakeContent(*staged);
    if (hasRecording) {
        // The same tree is read a second time, now into the document's own model. GetScopeModel
        // creates that model if there is none and otherwise returns the existing one, ignoring the
        // two zeros.
        mvx::ScopeData* model = GetScopeModel(0, 0);
        if (!model || !mvx::ReadScopeFile(file.root, *model))
            return apptext::ErrorE1302.GetText();
    }
    return wxString();
}

// Shared by every kind that loads parameters. Title, file name, saved mark and StateReady are set
// only after a successful read, so a failed load returns with the state the caller had set,
// StateOpening in the case of OpenKestroFile.
bool InverterDocument::LoadDocumentFile(const wxString& fileName, const mvxEncodedFile& format) {
    wxBusyCursor busy;
    // The file's tree and what was read of it can take much memory: both
    // are gone before a box tells why the file was not taken.
    const wxString error = ReadDocumentFile(fileName, format);
    if (!error.empty()) {
        sysmem::ReturnFreedMemory();
        mvx::ShowError(GetDocumentWindow(), error);
        return false;
    }
    // Needs no null test: ReadDocumentFile creates the vector before it reports success.
    m_parameters->AfterLoad(nullptr);
    SelectSchematic();
    UpdateDeviceVersion();
    UpdateFactorySettingsFile();
    SetState(StateReady);
    SetTitle(wxFileName(fileName).GetFullName());
    SetFilename(fileName, true);
    SetDocumentSaved(true);
    return true;
}

namespace {

// Writes the objects of the list under the root of a new document file of
// the format's kind and saves it; a save that fails is handed to `report`.
template <typename Report>
bool WriteParameterFile(InverterDocument& document, const wxString& fileName, const mvxEncodedFile& format,
                        const mvx::IdList& ids, Report report) {
    // The callers have checked that the document has parameters; the vector is dereferenced
    // without a test. The tree is built completely before Save is called, so a list that cannot be
    // written never reaches the target file.
    mvxEncodedXMLFile file(format);
    if (!mvx::WriteParameterList(file.root, *document.GetParameterVector(), &ids)) {
        mvx::ShowError(document.GetDocumentWindow(), apptext::ErrorE1401.GetText());
        return false;
    }
    const mvxEncodedFile::Result saved = file.Save(fileName);
    if (!saved.IsOk()) {
        report(mvxEncodedXMLFile::GetErrorText(fileName, saved));
        return false;
    }
    return true;
}

// The parameters of the list whose two data sets differ, in the editor's
// order; empty when none do.
mvx::IdList DifferentDataSets(const InverterDocument& document, const mvx::IdList& ids) {
    // Values count as different only beyond the filter's default relative and absolute tolerances,
    // so rounding alone need not raise the question. Ids without an object are skipped.
    const InverterParameterObjectVector& vector = *document.GetParameterVector();
    const DifferentPropertyValuesFilter different(prop::kValue, prop::kValue2, DifferentPropertyValuesFilter::kDefaultEpsRel,
                                                  DifferentPropertyValuesFilter::kDefaultEpsAbs);
    mvx::IdList found;
    for (uint32_t id : ids)
        if (const mvx::ParameterObject* object = vector.Find(id); object && different.Accept(*object))
            found.push_back(id);
    mvx::IdList sorted;
    vector.SortByGroupPosition(sorted, found);
    return sorted;
}

}  // namespace

// Needs m_parameters. The savers call it before they write, because it changes the very objects
// that go into the file.
void InverterDocument::SetUpFileObjects(bool clearCompareValues) {
    m_parameters->SetStringValue(SPF::Id::kProgramVersion, mvx::GetFileVersionText(), nullptr);
    if (clearCompareValues)
        ClearCompareValues();
    StampUserAccessLevel();
}

// Adds what the motor and update files carry besides their selected parameters. The selection may
// already hold some of these ids, hence the check for duplicates; m_parameters must exist.
void InverterDocument::AppendFileInformationIds(mvx::IdList& ids) const {
    AppendOnce(ids, SPF::Id::kProcessorName);
    const ParameterGroupNameFilter groupNames;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i)
        if (const mvx::ParameterObject* object = m_parameters->GetAt(i); object && groupNames.Accept(*object))
            AppendOnce(ids, object->GetId());
    AppendOnce(ids, SPF::Id::kFileStamp);
}

// Writes the device file without asking about differing data sets, unlike the two savers below. A
// failed save goes to ReportError instead of straight into an error box.
bool InverterDocument::SaveDocumentFile(const wxString& fileName, const mvxEncodedFile& format) {
    if (!m_parameters)
        return false;
    wxBusyCursor busy;
    SetUpFileObjects(true);
    NormalizeIntegerPropertyTypes();
    mvx::IdList ids;
    GetDeviceFileIds(ids);
    if (IsProcessorMPM() || IsProcessorMP())
        GetDeviceTableIds(ids);
    wxWindow* window = GetDocumentWindow();
    return WriteParameterFile(*this, fileName, format, ids, [window](const wxString& text) { ReportError(window, text); });
}

// False means a failure or a user who did not confirm the question; in the latter case no file is
// written and no error box appears.
bool InverterDocument::SaveMotorParameters(const wxString& fileName) {
    if (!m_parameters)
        return false;
    wxBusyCursor busy;
    SetUpFileObjects(true);
    mvx::IdList ids;
    GetMotorParameterIds(ids);
    // Compared before the tables and the file information join the list, so the question names
    // motor parameters only.
    const mvx::IdList different = DifferentDataSets(*this, ids);
    if (!different.empty() &&
        ShowDifferentParameterValuesDialog(*this, different, GetDocumentWindow(), L"frame") != wxID_OK)
        return false;
    if (IsProcessorMPM() || IsProcessorMP())
        GetDeviceTableIds(ids);
    AppendFileInformationIds(ids);
    wxWindow* window = GetDocumentWindow();
    return WriteParameterFile(*this, fileName, MakeKestroMotorParameterFileFormat(), ids,
                              [window](const wxString& text) { mvx::ShowError(window, text); });
}

bool InverterDocument::SaveParameterUpdate(const wxString& fileName) {
    if (!m_parameters)
        return false;
    wxBusyCursor busy;
    // Unlike the other two parameter savers, this one keeps the compare values in the document.
    SetUpFileObjects(false);
    mvx::IdList ids;
    GetParameterUpdateIds(ids);
    // A batch run has nobody to answer, so the update is written there even when the data sets
    // differ.
    if (!KESTROpc::IsBatchMode()) {
        const mvx::IdList different = DifferentDataSets(*this, ids);
        if (!different.empty() &&
            ShowDifferentParameterValuesDialog(*this, different, GetDocumentWindow(), L"frame") != wxID_OK)
            return false;
    }
    AppendFileInformationIds(ids);
    wxWindow* window = GetDocumentWindow();
    return WriteParameterFile(*this, fileName, MakeKestroParameterUpdateFileFormat(), ids,
                              [window](const wxString& text) { mvx::ShowError(window, text); });
}

bool InverterDocument::SaveScopeFile(const wxString& fileName) {
    wxBusyCursor busy;
    wxWindow* window = GetDocumentWindow();
    mvxEncodedXMLFile file(MakeKestroScopeFileFormat());
    // Without a scope model nothing is added to the tree and the file is still saved.
    // OpenScopeDocumentFile accepts a file that holds no recording.
    if (m_scopeModel && !mvx::WriteScopeFile(file.root, *m_scopeModel)) {
        mvx::ShowError(window, apptext::ErrorE1401.GetText());
        return false;
    }
    const mvxEncodedFile::Result saved = file.Save(fileName);
    if (!saved.IsOk()) {
        mvx::ShowError(window, mvxEncodedXMLFile::GetErrorText(fileName, saved));
        return false;
    }
    return true;
}
