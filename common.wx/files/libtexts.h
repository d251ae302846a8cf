/*
 * Declares the library's texts so that other sources can fetch them by C++ name; the objects
 * themselves are defined and registered in libtexts.cpp. The order of these declarations has no
 * effect, since only the definitions there decide the registry order. A new text needs both a
 * declaration here and a definition of the same class there: without the definition, code that
 * uses it fails to link.
 */
#pragma once

// The library's own texts. Type word, domain and key are what the text
// tables translate and name lookups find; do not change them.

#include "files/restext.h"

namespace mvx::libtext {

// Language dialog
extern ResText LanguageSelectMessage;
// Shared by the whole program and not const: loading a language table changes what the same object
// returns, so fetch the wording when it is shown and do not keep a copy across a language change.
extern ResText LanguageSelectTitle;

// Stock buttons
extern ResTextButton ButtonOk;
extern ResTextButton ButtonCancel;
extern ResTextButton ButtonApply;
extern ResTextButton ButtonYes;
extern ResTextButton ButtonNo;
extern ResTextButton ButtonYesToAll;
extern ResTextButton ButtonNoToAll;
extern ResTextButton ButtonAbort;
extern ResTextButton ButtonRetry;
extern ResTextButton ButtonIgnore;
extern ResTextButton ButtonClose;
extern ResTextButton ButtonNext;
extern ResTextButton ButtonBack;
extern ResTextButton ButtonFinish;
extern ResTextButton ButtonContinue;
extern ResTextButton ButtonUndo;
extern ResTextButton ButtonSave;

// Dialog titles and file-dialog prompts
extern ResText TitleWarning;
extern ResText TitleNotification;
extern ResText TitleError;
extern ResText PromptOpen;
extern ResText PromptSave;
extern ResText PromptSaveAs;

// Standard menus: each entry, then its status bar help line
extern ResTextMenu MenuFile;
extern ResTextMenu MenuFileRecent;
extern ResTextMenu MenuFileOpen;
extern ResTextMenu HelpFileOpen;
// Needs one value, the file name; HelpFileOpen is the form without it.
extern ResTextMenu HelpFileOpenNamed;
extern ResTextMenu MenuToolOpen;
extern ResTextMenu HelpToolOpen;
extern ResTextMenu MenuFileClose;
extern ResTextMenu HelpFileClose;
extern ResTextMenu MenuFileCloseAll;
extern ResTextMenu HelpFileCloseAll;
extern ResTextMenu MenuFileNew;
extern ResTextMenu HelpFileNew;
extern ResTextMenu MenuFileSave;
extern ResTextMenu HelpFileSave;
extern ResTextMenu MenuToolSave;
extern ResTextMenu HelpToolSave;
extern ResTextMenu MenuFileSaveAs;
extern ResTextMenu HelpFileSaveAs;
extern ResTextMenu MenuFileSaveScope;
extern ResTextMenu HelpFileSaveScope;
extern ResTextMenu MenuFileExit;
extern ResTextMenu HelpFileExit;
extern ResTextMenu MenuFileExitWindow;
extern ResTextMenu HelpFileExitWindow;
extern ResTextMenu MenuFilePrint;
extern ResTextMenu HelpFilePrint;
extern ResTextMenu MenuFilePageSetup;
extern ResTextMenu HelpFilePageSetup;
extern ResTextMenu MenuFilePreview;
extern ResTextMenu HelpFilePreview;
extern ResTextMenu MenuEdit;
extern ResTextMenu MenuEditUndo;
extern ResTextMenu HelpEditUndo;
extern ResTextMenu MenuEditRedo;
extern ResTextMenu HelpEditRedo;
extern ResTextMenu MenuEditCut;
extern ResTextMenu HelpEditCut;
extern ResTextMenu MenuEditCopy;
extern ResTextMenu HelpEditCopy;
extern ResTextMenu MenuEditPaste;
extern ResTextMenu HelpEditPaste;
extern ResTextMenu MenuEditFind;
extern ResTextMenu HelpEditFind;
extern ResTextMenu MenuEditSelectAll;
extern ResTextMenu HelpEditSelectAll;
extern ResTextMenu MenuEditDelete;
extern ResTextMenu HelpEditDelete;
extern ResTextMenu MenuEditReplace;
extern ResTextMenu HelpEditReplace;
extern ResTextMenu MenuEditReplaceAll;
extern ResTextMenu HelpEditReplaceAll;
extern ResTextMenu MenuExtra;
extern ResTextMenu MenuExtraLanguage;
extern ResTextMenu HelpExtraLanguage;
extern ResTextMenu MenuExtraSettings;
extern ResTextMenu HelpExtraSettings;
extern ResTextMenu MenuHelp;
extern ResTextMenu MenuHelpHelp;
extern ResTextMenu HelpHelpHelp;
extern ResTextMenu MenuToolHelp;
extern ResTextMenu HelpToolHelp;
// Needs the name to show as its one value; of the menu entries, it alone has a placeholder.
extern ResTextMenu MenuHelpAbout;
extern ResTextMenu HelpHelpAbout;
extern ResTextMenu MenuHelpContents;
extern ResTextMenu HelpHelpContents;
extern ResTextMenu MenuHelpIndex;
extern ResTextMenu HelpHelpIndex;
extern ResTextMenu MenuHelpSearch;
extern ResTextMenu HelpHelpSearch;
extern ResTextMenu MenuHelpCommands;
extern ResTextMenu HelpHelpCommands;
extern ResTextMenu MenuHelpProcedures;
extern ResTextMenu HelpHelpProcedures;
extern ResTextMenu MenuHelpContext;
extern ResTextMenu HelpHelpContext;
extern ResTextMenu MenuHelpManuals;
extern ResTextMenu HelpHelpManuals;

// General errors for files and configuration entries
extern ResTextError ErrorNoComPort;
// Takes two values in this order: error number, then description.
extern ResTextError ErrorSystem;
extern ResTextError ErrorUnknown;
// From here to ErrorFileRemove, each text takes the file or directory name as its one value.
extern ResTextError ErrorFileNotFound;
extern ResTextError ErrorFileExists;
extern ResTextError ErrorFileCreate;
extern ResTextError ErrorFileOpen;
extern ResTextError ErrorFileRead;
extern ResTextError ErrorFileWrite;
extern ResTextError ErrorFileFormat;
extern ResTextError ErrorFileSize;
extern ResTextError ErrorFileType;
extern ResTextError ErrorFileHeader1;
extern ResTextError ErrorFileHeader2;
extern ResTextError ErrorFileNotAFile;
extern ResTextError ErrorFileNotADir;
extern ResTextError ErrorFileRemove;
extern ResTextError ErrorConfWrite;
extern ResTextError ErrorConfRead;
// Two values, entry name first: ErrorConfValue adds the value found, ErrorConfType the type
// expected.
extern ResTextError ErrorConfValue;
extern ResTextError ErrorConfType;

// Input limits, the limit as $1
extern ResText EditMinimum;
// BuildLimitsText fetches the minimum, maximum and tolerable texts; EditMaxLen takes a character
// count and is not used by it.
extern ResText EditMaximum;
extern ResText EditTolerable;
extern ResText EditMaxLen;

// Verdicts of the text validators, by result code; Unknown takes the code as $1
extern ResTextError ValidatorOk;
extern ResTextError ValidatorInvalidNumber;
extern ResTextError ValidatorErrMin;
extern ResTextError ValidatorErrMax;
extern ResTextError ValidatorErrLen;
extern ResTextError ValidatorUnknown;

// Format test text: a translation must keep ',' and ';'
extern ResText FormatTest;

// Text table errors
extern ResTextError LangErrorResource;
// LangErrorResource above takes the table name and then the language; this one takes only the
// description that was found invalid.
extern ResTextError LangErrorResourceFormat;
extern ResTextError LangErrorFileNotFound;
// Heads a list of errors and takes the file name, because the line errors below give only the
// line.
extern ResTextError LangErrorFile;
extern ResTextError LangErrorFields;
// The number of values differs between these three: unknown and duplicate entries take four,
// starting with the line, and a missing entry takes three.
extern ResTextError LangErrorTextEntry;
extern ResTextError LangErrorDuplicateEntry;
extern ResTextError LangErrorMissingEntry;
extern ResTextError LangErrorFileFormat;
extern ResTextError LangErrorFileIndex;
extern ResTextError LangErrorFileUnknownKey;
extern ResTextError LangErrorFileDupIndex;
extern ResTextError LangErrorTextTooLong;
extern ResTextError LangErrorFileTest;

// Text table export
extern ResTextError LangErrorFileExists;
// Takes the file name, as LangErrorFileExists and LangFileWritten do.
extern ResTextError LangErrorFileOpen;
// A plain ResText, as it reports success and not an error.
extern ResText LangFileWritten;

}  // namespace mvx::libtext
