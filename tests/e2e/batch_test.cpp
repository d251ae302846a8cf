// The program run unattended from the command line, as a production line
// runs it: -b -q with jobs for the drive peer behind a pseudo-terminal
// (COM41), judged by the exit code, the progress lines on the standard
// output, the "Error: " lines on the error output and what the drive saw.

#include "e2e/programfixture.h"

#include "documents/kestrofileformats.h"
#include "files/encodedfile.h"
#include "files/encodedxmlfile.h"
#include "files/libtexts.h"
#include "tools/drivetables.h"
#include "tools/peerbootloader.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace {

using drivepeer::Bytes;

// A run of the sanitizer build on a loaded machine: the connect, a full
// read of the drive and its write take some tens of seconds at most.
constexpr int kRunMs = 120000;
constexpr uint8_t kTableRead = 2;
constexpr uint8_t kTableWrite = 3;
constexpr uint8_t kParameterTable = 9;
constexpr uint8_t kErrorAcknowledgeTable = 133;
// Where a parameter record holds its value.
constexpr size_t kValueBegin = 52;
constexpr size_t kValueEnd = 60;
constexpr size_t kRecordSize = 60;
constexpr const char* kPort = "COM41";
constexpr const char* kNoDrivePort = "COM42";
// The process status 255 of an early end, as the toolkit reports it.
constexpr int kEarlyEnd = -1;
// The connect error of the port that has no drive behind it.
const wxString kNoDriveError = "E102 Cannot open serial port '" + wxString(kNoDrivePort) + "'!";

struct RunResult {
    int code = -1;
    wxString output;
    wxString errors;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// A Motorola S-record image of a few records at 0x10000.
void WriteFirmware(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << "S00F000068656C6C6F202020202000003C\r\n";
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t address = 0x10000 + i * 0x100;
        std::vector<uint8_t> bytes{21, static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
                                   static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
        for (uint8_t k = 0; k < 16; ++k)
            bytes.push_back(static_cast<uint8_t>(i * 16 + k));
        unsigned sum = 0;
        for (uint8_t b : bytes)
            sum += b;
        bytes.push_back(static_cast<uint8_t>(~sum));
        file << "S3" << Hex(bytes) << "\r\n";
    }
    file << "S70500000000FA\r\n";
}

size_t Occurrences(const wxString& text, const wxString& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++n;
    return n;
}

void WriteText(const wxString& path, const wxString& text) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened()) << path;
    ASSERT_TRUE(file.Write(text));
}

// The container's own texts for a file it cannot take.
wxString IdentifyError(const wxString& path) {
    wxArrayString tags;
    tags.Add(filekind::kDeviceTag);
    int index = -1;
    const mvxEncodedFile::Result result = mvxEncodedFile::Identify(path, tags, index);
    EXPECT_FALSE(result.IsOk());
    return mvxEncodedFile::GetErrorText(path, result);
}

wxString LoadError(const wxString& path) {
    mvxEncodedXMLFile file(MakeKestroFileFormat());
    const mvxEncodedFile::Result result = file.Load(path);
    EXPECT_FALSE(result.IsOk());
    return mvxEncodedXMLFile::GetErrorText(path, result);
}

