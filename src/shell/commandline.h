#pragma once

// The program's command line: eleven switches and options and any number
// of parameters naming files or drive connections. The application declares
// the table to the toolkit's parser and stores what it found; the functions
// here hold that table and the rules, so that they can be run on any
// argument list.

#include "shell/batchsettings.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class wxCmdLineParser;

namespace cmdline {

// The program's arguments as wide texts. Any byte string is a file name on
// Linux: bytes that are not UTF-8 become octal escapes, as the file-name
// conversion of the GUI toolkit writes them, which this also installs, so
// that such a path opens the file it names instead of being dropped.
std::vector<std::wstring> ArgumentsFromBytes(int argc, char** argv);

struct Arguments {
    bool batch = false;        // -b
    bool quiet = false;        // -q
    wxString language;         // -l: stored, and the program ends
    wxString interfacePort;    // -i: the serial port of batch downloads
    wxArrayString openList;    // the parameters without -d
    BatchSettings batchSettings;
};

void Declare(wxCmdLineParser& parser);
// Stores what the parser found, and hands quiet mode on to the documents.
// False when the usage was asked for (-?): it has been printed then and the
// program ends.
bool Store(const wxCmdLineParser& parser, Arguments& arguments);

// The first argument that begins with "--" followed by a character no
// option name can begin with ("--+", "--=x", "--/", a control or non-ASCII
// character), which the toolkit's parser cannot take; empty when there is
// none. Arguments after a lone "--" are parameters.
wxString FindMalformedLongOption(const wxArrayString& args);
// Prints the parser's error line for such an argument and the usage, as a
// mistyped option of any other form does; true when it did, and the
// program is to end.
bool RefuseMalformedLongOption(const wxArrayString& args, wxCmdLineParser& declared);

// The whole handling as the toolkit runs it at start-up (declare, parse,
// store, or print the error and the usage), on a list of arguments without
// the program name. False when the program is to end there.
bool ParseArguments(const wxArrayString& args, Arguments& arguments);

// "COM" in any letter case followed by an optional sign and at least one
// decimal digit, nothing else.
bool IsComPortEntry(const wxString& entry);
// A path below /dev, which names a serial device rather than a file.
bool IsDevicePathEntry(const wxString& entry);

// What a parameter is opened as: a port text "serial.auto:COMn" (with the
// second drive family offered) or "serial.spf:COMn" for a COM name and for
// a device path the port map numbers; the entry unchanged otherwise. An
// empty result means a device path without a number; `unmappedDevice` then
// holds it.
wxString ResolveOpenEntry(const wxString& entry, bool secondFamilyOffered, wxString* unmappedDevice = nullptr);

// The connection text for a COM name: scheme, ":" and the name.
wxString MakeComPortText(const wxString& comName, bool secondFamilyOffered);

// The connection of batch jobs for the interface of -i: "serial.spf:" and
// the serial port, a COM name or a serial device path that the port map
// numbers (as "COMn"), with the speed and flags of a port text if given
// ("COM3|19200"). Empty for an empty interface and for one that names no
// serial port (a TCP connection text, say), which the jobs cannot take:
// put behind "serial.spf:" it would open another port than the one meant.
wxString InterfacePortText(const wxString& interfacePort);

}  // namespace cmdline
