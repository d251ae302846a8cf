/*
 * Writes parameters, MMI records, the lookup table and the pulse map from an object vector to the
 * drive. StartTransfer chooses the command by the current id: parameters go out in batches, each
 * MMI record by itself, and a table as a whole when the id that stands for it is reached. Replies
 * come back to OnParameterSet, which moves the item list on through ItemStep. m_postedEnd marks
 * how far the list has already been posted, and m_stopPosted is a flag shared with the posted
 * parameter batches that tells them to stop. The dialog works either on a port of its own or on
 * the thread of a connected document.
 */
#include "dialogs/writeparameters.h"

#include "comm/comthread.h"
#include "comm/driveids.h"
#include "comm/replyevents.h"
#include "comm/setparametercommand.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "comm/spfrecords.h"
#include "documents/documentconnectionlock.h"
#include "documents/inverterdocument.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The drive answers a write it may not take now with 40: passed over.
constexpr int32_t kLoginRequired = 40;
// Parameter records in one command on a borrowed thread: enough that the
// thread rarely waits for the GUI thread, few enough that the document's
// own reads wait only a few milliseconds. The dialog's own thread has
// nothing else to do: there every record that follows goes in one
// command, and the thread never waits for the GUI thread between them.
constexpr size_t kRecordsPerCommand = 32;

// Where the lookup table keeps its parts.
constexpr size_t kLutNameOffset = 16;
constexpr size_t kLutNameSize = 16;
// The parts follow each other without a gap: two floats fill bytes 0 to 7, 64 row values of 4
// bytes reach from 8 to 263, and 256 values of 4 bytes from 264 to 1287. Changing one size or
// offset moves the parts behind it.
constexpr size_t kLutRowsOffset = 8;
constexpr uint32_t kLutLastRowIndex = 0x4E;
constexpr uint8_t kLutRowValues = 64;
constexpr size_t kLutUniversalOffset = 264;
constexpr uint32_t kLutUniversalFirst = 0x65;
constexpr size_t kLutTeravonOffset = 1288;
constexpr uint32_t kLutTeravonFirst = 0x191;
constexpr uint32_t kLutBlockValues = 256;

mvx::ResText WritingText(L"WriteParametersDlg", L"writing", L"Writing parameters");
mvx::ResText WriteFailedText(L"WriteParametersDlg", L"errormsg", L"Writing parameter failed!\n$1");
mvx::ResText UnwrittenText(L"WriteParametersDlg", L"unwritten", L"These parameters were not written:\n$1");

template <typename T>
T ValueOf(const InverterParameterObjectVector& vector, uint32_t id) {
    // An id that is not in the vector, or whose value does not convert, yields zero, so gaps in
    // the vector become zeros in the tables instead of errors.
    T out{};
    if (!vector.Contains(id) || !vector.GetValue(id, prop::kValue, mv::Value()).GetInto(out))
        return T{};
    return out;
}