class BatchRun : public e2etest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        peer = drivepeer::Peer::StartPty();
        ASSERT_TRUE(peer);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        // Each case runs in a process of its own: the started program
        // inherits the mapping of its COM41 to the peer.
        setenv("KESTRO_COM41", peer->SlavePath().c_str(), 1);
        // And a port with no drive behind it.
        setenv("KESTRO_COM42", (home + "/no-such-port").c_str(), 1);
        records = Records();
        ASSERT_GE(records.size(), 20u);
    }

    wxString File(const char* name) const { return wxString::FromUTF8(home + "/" + name); }

    RunResult RunProgram(const std::vector<wxString>& args) {
        programtest::Program& program = Start(args);
        RunResult run;
        EXPECT_TRUE(program.WaitForEnd(kRunMs)) << "the run did not end within " << kRunMs << " ms; output:\n"
                                                << program.Output() << "\nerrors:\n"
                                                << program.Errors();
        run.code = program.ExitCode();
        run.output = program.Output();
        run.errors = program.Errors();
        return run;
    }

    // The batch switches, the interface and the jobs.
    RunResult RunBatch(std::vector<wxString> jobs) {
        std::vector<wxString> args{"-b", "-q", "-i", kPort};
        args.insert(args.end(), jobs.begin(), jobs.end());
        return RunProgram(args);
    }

    std::map<uint16_t, Bytes> Records() {
        std::map<uint16_t, Bytes> held;
        peer->WithState([&](drivepeer::DriveState& s) {
            for (const auto& [index, bytes] : s.parameterRecords)
                held[index] = Bytes(bytes.begin(), bytes.begin() + kRecordSize);
        });
        return held;
    }

    // The drive's values overwritten, so that a download that brings them
    // back is seen.
    void SpoilValues() {
        peer->WithState([](drivepeer::DriveState& s) {
            for (auto& [index, bytes] : s.parameterRecords)
                std::fill(bytes.begin() + kValueBegin, bytes.begin() + kValueEnd, 0xEE);
        });
    }

    size_t Count(uint8_t command, uint8_t table) const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            n += r.command == command && !r.data.empty() && r.data[0] == table;
        return n;
    }

    // The drive's own data saved by the program: a device parameter file
    // and a parameter update file, and a motor file of the same content.
    void SaveDriveFiles() {
        const RunResult kst = RunBatch({"-x", File("drive.kst")});
        ASSERT_EQ(kst.code, 0) << kst.errors;
        const RunResult update = RunBatch({"-x", ":d:" + File("drive.kstdownload")});
        ASSERT_EQ(update.code, 0) << update.errors;
        wxString text;
        ASSERT_TRUE(mvxEncodedFile::Read(File("drive.kst"), MakeKestroFileFormat(), text).IsOk());
        ASSERT_TRUE(mvxEncodedFile::Write(File("drive.kstmot"), MakeKestroMotorParameterFileFormat(), text).IsOk());
        peer->ClearRequests();
    }

    std::map<uint16_t, Bytes> records;
};

