// The smallest forms of the frame's file download, language-text write and
// version-checked firmware update that batch mode runs.

#include "shell/mainframe.h"

#include "comm/deviceport.h"
#include "comm/spfdatatypes.h"
#include "comm/driveids.h"
#include "documents/documentdialogs.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "documents/shellservices.h"
#include "documents/writeparametersdialog.h"
#include "files/encodedxmlfile.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "shell/batchsettings.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

mvx::ResText VersionInDeviceText(L"MainFrame", L"cmd.FirmwareUpdate.version", L"Firmware in device: '$1'");
mvx::ResText UpdateSkippedText(L"MainFrame", L"cmd.FirmwareUpdate.skipped", L"Firmware update not necessary.");
// $1 is the device's version as VersionText writes it, $2 the version text exactly as the caller
// passed it.
mvx::ResText OverwriteQuestion(L"MainFrame", L"cmd.FirmwareUpdate.question",
                               L"Firmware in device ('$1') is newer than firmware file ('$2')!\n"
                               L"Are you sure you want to overwrite the firmware?");

constexpr int32_t kMainFamilyPorts = 1;
constexpr int32_t kDefaultUserLevel = 5;
constexpr int32_t kMaxUserLevel = 255;
constexpr uint32_t kFileInformationId = 0xF0001;
constexpr int kDownloadAfterUpdateMs = 1000;

// Waits at least `ms` milliseconds while events go on being handled. The loop tests its condition
// at the end, so a call with 0 still handles the waiting events once and returns without sleeping.
void WaitProcessing(int ms) {
    wxStopWatch watch;
    do {
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        // User input is left out of the yield, so no click or key press can start another action
        // in the middle of a transfer step.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
        if (ms > 0)
            wxMilliSleep(10);
    } while (watch.Time() < ms);
}

// The upper 16 bits are the major number and the lower 16 the minor one: 0x0002000C gives "02.12".
wxString VersionText(int32_t version) {
    return wxString::Format("%02d.%02d", (version >> 16) & 0xFFFF, version & 0xFFFF);
}

}  // namespace

// Each failure before the write dialog opens is reported and returns wxID_CANCEL; after that the
// dialog's result is the result.
int32_t MainFrame::DownloadFile(const wxString& file, const wxString& portText) {
    wxArrayString tags;
    // The order of the tags fixes the meaning of `index` below: 0 motor, 1 device, 2 parameter
    // update. A tag added or moved here needs the same change in the range check, the choice of
    // format and the test for 2.
    for (const wchar_t* tag : {filekind::kMotorTag, filekind::kDeviceTag, filekind::kParameterUpdateTag})
        tags.Add(tag);
    int index = -1;
    const mvxEncodedFile::Result identified = mvxEncodedFile::Identify(file, tags, index);
    if (!identified.IsOk()) {
        ReportError(this, mvxEncodedFile::GetErrorText(file, identified));
        return wxID_CANCEL;
    }
    if (index < 0 || index > 2) {
        ReportError(this, mvx::libtext::ErrorFileType.GetText(file));
        return wxID_CANCEL;
    }
    const mvxEncodedFile format = index == 0   ? MakeKestroMotorParameterFileFormat()
                                  : index == 1 ? MakeKestroFileFormat()
                                               : MakeKestroParameterUpdateFileFormat();
    // The vector is given a bare pointer to the templates. Declared first, they are destroyed last
    // and outlive it.
    auto templates = std::make_unique<KestroParameterTemplates>();
    auto vector = std::make_unique<KestroParameterObjectVector>();
    vector->SetTemplates(templates.get());
    mvxEncodedXMLFile xml(format);
    const mvxEncodedFile::Result loaded = xml.Load(file);
    if (!loaded.IsOk()) {
        ReportError(this, mvxEncodedXMLFile::GetErrorText(file, loaded));
        return wxID_CANCEL;
    }
    if (!vector->ReadXML(xml.root)) {
        ReportError(this, apptext::ErrorE1401.GetText());
        return wxID_CANCEL;
    }
    mvx::IdList ids;
    int32_t level = KESTROpc::GetAccessLevel();
    int32_t writeLevel = 0;
    if (index == 2) {
        // An update file brings its own access level, capped at kMaxUserLevel, so 300 becomes 255;
        // the other two kinds use the program's current level.
        level = std::min<int32_t>(vector->GetLong(kFileInformationId, L"pwl_user", kDefaultUserLevel), kMaxUserLevel);
        // Both calls add to the same list, so an update writes parameters and MMI entries in one
        // run, while the other kinds collect parameters only and keep write level 0.
        vector->CollectIds(ids, level, SPF::Group::kParameter, 0);
        vector->CollectIds(ids, level, SPF::Group::kMmi, 0);
        writeLevel = SPF::AccessLevelToWriteLevel(level);
    } else {
        vector->CollectIds(ids, level, SPF::Group::kParameter, 0);
    }
    return RunWriteParametersDialog(this, GetInverterDocument(), vector.get(), ids, level, writeLevel, nullptr,
                                    kMainFamilyPorts, portText);
}

