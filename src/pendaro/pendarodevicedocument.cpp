/*
 * Opens, saves and closes the document around one question: does it stand for a port or for a
 * file? A drive-support port text goes to OpenPort and a live connection; another path is loaded
 * as a parameter file, and its extension picks the variant.
 */
#include "pendaro/pendarodevicedocument.h"

#include "documents/kestrofileformats.h"
#include "files/restext.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(PendaroDeviceDocument, PendaroDocument);

namespace {

constexpr int32_t kWriteChangedParameters = 1;

}  // namespace

bool PendaroDeviceDocument::IsVariantBFile(const wxString& path) {
    const wxString extension = mvx::FindResText(L"Text", L"Brand", L"FileExtension3");
    // Without the test for an empty text, a path that has no extension would equal an empty brand
    // text and pass for variant B.
    return !extension.empty() && wxFileName(path).GetExt() == extension;
}

bool PendaroDeviceDocument::OnOpenDocument(const wxString& path) {
    if (DevicePort::FromString(path).IsDriveSupport()) {
        if (!OpenPort(path))
            return false;
        UpdateAllViews();
        return true;
    }
    SetFilename(path, true);
    SetState(StateOpening);
    Modify(false);
    SelectVariant(IsVariantBFile(path));
    if (!LoadDocumentFile(path, MakePendaroFileFormat()))
        return false;
    // The values of a file are confirmed ones: the rules follow them, the
    // control items' ranges too.
    InitControlValues();
    ReapplyAllRules(nullptr);
    UpdateAllViews();
    return true;
}

bool PendaroDeviceDocument::OnSaveDocument(const wxString& path) {
    if (!SaveDocumentFile(path, MakePendaroFileFormat()))
        return false;
    // A connected drive keeps its marks: they stand for values not yet
    // written to it.
    FinishFileSave(!HasDevicePort());
    return true;
}

bool PendaroDeviceDocument::OnSaveModified() {
    switch (AskWriteChangedParameters()) {
    case wxID_OK: return true;
    case wxID_ABORT: return false;
    case wxID_SAVE:
        if (WriteToDevice(GetDocumentWindow(), kWriteChangedParameters, nullptr) != wxID_OK)
            return false;
        break;
    default: break;
    }
    if (!InverterDocument::OnSaveModified())
        return false;
    // Reached only once the base class has agreed as well, so a close refused there leaves manual
    // control as it was.
    ResetManualControl(nullptr, -1);
    return true;
}
