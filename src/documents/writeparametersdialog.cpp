/*
 * Sends a list of records to the drive one at a time from a modal dialog. WriteNext posts one
 * record and returns to the event loop; the document's reply event enters OnReply, which advances
 * and calls WriteNext again until the list ends or a step fails. The position in the list and the
 * id awaiting its answer carry the state between events. RunWriteParametersDialog uses this dialog
 * only when no other writer is installed.
 */
#include "documents/writeparametersdialog.h"

#include "comm/comthread.h"
#include "comm/driveids.h"
#include "documents/commandids.h"
#include "texts/reporterror.h"
#include "comm/setparametercommand.h"
#include "comm/spfdatatypes.h"
#include "comm/spfrecords.h"
#include "documents/documentdialogs.h"
#include "documents/inverterdocument.h"
#include "documents/kestroparameterobjectvector.h"
#include "files/restext.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

namespace {

// The window id under which the dialog listens for the write replies.

mvx::ResText WritingText(L"WriteParametersDlg", L"writing", L"Writing parameters");
mvx::ResText WriteFailedText(L"WriteParametersDlg", L"errormsg", L"Writing parameter failed!\n$1");

// The vector and the thread are held as plain pointers and must outlive the modal run. The
// document is held weakly, so its destruction can be noticed between two records.
class WriteProgressDialog : public wxDialog {
public:
    WriteProgressDialog(wxWindow* parent, InverterDocument* document, KestroParameterObjectVector* vector,
                        KestroComThread* thread, std::vector<uint32_t> ids, int32_t accessLevel, int32_t writeLevel)
        : wxDialog(parent, wxID_ANY, WritingText.GetText()),
          m_document(document),
          m_vector(vector),
          m_thread(thread),
          m_ids(std::move(ids)),
          m_accessLevel(accessLevel),
          m_writeLevel(writeLevel) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, WritingText.GetText()), 0, wxALL | wxEXPAND, 10);
        // The range is at least 1, so an empty list still gets a valid gauge.
        m_gauge = new wxGauge(this, wxID_ANY, static_cast<int>(std::max<size_t>(m_ids.size(), 1)), wxDefaultPosition,
                              wxSize(320, -1));
        sizer->Add(m_gauge, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
        sizer->Add(new wxButton(this, wxID_CANCEL), 0, wxALL | wxALIGN_RIGHT, 10);
        SetSizerAndFit(sizer);
        Bind(wxEVT_COMMAND_ENTER, &WriteProgressDialog::OnReply, this, ID_WRITE_PARAMETERS_REPLY);
        // Deferred because WriteNext ends the modal loop when there is nothing to write or a post
        // fails, and that loop does not run yet during construction.
        CallAfter(&WriteProgressDialog::WriteNext);
    }
    ~WriteProgressDialog() override {
        // Ends the document's link to this window, so no reply is directed at a destroyed dialog.
        // A document already gone needs no call.
        if (m_document)
            m_document->Unsubscribe(this);
    }

private:
    void WriteNext() {
        if (!IsModal())
            return;
        if (!m_document) {
            EndModal(wxID_CANCEL);
            return;
        }
        // Ids of other groups are stepped over within the loop; the first parameter or MMI id
        // leaves it with one record under way. A list without either kind ends with wxID_OK.
        while (m_next < m_ids.size()) {
            const uint32_t id = m_ids[m_next];
            const uint32_t group = SPF::GroupOf(id);
            if (group == SPF::Group::kParameter || group == SPF::Group::kMmi) {
                // Registered before posting, so a quick answer already finds its listener.
                m_document->AddReplyListener(this, ID_WRITE_PARAMETERS_REPLY, id);
                const int32_t result = Post(id);
                if (result != 0) {
                    Fail(result, id);
                    return;
                }
                m_pending = id;
                return;
            }
            Advance();
        }
        EndModal(wxID_OK);
    }

    // 0 posted, else the parameter error that keeps it from going.
    int32_t Post(uint32_t id) {
        // A record that cannot be built from the vector is refused as an invalid value before the
        // thread is involved; a thread that does not take the record gives a communication error.
        // The write level affects parameters only, as MMI records are merged at any level.
        if (SPF::GroupOf(id) == SPF::Group::kParameter) {
            SPF::ParameterRecord record;
            if (!m_vector->MakeSPFParameter(id, record))
                return InverterDocument::ParamInvalidValue;
            const int32_t mode = m_writeLevel > 0 ? KestroWriteMode::kMerge : KestroWriteMode::kValuesOnly;
            return PostKestroSetParameter(m_thread, record, static_cast<uint32_t>(m_accessLevel), mode)
                       ? 0
                       : InverterDocument::ParamComThreadError;
        }
        SPF::MmiRecord record;
        if (!m_vector->MakeSPFMMIData(id, record))
            return InverterDocument::ParamInvalidValue;
        return PostKestroSetMMIData(m_thread, record, KestroWriteMode::kMerge) ? 0
                                                                               : InverterDocument::ParamComThreadError;
    }

    void OnReply(wxCommandEvent& event) {
        const uint32_t id = static_cast<uint32_t>(event.GetInt());
        // Answers for another id, or arriving outside the modal run, must not move the list on.
        if (!IsModal() || id != m_pending)
            return;
        // Cleared first, so a repeated answer to this id is not counted as a further step.
        m_pending = 0;
        const int32_t error = static_cast<int32_t>(event.GetExtraLong());
        if (error != InverterDocument::ParamOk) {
            Fail(error, id);
            return;
        }
        Advance();
        WriteNext();
    }

    void Advance() {
        ++m_next;
        m_gauge->SetValue(static_cast<int>(std::min(m_next, m_ids.size())));
    }

    // Ends the modal run before showing the reason, and places the message over the dialog's
    // parent because the dialog itself is closing. Records written before the failure are not
    // taken back.
    void Fail(int32_t error, uint32_t id) {
        wxString reason;
        InverterDocument::GetParameterErrorText(reason, error, m_vector->GetParameterCaption(id));
        EndModal(wxID_CANCEL);
        ReportError(GetParent(), WriteFailedText.GetText(reason));
    }

    wxWeakRef<InverterDocument> m_document;
    KestroParameterObjectVector* m_vector;
    KestroComThread* m_thread;
    std::vector<uint32_t> m_ids;
    int32_t m_accessLevel;
    int32_t m_writeLevel;
    size_t m_next = 0;
    uint32_t m_pending = 0;
    wxGauge* m_gauge = nullptr;
};

}  // namespace

// An installed writer takes over completely and its result is returned. The unnamed object and
// number are not forwarded: it receives nullptr and 0. The port text serves that writer alone,
// since the dialog here needs a document that already has a thread.
int32_t RunWriteParametersDialog(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                                 const mvx::IdList& ids, int32_t accessLevel, int32_t writeLevel, wxObject*, int32_t,
                                 const wxString& portText) {
    // The program's own dialog also connects to a port by itself.
    if (const auto write = GetTransferDialogs().writeParameters)
        return write(parent, document, vector, ids, accessLevel, writeLevel, nullptr, 0, portText);
    // Both casts give null for a different type, which ends in wxID_CANCEL without a message.
    auto* typed = dynamic_cast<KestroParameterObjectVector*>(vector);
    auto* thread = document ? wxDynamicCast(document->GetComThread(), KestroComThread) : nullptr;
    if (!typed || !thread)
        return wxID_CANCEL;
    WriteProgressDialog dialog(parent, document, typed, thread, ids, accessLevel, writeLevel);
    return dialog.ShowModal();
}