// Runs that end before a drive is reached, fail on their file or find no
// drive: each its error line and exit code 1.
TEST_F(BatchRun, RefusedJobsReportTheirErrorAndEndWithOne) {
    WriteText(File("bad.rec"), "S1 this is no record\r\n");
    // The scope kind's tag: no file a drive takes.
    WriteText(File("scope.kst"), "mvXDPV1*TS*no archive either");
    WriteText(File("broken.kst"), "mvXDPV1*TN*this is no archive");
    const wxString missing = File("missing.kst");
    struct Case {
        const char* name;
        std::vector<wxString> args;
        wxString error;
    };
    const Case cases[] = {
        {"no interface", {"-b", "-q", "-d", File("bad.rec")}, "E130 Interface argument /i=? is missing!"},
        {"nothing to do", {"-b", "-q", "-i", kPort}, "E131 Batch mode without anything to do!"},
        {"unknown file type",
         {"-b", "-q", "-i", kPort, "-d", File("notes.txt")},
         "E132 Invalid file type. File '" + File("notes.txt") + "' not downloaded!"},
        {"bad S-record as update",
         {"-b", "-q", "-i", kPort, "-u", File("bad.rec")},
         "E121 File " + File("bad.rec") + " is not a valid SREC file!"},
        {"bad S-record as download",
         {"-b", "-q", "-i", kPort, "-d", File("bad.rec")},
         "E121 File " + File("bad.rec") + " is not a valid SREC file!"},
        {"wrong tag",
         {"-b", "-q", "-i", kPort, "-d", File("scope.kst")},
         mvx::libtext::ErrorFileType.GetText(File("scope.kst"))},
        {"missing file", {"-b", "-q", "-i", kPort, "-d", missing}, IdentifyError(missing)},
        {"damaged file", {"-b", "-q", "-i", kPort, "-d", File("broken.kst")}, LoadError(File("broken.kst"))},
        // No job goes on without a drive: the connect error, and nothing
        // sent. The read's own error box would wait for a person.
        {"reset without a drive", {"-b", "-q", "-i", kNoDrivePort, "-r"}, kNoDriveError},
        {"export without a drive", {"-b", "-q", "-i", kNoDrivePort, "-x", File("nodrive.kst")}, kNoDriveError},
        {"end-of-line record without a drive", {"-b", "-q", "-i", kNoDrivePort, "-e", File("nodrive.txt")},
         kNoDriveError},
        // Put behind the serial scheme, the text would open a serial port.
        {"TCP connection as interface",
         {"-b", "-q", "-i", "tcp.spf:COM1?127.0.0.1", "-x", File("tcp.kst")},
         "E102 Cannot open serial port 'tcp.spf:COM1?127.0.0.1'!"},
        {"device path the ports do not number",
         {"-b", "-q", "-i", "/dev/no-such-port", "-r"},
         "E102 Cannot open serial port '/dev/no-such-port'!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer->ClearRequests();
        const RunResult run = RunProgram(c.args);
        EXPECT_EQ(run.code, 1) << run.output << run.errors;
        EXPECT_TRUE(run.errors.Contains("Error: ")) << run.errors;
        EXPECT_TRUE(run.errors.Contains(c.error)) << run.errors;
        EXPECT_TRUE(run.output.Contains("Switch to batch mode")) << run.output;
        EXPECT_FALSE(run.output.Contains("Connected to Device")) << run.output;
        // Nothing of it needed the drive.
        EXPECT_TRUE(peer->Requests().empty()) << peer->Requests().size() << " requests";
    }
}

// A drive that never answers: every job ends with the connect error once
// the connect has given up, and nothing says it was connected or goes on
// to ask the drive for its parameters.
TEST_F(BatchRun, JobsOnASilentDriveEndWithTheConnectError) {
    peer->Override(drivepeer::Silence());
    const wxString error = "E103 No answer received at serial port '" + wxString(kPort) + "'!";
    WriteFirmware(File("silent.s19").utf8_string());
    const struct {
        const char* name;
        std::vector<wxString> jobs;
    } cases[] = {
        {"update file", {"-x", ":d:" + File("silent.kstdownload")}},
        {"device parameter file", {"-x", File("silent.kst")}},
        {"end-of-line record", {"-e", File("silent.txt")}},
        {"error reset", {"-r"}},
        {"firmware update checked against the drive's version", {"-u", "1.19;" + File("silent.s19")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer->ClearRequests();
        const RunResult run = RunBatch(c.jobs);
        EXPECT_EQ(run.code, 1) << run.output << run.errors;
        EXPECT_TRUE(run.errors.Contains(error)) << run.errors;
        EXPECT_EQ(Occurrences(run.errors, "Error: "), 1u) << run.errors;
        EXPECT_FALSE(run.output.Contains("Connected to Device")) << run.output;
        // The drive heard the connect, and nothing after it.
        EXPECT_FALSE(peer->Requests().empty());
        EXPECT_EQ(Count(kTableRead, kParameterTable), 0u);
        EXPECT_EQ(Count(kTableWrite, kErrorAcknowledgeTable), 0u);
        EXPECT_FALSE(wxFileExists(File("silent.kst")));
    }
}

// The interface of the jobs is a serial port, named as a COM port or by
// its device; the connect line names it.
TEST_F(BatchRun, TheInterfaceIsASerialPortByNameOrDevice) {
    for (const wxString& interfacePort : {wxString(kPort), wxString::FromUTF8(peer->SlavePath())}) {
        SCOPED_TRACE(interfacePort.utf8_string());
        peer->ClearRequests();
        const RunResult run = RunProgram({"-b", "-q", "-i", interfacePort, "-e", File("eol.txt")});
        EXPECT_EQ(run.code, 0) << run.output << run.errors;
        EXPECT_TRUE(run.output.Contains(wxString(kPort) + ": Connected to Device " +
                                        wxString::FromUTF8(drivepeer::SmallestDrive().serial)))
            << run.output;
        EXPECT_FALSE(run.output.Contains("\n: Connected")) << run.output;
        EXPECT_GT(Count(kTableRead, kParameterTable), 0u);
    }
}

// What ends the start at once: the language stored, the usage printed or
// a mistyped option, each with the toolkit's failure code.
TEST_F(BatchRun, LanguageHelpAndParseErrorsEndWith255) {
    const RunResult language = RunProgram({"-l", "de_DE", File("drive.kst")});
    EXPECT_EQ(language.code, kEarlyEnd);
    EXPECT_TRUE(language.output.Contains("Inverter: de_DE")) << language.output;
    wxString settings;
    wxFFile config(wxString::FromUTF8(HomeOf(0) + "/.config/Inverter.conf"), "r");
    ASSERT_TRUE(config.IsOpened());
    ASSERT_TRUE(config.ReadAll(&settings));
    EXPECT_TRUE(settings.Contains("LanguageId=de_DE")) << settings;

    const struct {
        const char* name;
        std::vector<wxString> args;
        const char* output;
    } cases[] = {
        {"help", {"-?", "-b"}, "Usage: kestro"},
        {"unknown switch", {"-b", "-z"}, "Unknown option 'z'"},
        {"option without its value", {"-b", "-i"}, "Option 'i' requires a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunProgram(c.args);
        EXPECT_EQ(run.code, kEarlyEnd);
        EXPECT_TRUE((run.output + run.errors).Contains(c.output)) << run.output << run.errors;
        EXPECT_FALSE(run.output.Contains("Switch to batch mode"));
    }
    EXPECT_TRUE(peer->Requests().empty());
}

// A language without a text table is refused and named at once; the
// language stored before stays, so the next start is not thrown back.
TEST_F(BatchRun, ALanguageThatDoesNotExistIsRefusedAndNotStored) {
    PresetSettings(0, "LanguageId=de_DE\n");
    PresetSettings(1, "LanguageId=de_DE\n");
    const struct {
        const char* name;
        wxString language;
    } cases[] = {
        {"unknown code", "xx_YY"},
        {"a long text", wxString('q', 100000)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const RunResult run = RunProgram({"-l", cases[i].language});
        EXPECT_EQ(run.code, kEarlyEnd);
        // In the language stored before, naming the one refused.
        EXPECT_TRUE(run.errors.Contains("E10100 ") && run.errors.Contains("'" + cases[i].language.Left(20)))
            << run.errors.Left(300);
        EXPECT_FALSE(run.output.Contains("Inverter: ")) << run.output.Left(300);
        wxString settings;
        wxFFile config(wxString::FromUTF8(HomeOf(i) + "/.config/Inverter.conf"), "r");
        ASSERT_TRUE(config.IsOpened());
        ASSERT_TRUE(config.ReadAll(&settings));
        EXPECT_TRUE(settings.Contains("LanguageId=de_DE")) << settings.Left(300);
    }
}

TEST_F(BatchRun, EveryDownloadKindReachesTheDrive) {
    SaveDriveFiles();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* name : {"drive.kst", "drive.kstmot", "drive.kstdownload"}) {
        SCOPED_TRACE(name);
        SpoilValues();
        peer->ClearRequests();
        const RunResult run = RunBatch({"-d", File(name)});
        EXPECT_EQ(run.code, 0) << run.output << run.errors;
        EXPECT_TRUE(run.output.Contains("File download: '" + File(name) + "'")) << run.output;
        EXPECT_FALSE(run.errors.Contains("Error: ")) << run.errors;
        EXPECT_GT(Count(kTableWrite, kParameterTable), 0u);
        // Every record written has its value back.
        size_t back = 0;
        for (const auto& [index, bytes] : Records()) {
            const Bytes value(bytes.begin() + kValueBegin, bytes.begin() + kValueEnd);
            if (value == Bytes(kValueEnd - kValueBegin, 0xEE))
                continue;
            EXPECT_EQ(bytes, records[index]) << "record " << index;
            ++back;
        }
        EXPECT_GT(back, 0u);
    }
}

TEST_F(BatchRun, DownloadsGoFirmwareFirstThenByKindInAnyLetterCase) {
    SaveDriveFiles();
    ASSERT_FALSE(HasFatalFailure());
    std::shared_ptr<drivepeer::BootLoader> loader = drivepeer::InstallBootLoader(*peer);
    WriteFirmware(home + "/fw.rec");
    ASSERT_TRUE(wxCopyFile(File("drive.kst"), File("upper.KST")));
    const RunResult run = RunBatch(
        {"-d", File("drive.kstmot"), File("upper.KST"), File("drive.kstdownload"), File("fw.rec"), File("other.dat")});
    // The file of no known kind fails the run, after the others.
    EXPECT_EQ(run.code, 1) << run.output << run.errors;
    EXPECT_TRUE(run.errors.Contains("E132 Invalid file type. File '" + File("other.dat") + "' not downloaded!"))
        << run.errors;
    const wxString lines[] = {
        "Firmware update: '" + File("fw.rec") + "'",
        "File download: '" + File("drive.kstdownload") + "'",
        "File download: '" + File("upper.KST") + "'",
        "File download: '" + File("drive.kstmot") + "'",
    };
    size_t at = 0;
    for (const wxString& line : lines) {
        const size_t found = run.output.find(line, at);
        EXPECT_NE(found, wxString::npos) << line << " not after " << at << " in\n" << run.output;
        if (found != wxString::npos)
            at = found + line.length();
    }
    EXPECT_EQ(loader->Starts(), 1);
    EXPECT_GT(Count(kTableWrite, kParameterTable), 0u);
}

// The firmware update's version check answers for itself in an unattended
// run, and the parameters beside the firmware are written only when the
// run names them, once.
TEST_F(BatchRun, FirmwareUpdateChecksTheVersionAndWritesOnlyNamedParameters) {
    SaveDriveFiles();
    ASSERT_FALSE(HasFatalFailure());
    std::shared_ptr<drivepeer::BootLoader> loader = drivepeer::InstallBootLoader(*peer);
    WriteFirmware(home + "/fw.rec");
    const wxString firmware = File("fw.rec");
    const wxString parameters = File("fw.kstdownload");
    ASSERT_TRUE(wxCopyFile(File("drive.kstdownload"), parameters));
    const struct {
        const char* name;
        std::vector<wxString> jobs;
        std::vector<wxString> lines;
        int starts;
        bool written;
    } cases[] = {
        {"same version",
         {"-u", "03.04;" + firmware},
         {"Firmware in device: '03.04'", "Firmware update not necessary."},
         0,
         false},
        {"drive newer",
         {"-u", "01.00;" + firmware},
         {"Firmware in device ('03.04') is newer than firmware file ('01.00')!"},
         0,
         false},
        {"parameters beside, not named", {"-u", firmware}, {"Firmware update: '" + firmware + "'"}, 1, false},
        {"parameters named", {"-u", firmware, "-d", parameters}, {"File download: '" + parameters + "'"}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer->ClearRequests();
        const int starts = loader->Starts();
        const RunResult run = RunBatch(c.jobs);
        EXPECT_EQ(run.code, 0) << run.output << run.errors;
        for (const wxString& line : c.lines)
            EXPECT_TRUE(run.output.Contains(line)) << line << " not in\n" << run.output;
        EXPECT_EQ(loader->Starts() - starts, c.starts);
        EXPECT_EQ(Count(kTableWrite, kParameterTable) > 0, c.written);
        EXPECT_LE(Occurrences(run.output, "File download: "), 1u) << run.output;
    }
}

// Files named beside the jobs open in main windows of their own; the run
// still ends after its jobs, with the exit code they left.
TEST_F(BatchRun, EndsWithOtherWindowsOpenAndKeepsItsExitCode) {
    SaveDriveFiles();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(wxCopyFile(File("drive.kst"), File("second.kst")));
    WriteText(File("bad.rec"), "S1 this is no record\r\n");
    const struct {
        const char* name;
        std::vector<wxString> jobs;
        int code;
    } cases[] = {
        {"done", {"-r"}, 0},
        {"failed", {"-u", File("bad.rec")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wxString> args = c.jobs;
        args.push_back(File("drive.kst"));
        args.push_back(File("second.kst"));
        const RunResult run = RunBatch(args);
        EXPECT_EQ(run.code, c.code) << run.output << run.errors;
    }
}

// Without -b and -i a job asks the person for the port instead of
// connecting to no address; cancelled, the job fails and the window is
// there for normal use.
TEST_F(BatchRun, InteractiveJobWithoutInterfaceAsksForThePort) {
    programtest::Program& program = Start({"-r"});
    e2etest::Window dialog = 0;
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return (dialog = x.FindByTitleStart("Connect to Device", program.Pid())) != 0 || program.HasEnded(); },
        e2etest::kStartMs))
        << "no port selection";
    ASSERT_NE(dialog, 0u) << "the program ended without asking: " << program.Output() << program.Errors();
    Screenshot("port-selection");
    ASSERT_TRUE(HasKeyboard(dialog));
    ASSERT_TRUE(programtest::Keys({"Escape"}));
    EXPECT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(dialog); }, e2etest::kStepMs)) << "the dialog stayed";
    EXPECT_NE(WaitForMainWindow(program), 0u);
    EXPECT_FALSE(program.HasEnded());
    EXPECT_TRUE(program.Output().Contains("Reset error")) << program.Output();
    EXPECT_TRUE(peer->Requests().empty());
}

// Without -b a failing job is reported and the next one still runs; the
// window then stays for normal use.
TEST_F(BatchRun, InteractiveRunGoesOnAfterAFailure) {
    programtest::Program& program = Start({"-q", "-i", kPort, "-d", File("notes.txt"), "-r"});
    ASSERT_TRUE(peer->WaitForRequests(1, kRunMs));
    ASSERT_TRUE(
        guitest::WaitFor([&] { return Count(kTableWrite, kErrorAcknowledgeTable) == 1 || program.HasEnded(); }, kRunMs))
        << program.Output() << program.Errors();
    EXPECT_NE(WaitForMainWindow(program), 0u);
    EXPECT_TRUE(program.Errors().Contains("E132 Invalid file type. File '" + File("notes.txt") + "' not downloaded!"))
        << program.Errors();
    EXPECT_TRUE(program.Output().Contains("Reset error")) << program.Output();
    EXPECT_FALSE(program.Output().Contains("Switch to batch mode")) << program.Output();
    EXPECT_FALSE(program.HasEnded());
}

// A connection over TCP: the connect line names the drive's IP address,
// not the COM name that the protocol keeps for it.
TEST_F(BatchRun, TheConnectLineOfATcpConnectionNamesItsAddress) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer needs port 80";
    programtest::Program& program = Start({"tcp.spf:COM1?" + wxString::FromUTF8(peerAddress)});
    const wxString line = wxString::FromUTF8(peerAddress) + ": Connected to Device " +
                          wxString::FromUTF8(drivepeer::SmallestDrive().serial);
    EXPECT_TRUE(guitest::WaitFor([&] { return program.Output().Contains(line) || program.HasEnded(); },
                                 e2etest::kReadMs))
        << program.Output() << program.Errors();
    EXPECT_TRUE(program.Output().Contains(line)) << program.Output();
}

