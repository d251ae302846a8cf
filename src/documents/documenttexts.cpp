/*
 * Holds the wording the documents show when closing, choosing groups, reading files and reporting
 * command errors. Each object is built from a section name, a key and English wording; the buttons
 * take a section and their wording alone. Callers pass values to GetText, which stand in for $1,
 * $2 and so on by position, so a changed wording must keep the numbering its callers count on. As
 * these are namespace-scope objects, a static initialiser in another source file must not count on
 * them being built already.
 */
#include "documents/documenttexts.h"

namespace doctext {

mvx::ResText SaveClose(L"SaveDlg", L"Close", L"close");
mvx::ResText SaveQuestion(L"SaveDlg", L"Question", L"File '$1' has changed. Do you want to save changes?");
mvx::ResText SaveQuestionNew(L"SaveDlg", L"QuestionNew",
                             L"The Data has not been saved yet. Do you want to save the data?");
mvx::ResText SaveWriteQuestion(L"SaveDlg", L"WriteQuestion",
                               L"There are changed parameters. Write changed parameters to device?");
mvx::ResText SaveTitle(L"SaveDlg", L"Title", L"$1 - $2");
mvx::ResTextButton SaveAndButton(L"SaveDlg", L"&Save and $1");
mvx::ResTextButton DiscardAndButton(L"SaveDlg", L"&Discard and $1");
mvx::ResTextButton WriteAndButton(L"SaveDlg", L"&Write and $1");

mvx::ResText GroupAllParameters(L"Document", L"all parameters", L"All Parameters");
mvx::ResText GroupCompareDifferent(L"Document", L"compare values different", L"Values Different");
mvx::ResText GroupDataSetsDifferent(L"Document", L"data sets different", L"Data Sets Different");
mvx::ResText GroupNumber(L"Document", L"group", L"group $1");
mvx::ResText MmiAllGroups(L"Document", L"mmi.all groups", L"All Groups");
// The caller formats both numbers: group 5 arrives as " 5" and "5" and reads " 5 : group 5".
mvx::ResText MmiGroup(L"Document", L"mmi.group", L"$1 : group $2");
mvx::ResText DataSetsDifferQuestion(L"Document", L"DataSetsDiffer",
                                    L"The two data sets of these parameters differ.\nWrite the file all the same?");
mvx::ResText LangTextMissing(L"Document", L"LangTextMissing", L"Text missing in language '$1'!");
mvx::ResText FileFaultNoList(L"Document", L"file.no list", L"The file holds no parameter list.");
mvx::ResText FileFaultId(L"Document", L"file.bad id", L"Entry $1: '$2' is no parameter id.");
mvx::ResText FileFaultProperty(L"Document", L"file.refused",
                               L"Entry $1 ($2): the property '$3' cannot take the value $4.");
mvx::ResText FileFaultEntry(L"Document", L"file.bad entry", L"Entry $1 ($2) cannot be read.");

// The error number stands in the key and again in the wording, so renumbering means changing both.
mvx::ResTextError ErrorE226(L"Application", L"E226", L"E226 $1 Communication library or function not available!");
mvx::ResTextError ErrorE296(L"Application", L"E296", L"E296 $1 MMI record empty or index out of range!");
mvx::ResTextError ErrorE297(L"Application", L"E297", L"E297 $1 MMI record cannot be read or written!");
mvx::ResTextError ErrorE298(L"Application", L"E298", L"E298 $1 Wrong record index received!");

}  // namespace doctext
