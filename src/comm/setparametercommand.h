#pragma once
// The commands that change what the drive stores: one parameter record
// (table 9), one MMI record (table 90), the name of a parameter, of an MMI
// record or the drive's host name, and one record of a firmware image, or many.
// Each answers with its reply event, also on failure.
#include "comm/commandprocessor.h"
#include "comm/spfdatabuffer.h"
#include "comm/spfrecords.h"

#include <wx/string.h>

#include <atomic>
#include <memory>
#include <vector>

#include <cstdint>

namespace SPF {
class Connection;
}

// Write modes of the record writes.
namespace KestroWriteMode {
constexpr int32_t kValuesOnly = 0;  // any mode other than 1 and 2 for a parameter
constexpr int32_t kMerge = 1;
constexpr int32_t kAsGiven = 2;
constexpr int32_t kName = 3;  // the kind of a name write's reply
// The drive's own record with only the given user text (a name the drive
// keeps there): every field the writer did not mean to change stays.
constexpr int32_t kUserText = 4;
}  // namespace KestroWriteMode

class KestroSetParameterCommand : public KestroCommandProcessor {
public:
    KestroSetParameterCommand(const SPF::ParameterRecord& record, uint32_t valueFlag, int32_t mode)
        : m_record(record), m_mode(mode), m_valueFlag(valueFlag) {}
    int32_t DoExecute(KestroComThread* thread) override;

    // The write itself; out receives the record as it was (to be) written.
    static int32_t WriteRecord(SPF::Connection& connection, const SPF::ParameterRecord& record, uint8_t valueFlag,
                               int32_t mode, uint8_t* out);
    // The parameters whose texts travel with the value in a merge.
    static bool IsTextParameter(uint32_t nativeId);

private:
    SPF::ParameterRecord m_record;
    int32_t m_mode;
    uint32_t m_valueFlag;
};

// Parameter records written one after the other as KestroSetParameterCommand
// writes each, each answered with its own reply. The first write that does
// not succeed, or whose reply names another record than the one given,
// ends the command, and so does the stop flag, which is looked at before
// every record after the first: the drive then sees the same writes, in
// the same order, as from one command per record, while the GUI thread is
// spared a hand-over per record. The replies go in groups of up to eight,
// none held back more than about a millisecond, and those of the failure
// and of the command's end at once.
class KestroSetParametersCommand : public KestroCommandProcessor {
public:
    struct Record {
        uint32_t nativeId = 0;  // the id the reply is expected under
        SPF::ParameterRecord record;
    };
    KestroSetParametersCommand(std::vector<Record> records, uint32_t valueFlag, int32_t mode,
                               std::shared_ptr<const std::atomic<bool>> stop)
        : m_records(std::move(records)), m_mode(mode), m_valueFlag(valueFlag), m_stop(std::move(stop)) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    std::vector<Record> m_records;
    int32_t m_mode;
    uint32_t m_valueFlag;
    std::shared_ptr<const std::atomic<bool>> m_stop;
};

class KestroSetMMIDataCommand : public KestroCommandProcessor {
public:
    KestroSetMMIDataCommand(const SPF::MmiRecord& record, int32_t mode) : m_record(record), m_mode(mode) {}
    int32_t DoExecute(KestroComThread* thread) override;

    static int32_t WriteRecord(SPF::Connection& connection, const SPF::MmiRecord& record, int32_t mode, uint8_t* out);

private:
    SPF::MmiRecord m_record;
    int32_t m_mode;
};

// Group 2: a parameter's name; group 14: an MMI record's name (record 35
// keeps it in both texts); group 22: the host name.
class KestroSetNameCommand : public KestroCommandProcessor {
public:
    static constexpr size_t kMaxRecordName = 16;

    KestroSetNameCommand(uint32_t nativeId, const wxString& name) : m_nativeId(nativeId), m_name(name) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    uint32_t m_nativeId;
    wxString m_name;
};

class KestroWriteFlashRecordCommand : public KestroCommandProcessor {
public:
    KestroWriteFlashRecordCommand(uint32_t pageAddress, const SPF::DataBuffer& record, uint8_t verify)
        : m_pageAddress(pageAddress), m_verify(verify), m_record(record) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    uint32_t m_pageAddress;
    uint8_t m_verify;
    SPF::DataBuffer m_record;
};

// Flash records one after the other, each answered with its own reply
// (result and address); the first that fails ends the command, so that
// nothing is flashed behind a record the drive did not take. One command
// for many records spares the GUI thread a wake-up per record.
class KestroWriteFlashRecordsCommand : public KestroCommandProcessor {
public:
    struct Record {
        uint32_t pageAddress = 0;
        SPF::DataBuffer data;
    };
    KestroWriteFlashRecordsCommand(std::vector<Record> records, uint8_t verify)
        : m_records(std::move(records)), m_verify(verify) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    std::vector<Record> m_records;
    uint8_t m_verify;
};

bool PostKestroSetParameter(KestroComThread* thread, const SPF::ParameterRecord& record, uint32_t valueFlag,
                            int32_t mode);
bool PostKestroSetParameters(KestroComThread* thread, std::vector<KestroSetParametersCommand::Record> records,
                             uint32_t valueFlag, int32_t mode, std::shared_ptr<const std::atomic<bool>> stop);
bool PostKestroSetMMIData(KestroComThread* thread, const SPF::MmiRecord& record, int32_t mode);
bool PostKestroSetName(KestroComThread* thread, uint32_t nativeId, const wxString& name);
bool PostKestroWriteFlashRecord(KestroComThread* thread, uint32_t pageAddress, const SPF::DataBuffer& record,
                                uint8_t verify);
bool PostKestroWriteFlashRecords(KestroComThread* thread, std::vector<KestroWriteFlashRecordsCommand::Record> records,
                                 uint8_t verify);
