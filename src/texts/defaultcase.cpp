/*
 * Builds the message for an unexpected case from the value, source file and line given, and shows
 * it in a box without a parent.
 */
#include "texts/defaultcase.h"

#include "files/guiservices.h"
#include "files/restext.h"

void ShowDefaultCaseError(long value, const wxString& sourceFile, int line) {
    wxString text = mvx::FindResText(L"Error", L"Application", L"SW.DefaultCase");
    // Getting the joined key back means no text was registered.
    if (text == L"Error|Application|SW.DefaultCase")
        text = L"E99998 Software: Unexpected default case encountered, \nvalue=$1 in file \n'$2' \nat line $3";
    text.Replace(L"$1", wxString::Format(L"%ld", value));
    text.Replace(L"$2", sourceFile);
    text.Replace(L"$3", wxString::Format(L"%d", line));
    mvx::ShowError(nullptr, text);
}
