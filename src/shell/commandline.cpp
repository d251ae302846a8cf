/*
 * Turns the program's arguments into an Arguments block and works out which connection an entry
 * stands for. ParseArguments runs the whole path: Declare fills the parser from kTable, malformed
 * long options are refused before the parser sees them, and Store copies out what was found and
 * passes the batch and quiet flags to the documents. The remaining functions sort entries into COM
 * names, device paths and everything else, with the port map turning device paths into COM names.
 */
#include "shell/commandline.h"

#include "comm/deviceport.h"
#include "documents/shellservices.h"
#include "files/libtexts.h"
#include "platform/comportmap.h"
#include "shell/shelltexts.h"

#include <wx/cmdline.h>
#include <wx/strconv.h>
#include <wx/msgout.h>

#include <vector>

namespace cmdline {

std::vector<std::wstring> ArgumentsFromBytes(int argc, char** argv) {
    // The one GTK installs when it starts, made here already, since the
    // arguments are converted before it starts.
    static wxConvBrokenFileNames names(wxS("UTF-8"));
    // The toolkit keeps only this pointer, which is why the converter is static and outlives the
    // call.
    wxConvFileName = &names;
    std::vector<std::wstring> args;
    for (int i = 0; i < argc && argv[i]; ++i) {
        const wxWCharBuffer wide = names.cMB2WC(argv[i]);
        // An argument that cannot be converted becomes an empty text rather than vanishing, so the
        // positions of the others do not shift.
        args.emplace_back(wide ? wide.data() : L"");
    }
    return args;
}

namespace {


// In the order the usage text lists them.
struct Entry {
    const char* shortName;
    const char* longName;
    // Binding a reference does not read the text. GetText is called only in Declare, so the
    // wording is fetched at that point.
    const mvx::ResText& text;
    bool takesValue;
};

const Entry kTable[] = {
    {"b", "batch", shelltext::SwitchBatch, false},
    {"d", "download", shelltext::OptionDownload, false},
    {"i", "interface", shelltext::OptionInterface, true},
    {"l", "language", shelltext::OptionLanguage, true},
    {"m", "mmi_language", shelltext::OptionMMILanguage, true},
    {"q", "quiet", shelltext::SwitchQuiet, false},
    {"r", "reset", shelltext::SwitchReset, false},
    {"x", "export", shelltext::OptionExport, true},
    {"u", "update", shelltext::OptionUpdate, true},
    {"e", "eol", shelltext::OptionEOL, true},
    {"?", "help", shelltext::SwitchHelp, false},
};

wxString Value(const wxCmdLineParser& parser, const char* name) {
    // Stays empty when the option was not given, so callers cannot tell an absent option from an
    // empty value.
    wxString value;
    parser.Found(name, &value);
    return value;
}

// What the toolkit's parser takes as the start of a long option's name.
bool BeginsOptionName(wxUniChar c) {
    // A further dash is accepted here, so "---x" is left to the parser, whereas "--+" and "--=x"
    // are caught.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '?';
}

}  // namespace

wxString FindMalformedLongOption(const wxArrayString& args) {
    for (const wxString& a : args) {
        if (a == "--")
            break;
        // The length test also guarantees that the returned rest is not empty, so an empty result
        // can only mean that nothing was found: "--=x" gives "=x".
        if (a.length() > 2 && a.StartsWith("--") && !BeginsOptionName(a[2]))
            return a.Mid(2);
    }
    return wxString();
}

// `declared` must have been through Declare already, or the usage would lack the options. Call it
// before Parse.
bool RefuseMalformedLongOption(const wxArrayString& args, wxCmdLineParser& declared) {
    const wxString option = FindMalformedLongOption(args);
    if (option.empty())
        return false;
    // The parser's own wording for an unknown long option.
    if (wxMessageOutput* out = wxMessageOutput::Get())
        out->Printf("Unknown long option '%s'\n", option);
    declared.Usage();
    return true;
}

void Declare(wxCmdLineParser& parser) {
    for (const Entry& e : kTable) {
        if (e.takesValue)
            parser.AddOption(e.shortName, e.longName, e.text.GetText(), wxCMD_LINE_VAL_STRING, 0);
        else
            parser.AddSwitch(e.shortName, e.longName, e.text.GetText(), 0);
    }
    parser.AddParam(mvx::libtext::HelpFileOpen.GetText(), wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

// Parameters are added first, so they are in their list even when the usage request ends the call;
// the flags and option values are then left as they were.
bool Store(const wxCmdLineParser& parser, Arguments& arguments) {
    // -d turns every parameter into a download file, wherever it stands.
    wxArrayString& target = parser.Found("d") ? arguments.batchSettings.downloadFiles : arguments.openList;
    for (size_t i = 0; i < parser.GetParamCount(); ++i)
        target.Add(parser.GetParam(i));
    if (parser.Found("?")) {
        parser.Usage();
        return false;
    }
    arguments.batch = parser.Found("b");
    arguments.batchSettings.resetError = parser.Found("r");
    arguments.quiet = parser.Found("q");
    // The documents and dialogs decide their own boxes (a hanging link, a
    // failed record) by these flags.
    KESTROpc::SetBatchMode(arguments.batch);
    KESTROpc::SetQuietMode(arguments.quiet);
    arguments.language = Value(parser, "l");
    arguments.interfacePort = Value(parser, "i");
    arguments.batchSettings.mmiLanguage = Value(parser, "m");
    arguments.batchSettings.exportFile = Value(parser, "x");
    arguments.batchSettings.updateFile = Value(parser, "u");
    arguments.batchSettings.eolFile = Value(parser, "e");
    return true;
}

bool ParseArguments(const wxArrayString& args, Arguments& arguments) {
    // The parser expects the program name in the first place, and `args` comes without it.
    std::vector<std::wstring> storage{L"kestro"};
    for (const wxString& a : args)
        storage.push_back(a.ToStdWstring());
    // The pointers are taken only once `storage` is complete, since a later push_back could move
    // the strings and leave them dangling.
    std::vector<wxChar*> argv;
    for (std::wstring& s : storage)
        argv.push_back(s.data());
    // The closing null is not part of the count: two arguments give a count of 3 and an array of
    // 4.
    argv.push_back(nullptr);

    wxCmdLineParser parser(static_cast<int>(storage.size()), argv.data());
    Declare(parser);
    if (RefuseMalformedLongOption(args, parser))
        return false;
    // As the toolkit's own start-up does: the error line from the parser,
    // then the usage.
    if (parser.Parse(false) != 0) {
        parser.Usage();
        return false;
    }
    return Store(parser, arguments);
}

// "COM3" and "com+12" pass; "COM", "COM+" and "COM3:" do not.
bool IsComPortEntry(const wxString& entry) {
    if (entry.length() < 4 || entry.Left(3).Lower() != "com")
        return false;
    size_t i = 3;
    if (entry[i] == '+' || entry[i] == '-')
        ++i;
    // Catches a sign without digits, as in "COM+", which the length test lets through.
    if (i == entry.length())
        return false;
    for (; i < entry.length(); ++i)
        if (entry[i] < '0' || entry[i] > '9')
            return false;
    return true;
}

bool IsDevicePathEntry(const wxString& entry) { return entry.StartsWith("/dev/"); }

wxString MakeComPortText(const wxString& comName, bool secondFamilyOffered) {
    const DevicePort port(secondFamilyOffered ? DevicePort::TypeSerialAuto : DevicePort::TypeSpf, comName,
                          wxString(), wxString(), wxString());
    return port.ToString();
}

// `unmappedDevice` is written only when a device path has no number; in the other cases it keeps
// its earlier content.
wxString ResolveOpenEntry(const wxString& entry, bool secondFamilyOffered, wxString* unmappedDevice) {
    if (IsComPortEntry(entry))
        return MakeComPortText(entry, secondFamilyOffered);
    if (IsDevicePathEntry(entry)) {
        // The port map answers 0 for a path it does not number.
        const uint32_t number = comportmap::NumberOfDevice(entry.utf8_string());
        if (number == 0) {
            if (unmappedDevice)
                *unmappedDevice = entry;
            return wxString();
        }
        return MakeComPortText(wxString::FromUTF8(comportmap::PortName(number)), secondFamilyOffered);
    }
    return entry;
}

wxString InterfacePortText(const wxString& interfacePort) {
    if (interfacePort.empty())
        return wxString();
    // The scheme is put in front so that DevicePort splits the rest: for "COM3|19200" the address
    // tested below is "COM3", and the whole text is returned with its speed.
    const wxString text = wxString(DevicePort::kSchemeSerialSpf) + ":" + interfacePort;
    const DevicePort port = DevicePort::FromString(text);
    // An IP address makes no serial port of it.
    if (!port.GetIpAddress().empty() || text.Contains("?"))
        return wxString();
    if (IsComPortEntry(port.GetAddress()))
        return text;
    if (!IsDevicePathEntry(port.GetAddress()))
        return wxString();
    // Unlike ResolveOpenEntry, this gives an unnumbered path back only as an empty text, without
    // naming the device.
    const uint32_t number = comportmap::NumberOfDevice(port.GetAddress().utf8_string());
    if (number == 0)
        return wxString();
    // The port map's name for it, with the speed and flags as given.
    DevicePort mapped(DevicePort::TypeSpf, wxString::FromUTF8(comportmap::PortName(number)), port.GetName(),
                      port.GetSpeed(), wxString());
    // The constructor call above does not take the Bluetooth flag, so it is carried over
    // separately before the text is made.
    mapped.SetBluetooth(port.IsBluetooth());
    return mapped.ToString();
}

}  // namespace cmdline
