/*
 * Holds the library's built-in English texts as global objects, grouped by where they appear.
 * Apart from the buttons, each carries a domain, a key and the default wording. Placeholders $1 to
 * $4 stand for values supplied when a text is fetched, so a translation may move them but must
 * keep their numbers. C++ initialises the objects from top to bottom within this source but leaves
 * the order against other sources open, so static initialisers elsewhere must not rely on these
 * texts.
 */
#include "files/libtexts.h"

// Constructed, and so registered, in this order: the text-table export
// lists them in registry order.

namespace mvx {
namespace detail {
// Does nothing when called; what counts is the reference. A linker takes an object out of a static
// library only when some symbol of it is needed, and a call to this function brings in the
// constructors of all the texts below.
void LinkLibraryTexts() {}
}  // namespace detail

namespace libtext {

// Language dialog
ResText LanguageSelectMessage(L"LanguageSelectDlg", L"Message", L"Available languages:");
ResText LanguageSelectTitle(L"LanguageSelectDlg", L"Title", L"Select language");

// Stock buttons
ResTextButton ButtonOk(L"Application", L"&Ok");
// A button is given a domain and a label only, so the label, ampersand included, is all that tells
// one button of this domain from another. The ampersand marks the letter that works as the
// keyboard mnemonic.
ResTextButton ButtonCancel(L"Application", L"&Cancel");
ResTextButton ButtonApply(L"Application", L"&Apply");
ResTextButton ButtonYes(L"Application", L"&Yes");
ResTextButton ButtonNo(L"Application", L"&No");
ResTextButton ButtonYesToAll(L"Application", L"&Yes to All");
ResTextButton ButtonNoToAll(L"Application", L"&No to All");
ResTextButton ButtonAbort(L"Application", L"&Abort");
ResTextButton ButtonRetry(L"Application", L"&Retry");
ResTextButton ButtonIgnore(L"Application", L"&Ignore");
ResTextButton ButtonClose(L"Application", L"&Close");
ResTextButton ButtonNext(L"Application", L"&Next");
ResTextButton ButtonBack(L"Application", L"&Back");
ResTextButton ButtonFinish(L"Application", L"&Finish");
ResTextButton ButtonContinue(L"Application", L"&Continue");
ResTextButton ButtonUndo(L"Application", L"&Undo");
ResTextButton ButtonSave(L"Application", L"&Save");

// Dialog titles and file-dialog prompts
ResText TitleWarning(L"Application", L"dlgtitle.warning", L"Warning");
ResText TitleNotification(L"Application", L"dlgtitle.notification", L"Notification");
ResText TitleError(L"Application", L"dlgtitle.error", L"Error");
ResText PromptOpen(L"Application", L"message.open", L"Open file");
ResText PromptSave(L"Application", L"message.save", L"Save file");
ResText PromptSaveAs(L"Application", L"message.saveAs", L"Save as");

// Standard menus: each entry, then its status bar help line
ResTextMenu MenuFile(L"Application", L"file", L"&File");
// A dot in the key leads from the menu to its entry: file is the menu itself, file.file and
// file.open are entries in it.
ResTextMenu MenuFileRecent(L"Application", L"file.file", L"Recent &Files");
// The tab separates the label from the shortcut: this one shows Open with the mnemonic O and binds
// CTRL+O. wxWidgets reads the shortcut from the label, so a translation that drops or alters the
// part after the tab changes the key that works.
ResTextMenu MenuFileOpen(L"Application", L"file.open", L"&Open\tCTRL+O");
// A status line has the key of its entry with the word help and a blank in front, the blank being
// part of the key.
ResTextMenu HelpFileOpen(L"Application", L"help file.open", L"Open file");
// The trailing underscore keeps this key distinct from the plain help line; $1 is the file name,
// so opening notes.txt reads Open file 'notes.txt'.
ResTextMenu HelpFileOpenNamed(L"Application", L"help file.open_", L"Open file '$1'");
ResTextMenu MenuToolOpen(L"Application", L"tool.open", L"Open");
ResTextMenu HelpToolOpen(L"Application", L"help tool.open", L"Open file");
ResTextMenu MenuFileClose(L"Application", L"file.close", L"&Close");
ResTextMenu HelpFileClose(L"Application", L"help file.close", L"Close file");
ResTextMenu MenuFileCloseAll(L"Application", L"file.close all", L"Close &All");
ResTextMenu HelpFileCloseAll(L"Application", L"help file.close all", L"Close all files");
ResTextMenu MenuFileNew(L"Application", L"file.new", L"&New\tCTRL+N");
ResTextMenu HelpFileNew(L"Application", L"help file.new", L"Create new file");
ResTextMenu MenuFileSave(L"Application", L"file.save", L"&Save\tCTRL+S");
ResTextMenu HelpFileSave(L"Application", L"help file.save", L"Save file");
ResTextMenu MenuToolSave(L"Application", L"tool.save", L"Save");
ResTextMenu HelpToolSave(L"Application", L"help tool.save", L"Save file");
ResTextMenu MenuFileSaveAs(L"Application", L"file.save as", L"Save &As");
ResTextMenu HelpFileSaveAs(L"Application", L"help file.save as", L"Save file as");
ResTextMenu MenuFileSaveScope(L"Application", L"file.save oscilloscope data", L"Save &oscilloscope data");
ResTextMenu HelpFileSaveScope(L"Application", L"help file.save oscilloscope data", L"Save oscilloscope data.");
ResTextMenu MenuFileExit(L"Application", L"file.exit", L"E&xit");
ResTextMenu HelpFileExit(L"Application", L"help file.exit", L"Exit program");
// Same label as the plain exit entry, but a key of its own, so that a translation can word leaving
// the program and closing one window differently.
ResTextMenu MenuFileExitWindow(L"Application", L"file.exit(window)", L"E&xit");
ResTextMenu HelpFileExitWindow(L"Application", L"help file.exit(window)", L"Exit and close window");
ResTextMenu MenuFilePrint(L"Application", L"file.print", L"&Print\tCTRL+P");
ResTextMenu HelpFilePrint(L"Application", L"help file.print", L"Print file");
// The mnemonic is u because P already serves Print; the preview entry uses v for the same reason.
ResTextMenu MenuFilePageSetup(L"Application", L"file.page setup", L"Page Set&up");
ResTextMenu HelpFilePageSetup(L"Application", L"help file.page setup", L"Page setup.");
ResTextMenu MenuFilePreview(L"Application", L"file.preview", L"Print Pre&view");
ResTextMenu HelpFilePreview(L"Application", L"help file.preview", L"Show print preview");
ResTextMenu MenuEdit(L"Application", L"edit", L"&Edit");
ResTextMenu MenuEditUndo(L"Application", L"edit.undo", L"&Undo\tCTRL+Z");
ResTextMenu HelpEditUndo(L"Application", L"help edit.undo", L"Undo the previous edit operation");
ResTextMenu MenuEditRedo(L"Application", L"edit.redo", L"&Redo");
ResTextMenu HelpEditRedo(L"Application", L"help edit.redo", L"Reverse the last undo operation");
ResTextMenu MenuEditCut(L"Application", L"edit.cut", L"&Cut\tCTRL+X");
ResTextMenu HelpEditCut(L"Application", L"help edit.cut", L"Copy the selection to the clipboard and remove it");
ResTextMenu MenuEditCopy(L"Application", L"edit.copy", L"C&opy\tCTRL+C");
ResTextMenu HelpEditCopy(L"Application", L"help edit.copy", L"Copy the selection to the clipboard");
ResTextMenu MenuEditPaste(L"Application", L"edit.paste", L"&Paste\tCTRL+V");
ResTextMenu HelpEditPaste(L"Application", L"help edit.paste", L"Paste from the clipboard");
ResTextMenu MenuEditFind(L"Application", L"edit.find", L"&Find\tCTRL+F");
ResTextMenu HelpEditFind(L"Application", L"help edit.find", L"Find text in the current document");
ResTextMenu MenuEditSelectAll(L"Application", L"edit.selectall", L"Select &All\tCTRL+A");
ResTextMenu HelpEditSelectAll(L"Application", L"help edit.selectall", L"Select all");
ResTextMenu MenuEditDelete(L"Application", L"edit.delete", L"&Delete");
ResTextMenu HelpEditDelete(L"Application", L"help edit.delete", L"Delete the selection in the current document");
ResTextMenu MenuEditReplace(L"Application", L"edit.replace", L"&Replace\tCTRL+H");
ResTextMenu HelpEditReplace(L"Application", L"help edit.replace", L"Replace text in the current document");
ResTextMenu MenuEditReplaceAll(L"Application", L"edit.replace all", L"&Replace All");
ResTextMenu HelpEditReplaceAll(L"Application", L"help edit.replace all", L"Replace all");
ResTextMenu MenuExtra(L"Application", L"extra", L"&Extra");
ResTextMenu MenuExtraLanguage(L"Application", L"extra.language", L"&Language");
ResTextMenu HelpExtraLanguage(L"Application", L"help extra.language", L"Select Language");
ResTextMenu MenuExtraSettings(L"Application", L"extra.global settings", L"&Settings");
ResTextMenu HelpExtraSettings(L"Application", L"help extra.global settings", L"Edit global settings");
ResTextMenu MenuHelp(L"Application", L"help", L"&Help");
// Three similar keys meet here: help is the menu, help.help with a dot is its entry, and help
// help.help with a blank is the status line of that entry.
ResTextMenu MenuHelpHelp(L"Application", L"help.help", L"&Help");
ResTextMenu HelpHelpHelp(L"Application", L"help help.help", L"Open application help");
ResTextMenu MenuToolHelp(L"Application", L"tool.help", L"Help");
ResTextMenu HelpToolHelp(L"Application", L"help tool.help", L"Open help");
// $1 takes the name to show, so the value Demo gives About Demo with A as mnemonic. Text put in
// place of $1 lands in a menu label, where an ampersand or a tab has its special meaning again.
ResTextMenu MenuHelpAbout(L"Application", L"help.about", L"&About $1");
ResTextMenu HelpHelpAbout(L"Application", L"help help.about", L"About this application");
ResTextMenu MenuHelpContents(L"Application", L"help.contents", L"&Contents");
ResTextMenu HelpHelpContents(L"Application", L"help help.contents", L"Contents");
ResTextMenu MenuHelpIndex(L"Application", L"help.index", L"&Index");
ResTextMenu HelpHelpIndex(L"Application", L"help help.index", L"Index");
ResTextMenu MenuHelpSearch(L"Application", L"help.search", L"&Search");
ResTextMenu HelpHelpSearch(L"Application", L"help help.search", L"Search");
ResTextMenu MenuHelpCommands(L"Application", L"help.commands", L"&Commands");
ResTextMenu HelpHelpCommands(L"Application", L"help help.commands", L"Commands");
ResTextMenu MenuHelpProcedures(L"Application", L"help.procedures", L"&Procedures");
ResTextMenu HelpHelpProcedures(L"Application", L"help help.procedures", L"Procedures");
ResTextMenu MenuHelpContext(L"Application", L"help.context", L"&Context");
ResTextMenu HelpHelpContext(L"Application", L"help help.context", L"Context");
ResTextMenu MenuHelpManuals(L"Application", L"help.manuals", L"&Manuals");
ResTextMenu HelpHelpManuals(L"Application", L"help help.manuals", L"manuals");

// General errors for files and configuration entries
ResTextError ErrorNoComPort(L"Application", L"error.nocomport", L"No serial port available!");
ResTextError ErrorSystem(L"Application", L"error.system", L"System error #$1 - '$2'.");
ResTextError ErrorUnknown(L"Application", L"error.unknown", L"Internal error.");
// The codes E10200 to E10217 run on in this block. They are typed into the wording and not stored
// apart, so a translation has to repeat them if users are to quote the same code in every
// language.
ResTextError ErrorFileNotFound(L"Application", L"error.file.notfound", L"E10200 File '$1' not found!");
ResTextError ErrorFileExists(L"Application", L"error.file.exists", L"E10201 File '$1' already exists!");
ResTextError ErrorFileCreate(L"Application", L"error.file.create", L"E10202 Unable to create file '$1'!");
ResTextError ErrorFileOpen(L"Application", L"error.file.open", L"E10203 Unable to open file '$1'!");
ResTextError ErrorFileRead(L"Application", L"error.file.read", L"E10204 Unable to read from file '$1'!");
ResTextError ErrorFileWrite(L"Application", L"error.file.write", L"E10205 Unable to write to file '$1'!");
ResTextError ErrorFileFormat(L"Application", L"error.file.format", L"E10206 Invalid format. File = '$1'!");
ResTextError ErrorFileSize(L"Application", L"error.file.size", L"E10207 Invalid size. File = '$1'!");
ResTextError ErrorFileType(L"Application", L"error.file.type", L"E10208 Invalid type. File = '$1'!");
// This text and the next have the same wording; the code alone, E10209 or E10210, tells the two
// header errors apart.
ResTextError ErrorFileHeader1(L"Application", L"error.file.header1", L"E10209 Invalid file header. File = '$1'!");
ResTextError ErrorFileHeader2(L"Application", L"error.file.header2", L"E10210 Invalid file header. File = '$1'!");
ResTextError ErrorFileNotAFile(L"Application", L"error.file.notafile", L"E10211 Incorrect file system object. '$1' is not a file!");
ResTextError ErrorFileNotADir(L"Application", L"error.file.notadir", L"E10212 Incorrect file system object. '$1' is not a directory!");
ResTextError ErrorFileRemove(L"Application", L"error.file.remove", L"E10213 Unable to remove file '$1'!");
ResTextError ErrorConfWrite(L"Application", L"error.conf.write", L"E10214 Unable to write configuration entry '$1'.");
ResTextError ErrorConfRead(L"Application", L"error.conf.read", L"E10215 Unable to read configuration entry '$1'.");
ResTextError ErrorConfValue(L"Application", L"error.conf.value", L"E10216 Incorrect value of configuration entry '$1'. Value = '$2'.");
ResTextError ErrorConfType(L"Application", L"error.conf.type", L"E10217 Incorrect type of configuration entry '$1'. '$2' expected.");

// Input limits, the limit as $1
ResText EditMinimum(L"EditCtrl", L"Minimum", L"Min value = $1");
// $1 is the finished value with its unit: BuildLimitsText passes 100 mA as one string and gets Max
// value = 100 mA. The same holds for the minimum and the tolerable value.
ResText EditMaximum(L"EditCtrl", L"Maximum", L"Max value = $1");
ResText EditTolerable(L"EditCtrl", L"Tolerable", L"Tolerable value = $1");
// Here the unit is part of the wording, so $1 is the bare count: 20 gives Max length = 20
// characters.
ResText EditMaxLen(L"EditCtrl", L"MaxLen", L"Max length = $1 characters");

// Verdicts of the text validators on a typed value
ResTextError ValidatorOk(L"TextValidator", L"OK", L"valid.");
ResTextError ValidatorInvalidNumber(L"TextValidator", L"InvalidNumber", L"Invalid number!");
ResTextError ValidatorErrMin(L"TextValidator", L"ErrMin", L"Value too small!");
ResTextError ValidatorErrMax(L"TextValidator", L"ErrMax", L"Value too large!");
ResTextError ValidatorErrLen(L"TextValidator", L"ErrLen", L"Text too long!");
ResTextError ValidatorUnknown(L"TextValidator", L"Unknown", L"Unknown error # $1!");

// Format test text: a translation must keep ',' and ';'
ResText FormatTest(L"Application", L"Test", L"test,.;");

// Text table errors
ResTextError LangErrorResource(L"ReadLanguageFile", L"ErrorResource", L"E10100 No language file '*.$1' for language '$2' found!");
// The codes of the text tables run from E10100 to E10114, not in ascending order, and include
// those of the export texts below. All of them are taken, so a new text needs a code outside that
// range.
ResTextError LangErrorResourceFormat(L"ReadLanguageFile", L"ErrorResourceFormat", L"E10101 Resource description invalid: '$1'!");
ResTextError LangErrorFileNotFound(L"ReadLanguageFile", L"ErrorFileNotFound", L"E10102 File '$1' not found!");
// A heading: it ends with a line break so that the single errors can follow on lines of their own,
// and a translation must keep that break.
ResTextError LangErrorFile(L"ReadLanguageFile", L"ErrorFile", L"Errors in file '$1':\n");
ResTextError LangErrorFields(L"ReadLanguageFile", L"ErrorFields", L"E10103 Format error in line $1: too few fields!");
ResTextError LangErrorTextEntry(L"ReadLanguageFile", L"ErrorTextEntry", L"E10104 Line $1: unknown text entry type='$2', domain='$3', key='$4'!");
ResTextError LangErrorDuplicateEntry(L"ReadLanguageFile", L"ErrorDuplicateEntry", L"E10107 Line $1: duplicate text entry type='$2', domain='$3', key='$4'!");
// A missing entry has no line to point at, so type, domain and key move up to $1, $2 and $3 here.
ResTextError LangErrorMissingEntry(L"ReadLanguageFile", L"ErrorMissingEntry", L"E10105 Missing entry type='$1', domain='$2', key='$3'!");
ResTextError LangErrorFileFormat(L"ReadLanguageFile", L"ErrorFileFormat", L"E10106 Format error in line $1: invalid format!");
ResTextError LangErrorFileIndex(L"ReadLanguageFile", L"ErrorFileIndex", L"E10108 Format error in line $1: wrong index '$2'!");
ResTextError LangErrorFileUnknownKey(L"ReadLanguageFile", L"ErrorFileUnknownKey", L"E10109 Format error in line $1: unknown key '$2'!");
ResTextError LangErrorFileDupIndex(L"ReadLanguageFile", L"ErrorFileDupIndex", L"E10110 Format error in line $1: duplicate index!");
ResTextError LangErrorTextTooLong(L"ReadLanguageFile", L"ErrorTextTooLong", L"E10113 Line $1: text too long: key='$2', index '$3'!");
ResTextError LangErrorFileTest(L"ReadLanguageFile", L"ErrorFileTest", L"E10114 Format error!");

// Text table export
ResTextError LangErrorFileExists(L"WriteLanguageFile", L"ErrorFileExists", L"E10111 File '$1' already exists!");
// The export has a domain of its own, so keys such as ErrorFileOpen do not collide with those for
// reading.
ResTextError LangErrorFileOpen(L"WriteLanguageFile", L"ErrorFileOpen", L"E10112 Can not open file '$1'!");
ResText LangFileWritten(L"WriteLanguageFile", L"FileWritten", L"Text resources written to file '$1'.");

}  // namespace libtext
}  // namespace mvx