template <size_t N>
void PutUInt(std::array<uint8_t, N>& bytes, size_t offset, uint32_t value, size_t size) {
    // Lowest byte first: 0x1234 with size 2 is stored as 34 12, and higher bytes are cut off.
    // Bytes past the end of the array are dropped. The size may be 4 at most, because shifting a
    // 32-bit value by 32 or more is undefined.
    for (size_t i = 0; i < size && offset + i < N; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

template <size_t N>
void PutFloat(std::array<uint8_t, N>& bytes, size_t offset, double value) {
    const auto single = static_cast<float>(value);
    uint32_t bits = 0;
    // Copying the bytes gives the float's bit pattern; a cast of the value would convert it to an
    // integer instead.
    std::memcpy(&bits, &single, sizeof bits);
    PutUInt(bytes, offset, bits, sizeof bits);
}

}  // namespace

KestroSetSendLUTCommand::Header MakeLookupTableHeader(const InverterParameterObjectVector& vector) {
    // Starts zeroed, so a table without a name keeps 16 zero bytes from offset 16 on. The two
    // counts get 2 bytes each, which limits them to 65535.
    KestroSetSendLUTCommand::Header header{};
    PutUInt(header, 0, ValueOf<uint32_t>(vector, SPF::Id::kLutTableNumber), 4);
    PutUInt(header, 4, ValueOf<uint32_t>(vector, SPF::Id::kLutUniversalCount), 2);
    PutUInt(header, 6, ValueOf<uint32_t>(vector, SPF::Id::kLutTeravonCount), 2);
    PutUInt(header, 8, ValueOf<uint32_t>(vector, SPF::Id::kLutTableVersion), 4);
    PutUInt(header, 12, ValueOf<uint32_t>(vector, SPF::Id::kLutFlags), 4);
    if (vector.Contains(SPF::Id::kLutTableName))
        SPF::CopyTextToBuffer(vector.GetValue(SPF::Id::kLutTableName, prop::kValue, mv::Value()).ToString(),
                              reinterpret_cast<char*>(header.data() + kLutNameOffset), kLutNameSize);
    return header;
}

KestroSetSendLUTCommand::Table MakeLookupTable(const InverterParameterObjectVector& vector) {
    KestroSetSendLUTCommand::Table table{};
    PutFloat(table, 0, ValueOf<double>(vector, SPF::Id::kLutCoefficient1));
    PutFloat(table, 4, ValueOf<double>(vector, SPF::Id::kLutCoefficient2));
    // The rows: every id but the row starts, one after another.
    uint8_t count = 0;
    // Rows are packed: count moves on only for an id that is present, so a missing id leaves no
    // hole and the values behind it move up. The second condition keeps the rows from running into
    // the block at 264.
    for (uint32_t index = 0; index <= kLutLastRowIndex && count < kLutRowValues; ++index) {
        const uint32_t id = SPF::ComposeNativeId(SPF::Group::kLutPart, index);
        if (index % SPF::Id::kLutRowStep == 0 || !vector.Contains(id))
            continue;
        PutFloat(table, kLutRowsOffset + 4 * count++, ValueOf<double>(vector, id));
    }
    // Packs the ids present in a range of 256 indexes as 4-byte integers. As the range holds no
    // more than 256 values, a block cannot reach past its 1024 bytes.
    const auto putBlock = [&](size_t offset, uint32_t first) {
        size_t n = 0;
        for (uint32_t index = first; index < first + kLutBlockValues; ++index) {
            const uint32_t id = SPF::ComposeNativeId(SPF::Group::kLutPart, index);
            if (vector.Contains(id))
                PutUInt(table, offset + 4 * n++, ValueOf<uint32_t>(vector, id), 4);
        }
    };
    putBlock(kLutUniversalOffset, kLutUniversalFirst);
    putBlock(kLutTeravonOffset, kLutTeravonFirst);
    return table;
}

KestroSetSendPulsMapCommand::PulsMap MakePulseMap(const InverterParameterObjectVector& vector) {
    KestroSetSendPulsMapCommand::PulsMap map{};
    // Unlike the lookup table blocks, each entry has a fixed place: index 1 goes to byte 0 and
    // index 2 to byte 4. A missing id leaves a zero there and does not shift the others.
    for (uint32_t i = 0; i < KestroSetSendPulsMapCommand::kMapSize / 4; ++i)
        PutUInt(map, 4 * i, ValueOf<uint32_t>(vector, SPF::ComposeNativeId(SPF::Group::kPulseMap, i + 1)), 4);
    return map;
}

// This form opens the port for itself, so parameter batches are not limited to kRecordsPerCommand.
WriteParametersDialog::WriteParametersDialog(wxWindow* parent, KestroParameterObjectVector* vector,
                                             const wxString& portText, uint32_t valueFlag, int32_t writeMode)
    : AccessParametersDialog(parent, portText), m_vector(vector), m_valueFlag(valueFlag), m_writeMode(writeMode) {
    BindReplies();
}

// This form borrows the document's thread, and the document is also handed the replies through
// ItemStep.
WriteParametersDialog::WriteParametersDialog(wxWindow* parent, KestroParameterObjectVector* vector,
                                             InverterDocument* document, InverterComThread* thread,
                                             uint32_t valueFlag, int32_t writeMode)
    : AccessParametersDialog(parent, thread),
      m_vector(vector),
      m_valueFlag(valueFlag),
      m_writeMode(writeMode),
      m_document(document) {
    BindReplies();
}

WriteParametersDialog::~WriteParametersDialog() {
    // Records still queued are not written once the dialog is gone.
    m_stopPosted->store(true, std::memory_order_release);
}

// Shared by both constructors, so that the two kinds of connection handle replies and Abort alike.
void WriteParametersDialog::BindReplies() {
    SetLeftOutText(UnwrittenText);
    Bind(kestroEVT_PARAMETER_SET, &WriteParametersDialog::OnParameterSet, this);
    // Bound after the base's handler, so called before it.
    Bind(wxEVT_BUTTON, &WriteParametersDialog::OnAbort, this, wxID_ABORT);
}

void WriteParametersDialog::OnAbort(wxCommandEvent& event) {
    // No record behind the one being written goes to the drive.
    m_stopPosted->store(true, std::memory_order_release);
    // Skipping lets the base's own Abort handler run after this one, which only sets the flag.
    event.Skip();
}

InverterParameterObjectVector* WriteParametersDialog::GetParameterVector() { return m_vector; }

wxString WriteParametersDialog::GetOperationText() { return WritingText.GetText(); }

// Called for each item, but it posts only when the item is not yet on its way. With 50 parameters
// on a borrowed thread, index 0 posts 32 records, indexes 1 to 31 return at once, and index 32
// posts the remaining 18.
bool WriteParametersDialog::StartTransfer() {
    if (!NextRecordItem())
        return false;
    // The rest of the records posted together is still being written.
    if (m_index < m_postedEnd)
        return true;
    const uint32_t id = m_ids[m_index];
    KestroComThread* thread = GetKestroThread();
    // This one id stands for the complete lookup table, header included, which is built from the
    // vector at this moment.
    if (id == SPF::Id::kLutTableNumber) {
        if (!PostKestroSendLUT(thread, MakeLookupTable(*m_vector), MakeLookupTableHeader(*m_vector), nullptr))
            FailItem(InverterDocument::ParamComThreadError, id);
        return true;
    }
    if (id == SPF::Id::kPulseMapTable) {
        if (!PostKestroSendPulsMap(thread, MakePulseMap(*m_vector), nullptr))
            FailItem(InverterDocument::ParamComThreadError, id);
        return true;
    }
    const uint32_t group = SPF::GroupOf(id);
    // Reached by table ids other than the two handled above, so a list for this dialog must name a
    // table by its leading id only.
    if (group != SPF::Group::kParameter && group != SPF::Group::kMmi) {
        // The other ids of the table groups are written with their table.
        FailItem(InverterDocument::ParamInvalidValue, id);
        return true;
    }
    if (group == SPF::Group::kParameter) {
        PostParameterRecords(thread);
        return true;
    }
    SPF::MmiRecord record;
    // The record is built just before it is posted, and a failure here ends the whole transfer, as
    // it does for parameters.
    if (!m_vector->MakeSPFMMIData(id, record)) {
        FailItem(InverterDocument::ParamInvalidValue, id);
        return true;
    }
    if (!PostKestroSetMMIData(thread, record, m_writeMode))
        FailItem(InverterDocument::ParamComThreadError, id);
    return true;
}

// Gathers the run of parameters that starts at the current item and posts it as one command. On
// failure it has already reported the error and ended the transfer, so the caller need not act on
// the result.
bool WriteParametersDialog::PostParameterRecords(KestroComThread* thread) {
    std::vector<KestroSetParametersCommand::Record> records;
    const size_t most = OwnsConnection() ? m_ids.size() : kRecordsPerCommand;
    for (size_t i = m_index; i < m_ids.size() && records.size() < most; ++i) {
        const uint32_t id = m_ids[i];
        // An MMI or table id ends the batch, which keeps the drive's writes in the order of the
        // list.
        if (SPF::GroupOf(id) != SPF::Group::kParameter)
            break;
        KestroSetParametersCommand::Record record;
        record.nativeId = id;
        // A record that cannot be built fails when its turn comes.
        if (!m_vector->MakeSPFParameter(id, record.record))
            break;
        records.push_back(record);
    }
    // Empty means that the current item itself could not be built. A later one that fails merely
    // shortens the batch and is tried again when the list gets to it.
    if (records.empty()) {
        FailItem(InverterDocument::ParamInvalidValue, m_ids[m_index]);
        return false;
    }
    // Taken before the call, because the vector is moved into the command and its size can no
    // longer be relied on afterwards.
    const size_t count = records.size();
    if (!PostKestroSetParameters(thread, std::move(records), m_valueFlag, m_writeMode, m_stopPosted)) {
        FailItem(InverterDocument::ParamComThreadError, m_ids[m_index]);
        return false;
    }
    // Set only once the post has succeeded; otherwise StartTransfer would wait for replies to
    // records that were never sent.
    m_postedEnd = m_index + count;
    return true;
}

// A record that cannot be built or sent is a failure of the write, never
// the end of a finished one.
void WriteParametersDialog::FailItem(int32_t parameterError, uint32_t id) {
    wxString reason;
    InverterDocument::GetParameterErrorText(reason, parameterError, m_vector->GetParameterCaption(id));
    wxString message = WriteFailedText.GetText();
    // The placeholder is replaced by hand, after the reason text has been built from the error
    // code and the parameter's caption.
    message.Replace(L"$1", reason);
    ReportError(this, message);
    EndTransfer(wxID_CANCEL);
}

// Judges one reply. When it is not a success, m_postedEnd is pulled back to the current item: with
// 32 records posted and a failure at index 5 it becomes 5, so the next StartTransfer posts a new
// batch from there, be it a retry of 5 or a go at 6.
void WriteParametersDialog::OnParameterSet(KestroParameterSetWxEvent& event) {
    const uint32_t id = event.GetNativeId();
    Outcome outcome = Outcome::Failure;
    int32_t code = event.GetResult();
    // An unexpected id is a failure whatever its result says, since the current record remains
    // unanswered.
    if (!IsExpectedReply(id))
        code = SPF::ErrOtherRecordIndex;
    else if (code == 0)
        outcome = Outcome::Success;
    else if (code == kLoginRequired)
        outcome = Outcome::Skip;
    const uint32_t current = m_index < m_ids.size() ? m_ids[m_index] : id;
    // Only a success lets the thread go on with the records behind it.
    if (outcome != Outcome::Success)
        m_postedEnd = std::min(m_postedEnd, m_index);
    ItemStep(outcome, code, current, WriteFailedText.GetText(), &event, m_document);
}

int32_t RunWriteParametersDialogOnDrive(wxWindow* parent, InverterDocument* document,
                                        InverterParameterObjectVector* vector, const mvx::IdList& ids,
                                        int32_t accessLevel, int32_t writeLevel, wxObject*, int32_t,
                                        const wxString& portText) {
    // A null vector or one of another type ends here with wxID_CANCEL, before any connection is
    // touched.
    auto* typed = dynamic_cast<KestroParameterObjectVector*>(vector);
    if (!typed)
        return wxID_CANCEL;
    // Any writeLevel above 0 selects merging; 0 and negative levels write the values only.
    const int32_t mode = writeLevel > 0 ? KestroWriteMode::kMerge : KestroWriteMode::kValuesOnly;
    const uint32_t valueFlag = static_cast<uint32_t>(accessLevel);
    // Declared before the dialog so that it outlives it on every return path; the dialog may be
    // using the thread the lock provides.
    DocumentConnectionLock lock;
    std::unique_ptr<WriteParametersDialog> dialog;
    // An active connection is borrowed and portText is then ignored. Otherwise the given port is
    // used, or one obtained through the lock, and an empty answer cancels.
    if (document && document->IsCommunicationActive()) {
        lock.AttachWithThread(document);
        if (!lock.GetThread())
            return wxID_CANCEL;
        dialog = std::make_unique<WriteParametersDialog>(parent, typed, document, lock.GetThread(), valueFlag, mode);
    } else {
        wxString port = portText;
        if (port.empty())
            port = lock.GetPortTextOrSelect(parent, apptext::TextConnectDlgTitle.GetText(),
                                            apptext::TextConnectDlgComPort.GetText(), 0, false);
        if (port.empty())
            return wxID_CANCEL;
        dialog = std::make_unique<WriteParametersDialog>(parent, typed, port, valueFlag, mode);
    }
    dialog->SetIds(ids);
    const int32_t result = dialog->ShowModal();
    // Destroying the dialog also sets the stop flag for records still queued, and this happens
    // while the lock is in place.
    dialog.reset();
    return result;
}