// Without -b and -q a read whose record keeps failing asks the person
// (Abort, Retry, Ignore); the box's text is on the error output too, once.
TEST_F(BatchRun, TheBoxOfAFailedReadAlsoWritesItsText) {
    peer->Wrap(kTableRead, {kParameterTable}, [](drivepeer::Handler) { return drivepeer::ErrorAnswer(0x03); });
    programtest::Program& program = Start({"-i", kPort, "-x", File("failed.kst")});
    e2etest::Window box = 0;
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return (box = x.FindByTitleStart("Error - ", program.Pid())) != 0 || program.HasEnded(); }, kRunMs))
        << "no box: " << program.Output() << program.Errors();
    ASSERT_NE(box, 0u) << "the program ended without asking: " << program.Output() << program.Errors();
    Screenshot("failed-read");
    EXPECT_TRUE(guitest::WaitFor([&] { return program.Errors().Contains("Reading parameter failed!"); },
                                 e2etest::kStepMs))
        << program.Errors();
    // Abort: the box goes at once, so there is no window left to answer.
    ASSERT_TRUE(HasKeyboard(box));
    ASSERT_TRUE(programtest::Keys({"alt+a"}));
    EXPECT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box); }, e2etest::kStepMs)) << "the box stayed";
    EXPECT_NE(WaitForMainWindow(program), 0u);
    EXPECT_FALSE(program.HasEnded());
    EXPECT_EQ(Occurrences(program.Errors(), "Reading parameter failed!"), 1u) << program.Errors();
    EXPECT_FALSE(wxFileExists(File("failed.kst")));
}

