#include "documents/kestrodocumentkinds.h"

#include "comm/deviceport.h"
#include "comm/driveids.h"
#include "comm/kestrosimulator.h"
#include "documents/documentkinds.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/inverterparametertemplates.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "files/encodedfile.h"

#include <cstring>
#include <map>

wxIMPLEMENT_DYNAMIC_CLASS(KestroDeviceDocument, KestroDocument);
wxIMPLEMENT_DYNAMIC_CLASS(kestroDownloadDocument, KestroDocument);
wxIMPLEMENT_DYNAMIC_CLASS(KestroMotorDocument, KestroDocument);
wxIMPLEMENT_DYNAMIC_CLASS(KestroOscilloscopeDocument, KestroDocument);

namespace {

// Written-and-read-back answer of the write dialog.
constexpr int32_t kWriteChangedParameters = 1;

// The rules whose results the simulated drive starts from, in this order.
constexpr uint32_t kSimulatorStartRules[] = {SPF::Id::kRatedPower, SPF::Id::kRatedSpeed, SPF::Id::kRatedCurrent,
                                             SPF::Id::kRatedVoltage};

// The page of a motor file, relative to the program folder.
const wchar_t* const kMotorSchematic = L"schematics/motor.xml";

}  // namespace

// --- a drive: a connection text or a device parameter file

KestroDeviceDocument::~KestroDeviceDocument() {
    if (m_simulatorUser)
        KestroSimulator::Instance().RemoveUser();
}

bool KestroDeviceDocument::OnOpenDocument(const wxString& path) {
    const DevicePort port = DevicePort::FromString(path);
    // A "simulator.spf" text is no connection of this class: it is tried as
    // a file name below and fails there.
    if (port.IsSerialAuto() || port.IsSpf()) {
        if (!OpenPort(path))
            return false;
        UpdateAllViews();
        return true;
    }
    if (!OpenKestroFile(path, MakeKestroFileFormat()))
        return false;
    if (IsSimulatorFileName(path)) {
        StartSimulator();
    } else {
        MergeCustomParameterFiles(L"file");
        SetUpFormulas();
    }
    UpdateAllViews();
    return true;
}

void KestroDeviceDocument::StartSimulator() {
    SetDevicePort(DevicePort(DevicePort::TypeSimulator, wxString(), wxString(), wxString(), wxString()));
    KestroSimulator::Instance().AddUser();
    m_simulatorUser = true;
    OpenCommunication();
    CreateControlParameters();
    for (const uint32_t id : kSimulatorStartRules)
        ApplyDependencyRules(id);
    MergeCustomParameterFiles(L"simulator");
    SetUpFormulas();
    SelectSchematic();
    if (KestroDocumentProcessor* processor = TakeNextDocumentProcessor())
        processor->Process(*this);
    UpdateFeatures();
    KestroSimulator::Instance().ReadSettings(*GetParameterVector());
    GiveSimulatorItsMemory();
    ReadSimulatedServiceRecords();
}

// The simulated drive holds the file's parameters as the records a drive
// sends, so that they read back as they were written, and every float and
// word value the templates know (the file's, else 0) as the drive answers
// it: a read of everything finds each one there.
void KestroDeviceDocument::GiveSimulatorItsMemory() {
    std::vector<SPF::ParameterRecord> records;
    std::map<uint16_t, uint32_t> values;
    const InverterParameterObjectVector& vector = *GetParameterVector();
    auto keep = [&](uint32_t id) {
        const uint32_t group = SPF::GroupOf(id);
        if (group != SPF::Group::kFloatValue && group != SPF::Group::kWordValue)
            return;
        uint32_t bytes = 0;
        if (group == SPF::Group::kFloatValue) {
            const float value = static_cast<float>(vector.GetDouble(id, L"value", 0.0));
            std::memcpy(&bytes, &value, sizeof bytes);
        } else {
            bytes = vector.GetULong(id, L"value", 0);
        }
        values[static_cast<uint16_t>(SPF::IndexOf(id))] = bytes;
    };
    for (size_t i = 0; i < vector.GetCount(); ++i) {
        const uint32_t id = vector.GetIdAt(i);
        SPF::ParameterRecord record;
        if (m_typedVector && m_typedVector->MakeSPFParameter(id, record))
            records.push_back(record);
        keep(id);
    }
    if (InverterParameterTemplates* templates = GetParameterTemplates()) {
        const mvx::ParameterObjectVector& t = templates->GetTemplateVector();
        for (size_t i = 0; i < t.GetCount(); ++i)
            keep(t.GetIdAt(i));
    }
    KestroSimulator::Instance().SetParameterRecords(records);
    KestroSimulator::Instance().SetKeptValues(std::move(values));
}