int32_t MainFrame::WriteLanguageTexts(const wxString&, const wxString&, const wxString&) { return wxID_CANCEL; }

// An empty version skips the comparison with the device and goes straight to the update.
int32_t MainFrame::UpdateFirmware(const wxString& file, const wxString& version, const wxString& portText) {
    if (!version.empty()) {
        const TransferDialogs& dialogs = GetTransferDialogs();
        int32_t lines = 0;
        // An unset check function refuses the file just as a failed check or a file without lines
        // does.
        if (!dialogs.checkFirmwareFile || !dialogs.checkFirmwareFile(file, &lines) || lines <= 0) {
            ReportError(this, apptext::ErrorE121.GetText(file));
            return wxID_CANCEL;
        }
        const int32_t wanted = SPF::ParseVersion(version);
        if (wanted < 0) {
            ReportError(this, apptext::ErrorE133.GetText(version));
        } else {
            // This document serves only to read the version and is destroyed at the end of the
            // branch, before the update itself starts.
            auto document = std::make_unique<KestroDeviceDocument>();
            document->SetReady();
            document->SetDevicePort(DevicePort::FromString(portText));
            if (portText.empty() || !document->OpenCommunication())
                return wxID_CANCEL;
            // The version is 0 until it has been read. Up to 20 rounds of 100 ms give the device
            // about two seconds to answer, and the loop ends as soon as a version is there.
            for (int i = 0; i < 20 && document->GetDeviceVersion() == 0; ++i)
                WaitProcessing(100);
            const int32_t inDevice = document->GetDeviceVersion();
            if (inDevice == 0)
                return wxID_CANCEL;
            ConsoleLog::Write(VersionInDeviceText.GetText(VersionText(inDevice)));
            WaitProcessing(0);
            if (inDevice == wanted) {
                ConsoleLog::Write(UpdateSkippedText.GetText());
                return wxID_OK;
            }
            // With the major number in the upper half, a plain integer comparison orders versions:
            // 2.12 (0x0002000C) is below 3.1 (0x00030001). Only a newer device leads to the
            // question; declining it counts as wxID_OK, not as a failure, and also skips the
            // download that may follow.
            if (inDevice > wanted &&
                mvx::ShowMessage(OverwriteQuestion.GetText(VersionText(inDevice), version), this,
                                 wxTheApp->GetAppDisplayName(),
                                 mvx::mvxMD_YES | mvx::mvxMD_NO | mvx::mvxMD_ICON_QUESTION) != wxID_YES)
                return wxID_OK;
        }
    }
    const int32_t result = UpdateFirmware(file, portText);
    if (result != wxID_OK || !GetBatchSettings())
        return result;
    // The parameters that go with the new firmware, when the run names
    // them: a file that merely lies beside it is not written unasked.
    wxFileName download(file);
    // Only the extension is exchanged, so the candidate has the firmware file's folder and base
    // name.
    download.SetExt(apptext::BrandDownloadFileExtension.GetText());
    if (!download.FileExists() || !IsBatchDownloadFile(download.GetFullPath()))
        return result;
    ConsoleLog::Write("File download: '" + download.GetFullPath() + "'");
    WaitProcessing(kDownloadAfterUpdateMs);
    // The mark is set before the download starts, so it stands whatever DownloadFile returns.
    MarkBatchFileDownloaded(download.GetFullPath());
    return DownloadFile(download.GetFullPath(), portText);
}