// A run after another one: the main window comes up where and as large as
// the last run left it, and the toolkit has nothing to complain about
// while it does.
TEST_F(BatchRun, ARunKeepsTheWindowOfTheLastRunAndTheToolkitQuiet) {
    const wxString settings = wxString::FromUTF8(HomeOf(programs.size()) + "/.config/Inverter.conf");
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(settings).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString geometry = "XPosition=300\nYPosition=200\nWidth=850\nHeight=620\n";
    WriteText(settings, "[LastRun/WndMainFrame]\n" + geometry + "State=normal\n");
    const RunResult run = RunBatch({"-r"});
    EXPECT_EQ(run.code, 0) << run.output << run.errors;
    EXPECT_FALSE(run.errors.Contains("Gtk-CRITICAL")) << run.errors;
    wxString stored;
    wxFFile file(settings, "r");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_TRUE(file.ReadAll(&stored));
    EXPECT_TRUE(stored.Contains("[LastRun/WndMainFrame]\n" + geometry)) << stored;
}

// -r acknowledges the drive's error, -x saves its data in the form its
// prefix names, -e writes its end-of-line record.
TEST_F(BatchRun, ResetExportAndEndOfLineJobsDoTheirWork) {
    const RunResult reset = RunBatch({"-r"});
    EXPECT_EQ(reset.code, 0) << reset.output << reset.errors;
    EXPECT_TRUE(reset.output.Contains("Reset error")) << reset.output;
    EXPECT_EQ(Count(kTableWrite, kErrorAcknowledgeTable), 1u);

    struct Export {
        const char* prefix;
        const char* name;
        const char* begins;  // the container's magic and tag; empty: XML
    };
    const Export exports[] = {
        {"", "plain.kst", "mvXDPV1*TN*"},
        {":d:", "update.kstdownload", "mvXDPV1*U2*"},
        {"::", "all.xml", ""},
        {":#:", "values.xml", ""},
    };
    std::map<std::string, std::set<uint32_t>> groups;
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        const wxString text = wxString::FromUTF8(e.prefix) + File(e.name);
        const RunResult run = RunBatch({"-x", text});
        EXPECT_EQ(run.code, 0) << run.output << run.errors;
        EXPECT_TRUE(run.output.Contains("Save file: '" + text + "'")) << run.output;
        const std::string bytes = testenv::ReadFileBytes(home + "/" + e.name);
        ASSERT_FALSE(bytes.empty());
        if (*e.begins) {
            EXPECT_EQ(bytes.rfind(e.begins, 0), 0u);
            continue;
        }
        // The ids are ASCII in UTF-8 and UTF-16 alike.
        std::string ascii;
        for (char b : bytes)
            if (b != 0)
                ascii += b;
        for (size_t at = ascii.find("id=\"#"); at != std::string::npos; at = ascii.find("id=\"#", at + 1))
            groups[e.name].insert(std::stoul(ascii.substr(at + 5, 8), nullptr, 16) >> 16);
    }
    EXPECT_EQ(groups["values.xml"], (std::set<uint32_t>{2, 14}));
    EXPECT_GT(groups["all.xml"].size(), 2u);

    const RunResult eol = RunBatch({"-e", File("eol.txt")});
    EXPECT_EQ(eol.code, 0) << eol.output << eol.errors;
    EXPECT_TRUE(eol.output.Contains("Save EOL file: '" + File("eol.txt") + "'")) << eol.output;
    const std::string record = testenv::ReadFileBytes(home + "/eol.txt");
    EXPECT_NE(record.find("SERIAL\t" + drivepeer::SmallestDrive().serial), std::string::npos) << record;
    EXPECT_NE(record.find("SOFTWARE\t03.04"), std::string::npos) << record;
}

}  // namespace
