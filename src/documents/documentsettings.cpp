// What ties a document to the files beside the program: the factory
// settings of its firmware, the custom parameter files merged after a file
// was opened or a drive was read, the schematic, and the check that a
// language's texts cover every parameter before they are written.

#include "documents/inverterdocument.h"

#include "comm/driveids.h"
#include "core/parameterobjectrpncalcvar.h"
#include "documents/documenttexts.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "platform/xmlnode.h"
#include "texts/apptexts.h"

#include <wx/defs.h>
#include <wx/filename.h>

namespace {

constexpr const wchar_t* kFactorySettingsFeature = L"FactorySettings";
constexpr const wchar_t* kCustomParameterRoot = L"CustomParameterVector";
// An MMI entry that has no language text of its own.
// Parameters above this read level are for service staff and need no text.
constexpr int32_t kHighestTranslatedLevel = 3;

}  // namespace

void InverterDocument::UpdateFactorySettingsFile() {
    if (m_deviceVersion == 0 || m_deviceVersion == -1) {
        m_factorySettingsFile.clear();
        SetFeature(kFactorySettingsFeature, false);
        return;
    }
    const uint32_t version = static_cast<uint32_t>(m_deviceVersion);
    wxString name = wxString::Format(L"%02u.%02u.default", version >> 16, version & 0xFFFF);
    if (IsProcessorMP())
        name += L"mp";
    else if (IsProcessorMPM())
        name += L"mpm";
    m_factorySettingsFile = GetProgramFilePath(L"files/" + name);
    SetFeature(kFactorySettingsFeature, true);
}

void InverterDocument::LoadCustomParameterFile(wxWindow* parent, const wxString& relativeName) {
    if (!parent)
        parent = GetDocumentWindow();
    const wxString path = GetProgramFilePath(relativeName);
    if (!wxFileName::FileExists(path) || !m_parameters)
        return;
    xmlkit::XmlResults results;
    const xmlkit::XmlNode root = xmlkit::XmlNode::ParseFile(path, kCustomParameterRoot, &results);
    if (results.error != xmlkit::XmlErrorNone || root.IsEmpty()) {
        mvx::ShowError(parent, apptext::ErrorE1001.GetText(path, wxString::Format(L"%d", results.line),
                                                           wxString::Format(L"%d", results.column),
                                                           xmlkit::XmlErrorText(results.error)));
        return;
    }
    // What could not be read is left out quietly: the file adjusts, it
    // does not define the parameters.
    m_parameters->ReadXML(root);
    // Custom values are no changes of the user's.
    m_parameters->MarkClean(nullptr);
    JoinDeviceNameText();
}

void InverterDocument::SetSchematicFile(const wxString& relativeName) {
    if (!relativeName.empty() && wxFileName::FileExists(GetProgramFilePath(relativeName)))
        m_schematicFile = wxFileName(relativeName, wxPATH_UNIX);
}

int32_t InverterDocument::CheckLanguageTexts(const mvx::ParameterObjectVector& texts, const wxString& languageName) {
    wxArrayString missing;
    if (m_parameters)
        for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
            const mvx::ParameterObject* object = m_parameters->GetAt(i);
            if (!object)
                continue;
            const uint32_t id = object->GetId();
            const uint32_t group = SPF::GroupOf(id);
            if (group != SPF::Group::kParameter && group != SPF::Group::kMmi)
                continue;
            if (texts.GetString(id, prop::kLabel).empty() && id != SPF::Id::kUntranslatedMmi && CanReadParameter(id) &&
                object->GetLong(prop::kPwlRd, 0) <= kHighestTranslatedLevel)
                missing.Add(apptext::ErrorE1501.GetText(GetParameterCaption(id)));
        }
    if (missing.empty())
        return wxID_OK;
    const int answer = mvx::ShowError(GetDocumentWindow(), doctext::LangTextMissing.GetText(languageName), &missing,
                                      mvx::mvxMD_ICON_ERROR | mvx::mvxMD_OK | mvx::mvxMD_CANCEL |
                                          mvx::mvxMD_ESCAPE_BUTTON2 | mvx::mvxMD_DETAILS);
    return answer == wxID_OK ? wxID_OK : wxID_CANCEL;
}

wxString InverterDocument::GetParameterCaption(uint32_t id) const {
    const wxString index = wxString::Format(L"%d", static_cast<int>(static_cast<int16_t>(id & 0xFFFF)));
    switch (SPF::GroupOf(id)) {
    case SPF::Group::kParameter:
        return apptext::TextParameter.GetText(GetParameterString(id, prop::kKestroId, index),
                                              GetParameterString(id, prop::kLabel, L"???"));
    case SPF::Group::kMmi: return apptext::TextMMIData.GetText(index);
    default: return wxString::Format(L"#%08X", id);
    }
}

mvx::ParameterObjectRPNCalcVar* InverterDocument::GetFormulaVariables() const {
    return m_parameters ? &m_parameters->GetFormulaVariables() : nullptr;
}
