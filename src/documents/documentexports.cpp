// The plain export files of the device documents: the identification as a
// short text and the parameter objects as XML. Both are UTF-8 without a
// byte-order mark with CR LF line ends, and both replace the target only
// once the new file is complete, so that a failed export leaves the old
// file as it was.

#include "documents/inverterdocument.h"

#include "comm/driveids.h"
#include "core/parameterlistxml.h"
#include "core/scopedata.h"
#include "core/scopefile.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "platform/textencoding.h"
#include "platform/xmlnode.h"
#include "texts/apptexts.h"

#include <wx/utils.h>

#include <iterator>

namespace {

struct DeviceInfoLine {
    const wchar_t* key;
    uint32_t id;
};

constexpr DeviceInfoLine kDeviceInfoLines[] = {
    {L"VERSION", SPF::Id::kProcessorName},         {L"BARCODE", SPF::Id::kVersionText},
    {L"SERIAL", SPF::Id::kSerialNumber},           {L"HARDWARE", SPF::Id::kHardwareVersion},
    {L"SOFTWARE", SPF::Id::kApplicationFirmware},  {L"PARAMETER", SPF::Id::kBootLoaderVersion},
    {L"PCSVERSION", SPF::Id::kPowerStageFirmware},
};

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

bool WriteUtf8(const wxString& fileName, const wxString& text) {
    const std::string bytes = textenc::ToUtf8(text);
    return mvx::WriteFileAtomically(fileName, {bytes}) == mvx::ReplaceFileError::None;
}

}  // namespace

bool InverterDocument::ExportDeviceInfo(const wxString& fileName) {
    return ExportDeviceInfo(fileName, wxDateTime::Now());
}

bool InverterDocument::ExportDeviceInfo(const wxString& fileName, const wxDateTime& when) {
    wxBusyCursor busy;
    // "%c": the date and time as the user's locale writes them.
    wxString text = L"DATETIME\t" + when.Format(L"%c") + L"\r\n";
    for (const DeviceInfoLine& line : kDeviceInfoLines)
        if (HasParameter(line.id))
            text << line.key << L'\t' << GetParameterString(line.id, prop::kValue, wxString()) << L"\r\n";
    // The caller reports a failure.
    return WriteUtf8(fileName, text);
}

bool InverterDocument::ExportParameterXML(const wxString& fileName, bool complete) {
    wxBusyCursor busy;
    xmlkit::XmlNode root = xmlkit::XmlNode::CreateTop(L"DevParameterVector");
    InverterParameterObjectVector empty;
    const InverterParameterObjectVector& vector = m_parameters ? *m_parameters : empty;
    mvx::IdList ids;
    for (size_t i = 0; i < vector.GetCount(); ++i) {
        const uint32_t id = vector.GetIdAt(i);
        if (complete || SPF::GroupOf(id) == SPF::Group::kParameter || SPF::GroupOf(id) == SPF::Group::kMmi)
            ids.push_back(id);
    }
    bool written = mvx::WriteParameterList(root, vector, &ids);
    if (written && complete && m_scopeModel && m_scopeModel->GetState() == mvx::ScopeData::Stopped)
        written = mvx::WriteScopeFile(root, *m_scopeModel);
    if (!written) {
        mvx::ShowError(GetDocumentWindow(), apptext::ErrorE1401.GetText());
        return false;
    }
    wxString body = root.ToString();
    body.Replace(L"\n", L"\r\n");
    if (!WriteUtf8(fileName, wxString(kXmlDeclaration) + L"\r\n" + body)) {
        mvx::ShowError(GetDocumentWindow(), mvx::libtext::ErrorFileCreate.GetText(fileName));
        return false;
    }
    return true;
}