// The simulated drive keeps an error history, error counters, operating
// data and utilisation classes as a connected one does, but a parameter
// file holds none of them. The objects that decide whether the error and
// utilisation views are offered (the first history slot, the first
// counter, the utilisation blocks) are made empty here, so that the views
// are there from the start; the reads fill them.
void KestroDeviceDocument::ReadSimulatedServiceRecords() {
    InverterParameterObjectVector& vector = *GetParameterVector();
    for (uint32_t id = SPF::Id::kErrorHistoryFirst; id <= SPF::Id::kErrorHistoryLast; ++id)
        vector.Create(id);
    vector.Create(SPF::Id::kHistogramFirstEntry);
    constexpr uint32_t kUtilisationBlocks[] = {SPF::Id::kUtilisationTemperatures, SPF::Id::kUtilisationLoad1,
                                               SPF::Id::kUtilisationLoad2};
    for (uint32_t block : kUtilisationBlocks)
        vector.Create(block);
    // The classes with their names from the templates, which a view takes
    // when it is built.
    if (InverterParameterTemplates* templates = GetParameterTemplates()) {
        const mvx::ParameterObjectVector& t = templates->GetTemplateVector();
        for (size_t i = 0; i < t.GetCount(); ++i)
            if (SPF::GroupOf(t.GetIdAt(i)) == SPF::Group::kUtilisation)
                vector.Create(t.GetIdAt(i));
    }
    ReadErrorHistory();
    for (uint32_t group : {SPF::Group::kHistogram, SPF::Group::kOperatingData})
        ReadParameter(SPF::GroupId(group));
    for (uint32_t block : kUtilisationBlocks)
        ReadParameter(block);
}

bool KestroDeviceDocument::OnSaveDocument(const wxString& fileName) {
    if (!SaveDocumentFile(fileName, MakeKestroFileFormat()))
        return false;
    // A connected or simulated drive keeps its marks: they stand for values
    // not yet written to it.
    FinishFileSave(!HasDevicePort());
    return true;
}

bool KestroDeviceDocument::OnSaveModified() {
    switch (AskWriteChangedParameters()) {
        case wxID_OK:
            return true;
        case wxID_ABORT:
            return false;
        case wxID_SAVE:
            if (WriteToDevice(GetDocumentWindow(), kWriteChangedParameters, nullptr) != wxID_OK)
                return false;
            break;
        default:
            break;
    }
    if (!InverterDocument::OnSaveModified())
        return false;
    ResetManualControl(nullptr, -1);
    return true;
}

// --- a parameter update for download

bool kestroDownloadDocument::OnOpenDocument(const wxString& path) {
    if (!OpenKestroFile(path, MakeKestroParameterUpdateFileFormat()))
        return false;
    m_documentAccessLevel = GetFileAccessLevel();
    RestrictSavingBelow(m_documentAccessLevel);
    UpdateAllViews();
    return true;
}

bool kestroDownloadDocument::OnSaveDocument(const wxString& fileName) {
    if (!SaveParameterUpdate(fileName))
        return false;
    FinishFileSave(true);
    return true;
}

bool kestroDownloadDocument::OnSaveModified() {
    return GetState() != StateReady || InverterDocument::OnSaveModified();
}

// --- a motor data set

bool KestroMotorDocument::OnOpenDocument(const wxString& path) {
    // A motor file holds the motor's data only: the drive's page would ask
    // for a drive state and actual values it does not have.
    SetSchematicFile(kMotorSchematic);
    if (!OpenKestroFile(path, MakeKestroMotorParameterFileFormat()))
        return false;
    RestrictSavingBelow(GetDocumentAccessLevel());
    UpdateAllViews();
    return true;
}

bool KestroMotorDocument::OnSaveDocument(const wxString& fileName) {
    if (!SaveMotorParameters(fileName))
        return false;
    FinishFileSave(true);
    return true;
}

bool KestroMotorDocument::OnSaveModified() {
    return GetState() != StateReady || InverterDocument::OnSaveModified();
}

// --- an oscilloscope recording

bool KestroOscilloscopeDocument::OnOpenDocument(const wxString& path) { return OpenScopeDocumentFile(path); }

bool KestroOscilloscopeDocument::OnSaveDocument(const wxString& fileName) {
    if (!SaveScopeFile(fileName))
        return false;
    // The parameters' change marks belong to no recording.
    Modify(false);
    return true;
}

bool KestroOscilloscopeDocument::OnSaveModified() {
    return GetState() != StateReady || InverterDocument::OnSaveModified();
}
