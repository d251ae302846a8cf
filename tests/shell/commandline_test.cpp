/*
 * Feeds argument lists to cmdline::ParseArguments and checks the fields they fill, the text
 * printed when parsing ends the start, and the quiet and batch modes that the rest of the program
 * asks for. The functions that turn a single entry into a connection or port text are tested on
 * their own. Some of them need a device with a known number, so their tests set KESTRO_COM9 to
 * /dev/null and remove it at the end, because the environment is shared by the whole process. The
 * last test starts one step earlier, with raw argument bytes, and follows them through
 * ArgumentsFromBytes and the parser into the fields.
 */
#include "shell/commandline.h"

#include "documents/shellservices.h"

#include "shellfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using cmdline::Arguments;

// Reads the items as UTF-8, so the two bytes \xC3\xA9 in a case below become one character.
wxArrayString List(std::initializer_list<const char*> items) {
    wxArrayString list;
    for (const char* item : items)
        list.Add(wxString::FromUTF8(item));
    return list;
}

// The initializer_list members do not own their items. The arrays behind them live as long as the
// cases array in the test, so a ParseCase must not be copied out and kept longer.
struct ParseCase {
    const char* name;
    std::initializer_list<const char*> args;
    // False when parsing ends the start; the fields after it are then not compared, apart from a
    // check that batch stayed off.
    bool runs;
    bool batch;
    bool quiet;
    const char* language;
    const char* interfacePort;
    std::initializer_list<const char*> open;
    std::initializer_list<const char*> downloads;
};

class CommandLine : public shelltest::ShellTest {};

