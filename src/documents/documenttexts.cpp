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

mvx::ResTextError ErrorE226(L"Application", L"E226", L"E226 $1 Communication library or function not available!");
mvx::ResTextError ErrorE296(L"Application", L"E296", L"E296 $1 MMI record empty or index out of range!");
mvx::ResTextError ErrorE297(L"Application", L"E297", L"E297 $1 MMI record cannot be read or written!");
mvx::ResTextError ErrorE298(L"Application", L"E298", L"E298 $1 Wrong record index received!");

}  // namespace doctext