TEST_F(CommandLine, ArgumentListsFillTheirFields) {
    // -d does not take the next argument as its value. It turns all parameters into downloads,
    // also those before it, so a.kst -d b.kstdownload leaves the open list empty. An empty
    // argument counts as a parameter and keeps its place in the list.
    const ParseCase cases[] = {
        {"nothing", {}, true, false, false, "", "", {}, {}},
        {"port", {"COM3"}, true, false, false, "", "", {"COM3"}, {}},
        {"switches", {"-b", "-q", "a.kst"}, true, true, true, "", "", {"a.kst"}, {}},
        {"long names", {"--batch", "--quiet"}, true, true, true, "", "", {}, {}},
        {"download anywhere", {"a.kst", "-d", "b.kstdownload"}, true, false, false, "", "", {}, {"a.kst", "b.kstdownload"}},
        {"language", {"-l", "de_DE", "file.kst"}, true, false, false, "de_DE", "", {"file.kst"}, {}},
        {"language long", {"--language=de_DE"}, true, false, false, "de_DE", "", {}, {}},
        {"interface", {"-i", "COM2", "-d", "x.kst"}, true, false, false, "", "COM2", {}, {"x.kst"}},
        {"empty parameter kept", {"", "COM-3"}, true, false, false, "", "", {"", "COM-3"}, {}},
        {"help", {"-?", "-b"}, false, false, false, "", "", {}, {}},
        {"help long", {"--help"}, false, false, false, "", "", {}, {}},
        {"unknown switch", {"-z"}, false, false, false, "", "", {}, {}},
        {"option without value", {"-x"}, false, false, false, "", "", {}, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round and before the call, so that it holds the output of this case
        // alone.
        shelltest::CapturedOutput output;
        Arguments a;
        EXPECT_EQ(cmdline::ParseArguments(List(c.args), a), c.runs);
        if (!c.runs) {
            // Whatever ends the start prints the usage.
            EXPECT_TRUE(output.Text().Contains("--language")) << output.Text().utf8_string();
            // In the case "-?" "-b" the batch switch is given, but a start that ends must not
            // leave it set.
            EXPECT_FALSE(a.batch);
            continue;
        }
        EXPECT_EQ(a.batch, c.batch);
        EXPECT_EQ(a.quiet, c.quiet);
        // The documents ask for it when they would show a box of their own.
        EXPECT_EQ(KESTROpc::IsQuietMode(), c.quiet);
        // And whether nothing may wait for a person.
        EXPECT_EQ(KESTROpc::IsBatchMode(), c.batch);
        EXPECT_EQ(a.language, c.language);
        EXPECT_EQ(a.interfacePort, c.interfacePort);
        EXPECT_EQ(a.openList, List(c.open));
        EXPECT_EQ(a.batchSettings.downloadFiles, List(c.downloads));
    }
}

TEST_F(CommandLine, EveryMistypedLongOptionPrintsTheParsersLineAndTheUsage) {
    struct Case {
        const char* arg;
        const char* line;
    };
    const Case cases[] = {
        {"--+", "Unknown long option '+'\n"},
        {"--=x", "Unknown long option '=x'\n"},
        {"--/", "Unknown long option '/'\n"},
        {"--\xC3\xA9", "Unknown long option '\xC3\xA9'\n"},
        {"--\x01", "Unknown long option '\x01'\n"},
        {"--\t", "Unknown long option '\t'\n"},
        // The toolkit's own wording for the forms it takes.
        {"--foo", "Unknown long option 'foo'\n"},
        {"--foo=bar", "Unknown long option 'foo'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        shelltest::CapturedOutput output;
        Arguments a;
        // The good parameter in front shows that the whole list is searched, not just its first
        // entry.
        EXPECT_FALSE(cmdline::ParseArguments(List({"a.kst", c.arg}), a));
        // The parser's line has to come first, with the usage after it; a search for the text
        // anywhere would not notice a wrong order.
        EXPECT_TRUE(output.Text().StartsWith(wxString::FromUTF8(c.line))) << output.Text().utf8_string();
        EXPECT_TRUE(output.Text().Contains("Usage: kestro")) << output.Text().utf8_string();
        EXPECT_TRUE(output.Text().Contains("--language")) << output.Text().utf8_string();
    }
    // After a lone "--" every argument is a parameter.
    Arguments a;
    ASSERT_TRUE(cmdline::ParseArguments(List({"--", "--+"}), a));
    EXPECT_EQ(a.openList, List({"--+"}));
    // An empty result means that nothing malformed was found: a dash, an underscore or a question
    // mark may follow the two dashes.
    EXPECT_EQ(cmdline::FindMalformedLongOption(List({"-q", "---x", "--_", "--?"})), "");
}

// The batch block and the batch mode are independent. Jobs such as -r or -u fill the block and
// leave batch false, while -b and -q set their flags and leave the block empty.
TEST_F(CommandLine, BatchOptionsFillTheBatchBlock) {
    Arguments a;
    ASSERT_TRUE(cmdline::ParseArguments(
        List({"-r", "-m", "de", "-x", ":#:out.xml", "-u", "fw.s19", "-e", "eol.txt"}), a));
    EXPECT_TRUE(a.batchSettings.resetError);
    EXPECT_EQ(a.batchSettings.mmiLanguage, "de");
    // The text is kept as typed; the parser does not take the leading signs apart.
    EXPECT_EQ(a.batchSettings.exportFile, ":#:out.xml");
    EXPECT_EQ(a.batchSettings.updateFile, "fw.s19");
    EXPECT_EQ(a.batchSettings.eolFile, "eol.txt");
    EXPECT_FALSE(a.batchSettings.IsEmpty());
    EXPECT_FALSE(a.batch);

    Arguments plain;
    ASSERT_TRUE(cmdline::ParseArguments(List({"-b", "-q", "a.kst"}), plain));
    EXPECT_TRUE(plain.batchSettings.IsEmpty());

    Arguments reset;
    ASSERT_TRUE(cmdline::ParseArguments(List({"-r"}), reset));
    // Resetting the error is a job by itself and needs no file.
    EXPECT_FALSE(reset.batchSettings.IsEmpty());
    EXPECT_TRUE(reset.openList.empty());
}

// The list holds the long names, so an option added to the parser has to be added here as well to
// be covered.
TEST_F(CommandLine, UsageNamesEveryOptionInTheCurrentLanguage) {
    shelltest::CapturedOutput output;
    Arguments a;
    ASSERT_FALSE(cmdline::ParseArguments(List({"-?"}), a));
    for (const char* option : {"--batch", "--download", "--interface", "--language", "--mmi_language", "--quiet",
                               "--reset", "--export", "--update", "--eol", "--help"})
        EXPECT_TRUE(output.Text().Contains(option)) << option;
    EXPECT_TRUE(output.Text().Contains("Show the command line parameter"));
    EXPECT_TRUE(output.Text().Contains("Open file"));
}

// After the three letters, in either case, a whole number has to reach to the end of the text. A
// sign is accepted, so COM-3 passes; COM- has no digit and "COM3 " has a blank left over, so both
// fail.
TEST(ComPortEntry, OnlyComAndANumber) {
    const struct {
        const char* text;
        bool port;
    } cases[] = {
        {"COM3", true},   {"com3", true},  {"Com12", true}, {"COM-3", true},  {"COM+3", true},
        {"com", false},   {"COMx", false}, {"COM3 ", false}, {"COM", false},  {"xCOM3", false},
        {"COM3a", false}, {"COM-", false}, {"", false},      {"CO3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cmdline::IsComPortEntry(c.text), c.port) << c.text;
}

// The second argument chooses between serial.auto and serial.spf. The name itself is copied as
// written: com3 is not changed to capitals.
TEST(OpenEntry, ComNamesBecomeConnectionTextsOfTheOfferedFamily) {
    EXPECT_EQ(cmdline::ResolveOpenEntry("COM3", false), "serial.spf:COM3");
    EXPECT_EQ(cmdline::ResolveOpenEntry("com3", true), "serial.auto:com3");
    EXPECT_EQ(cmdline::ResolveOpenEntry("COM-3", false), "serial.spf:COM-3");
    // Every other parameter reaches the document manager as it is.
    for (const char* unchanged : {"tcp.spf:COM1?127.0.0.1", "a.kst", "COM3 ", "serial.drivesupport:COM2"})
        EXPECT_EQ(cmdline::ResolveOpenEntry(unchanged, false), unchanged);
}

TEST(OpenEntry, DevicePathsTakeTheNumberOfThePortMap) {
    // Gives the port map an entry for a device that exists on every Linux system, so the test
    // needs no serial port.
    setenv("KESTRO_COM9", "/dev/null", 1);
    EXPECT_EQ(cmdline::ResolveOpenEntry("/dev/null", false), "serial.spf:COM9");
    // Links and dots resolve to the same device.
    EXPECT_EQ(cmdline::ResolveOpenEntry("/dev/../dev/null", true), "serial.auto:COM9");
    unsetenv("KESTRO_COM9");

    // A device without a number gives an empty text and is reported through the third argument, so
    // the caller can tell the user which path failed.
    wxString unmapped;
    EXPECT_EQ(cmdline::ResolveOpenEntry("/dev/kestro-no-such-port", false, &unmapped), "");
    EXPECT_EQ(unmapped, "/dev/kestro-no-such-port");
    EXPECT_TRUE(cmdline::IsDevicePathEntry("/dev/ttyUSB0"));
    // The path has to be absolute; without the leading slash the same text is an ordinary file
    // name.
    EXPECT_FALSE(cmdline::IsDevicePathEntry("dev/ttyUSB0"));
}

// The interface of batch jobs: a serial port, as a COM name (with the
// speed and flags of a port text) or by a device the port map numbers;
// anything else gives no port text at all rather than one that would open
// another port.
TEST(InterfacePort, OnlySerialPortsMakeAPortText) {
    setenv("KESTRO_COM9", "/dev/null", 1);
    // What follows the port is split off before the device is looked up and then put back:
    // /dev/../dev/null|19200 resolves to COM9 and becomes serial.spf:COM9|19200. A text that
    // already has a connection prefix is refused, even serial.spf:COM3.
    const struct {
        const char* interfacePort;
        const char* text;
    } cases[] = {
        {"", ""},
        {"COM41", "serial.spf:COM41"},
        {"com3|19200", "serial.spf:com3|19200"},
        {"COM3#bluetooth", "serial.spf:COM3#bluetooth"},
        {"/dev/null", "serial.spf:COM9"},
        {"/dev/../dev/null|19200", "serial.spf:COM9|19200"},
        {"tcp.spf:COM1?127.0.0.1", ""},
        {"COM1?127.0.0.1", ""},
        {"serial.spf:COM3", ""},
        {"/dev/kestro-no-such-port", ""},
        {"drive.kst", ""},
        {"COM", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cmdline::InterfacePortText(c.interfacePort), c.text) << c.interfacePort;
    unsetenv("KESTRO_COM9");
}

}  // namespace

// A file name in another code page is a valid path on Linux: its argument
// is kept and leads back to the same bytes, so that the file opens.
TEST(CommandLineBytes, AnArgumentThatIsNotUtf8NamesItsFile) {
    // Writable arrays, because argv holds pointers to char that are not const. In the two paths
    // the escape ends at the g of glage, which is no hex digit.
    char program[] = "kestro";
    char batch[] = "-x";
    char latin1[] = "/tmp/r\xE9glage.kst";
    char utf8[] = "/tmp/r\xC3\xA9glage.kst";
    // Closed by a null pointer like the argv of main; the count of 4 does not include it.
    char* argv[] = {program, batch, latin1, utf8, nullptr};
    const std::vector<std::wstring> args = cmdline::ArgumentsFromBytes(4, argv);
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[1], L"-x");
    EXPECT_EQ(args[3], L"/tmp/r\u00E9glage.kst");
    // The wide text for the byte \xE9 is left open here. What counts is that fn_str leads back to
    // the same bytes, since they name the file.
    EXPECT_FALSE(args[2].empty());
    EXPECT_EQ(std::string(wxString(args[2]).fn_str()), std::string(latin1));
    EXPECT_EQ(std::string(wxString(args[3]).fn_str()), std::string(utf8));

    cmdline::Arguments parsed;
    wxArrayString list;
    // Starts at 1 to leave out the program name, which the parser would otherwise take for a file
    // to open.
    for (size_t i = 1; i < args.size(); ++i)
        list.Add(args[i]);
    ASSERT_TRUE(cmdline::ParseArguments(list, parsed));
    // -x takes the path after it as its value, so the first path becomes the export file and the
    // second stays a parameter. Both routes through the parser have to keep the bytes.
    EXPECT_EQ(std::string(parsed.batchSettings.exportFile.fn_str()), std::string(latin1));
    ASSERT_EQ(parsed.openList.size(), 1u);
    EXPECT_EQ(std::string(parsed.openList[0].fn_str()), std::string(utf8));
}
