#pragma once

// The texts of the documents: the close prompt and the error texts of
// command results that have no text in the application catalogue.

#include "files/restext.h"

namespace doctext {

// Close prompt ("SaveDlg").
extern mvx::ResText SaveClose;            // "close": the operation the buttons name
extern mvx::ResText SaveQuestion;         // $1 file name
extern mvx::ResText SaveQuestionNew;
extern mvx::ResText SaveWriteQuestion;
extern mvx::ResText SaveTitle;            // $1 operation, $2 program name
extern mvx::ResTextButton SaveAndButton;     // $1 operation
extern mvx::ResTextButton DiscardAndButton;  // $1 operation
extern mvx::ResTextButton WriteAndButton;    // $1 operation

// Parameter errors of results the application catalogue has no text for;
// $1 names the parameter.
extern mvx::ResTextError ErrorE226;  // a library function or copy missing
extern mvx::ResTextError ErrorE296;  // MMI record empty or index too large
extern mvx::ResTextError ErrorE297;  // MMI record 31 or 32
extern mvx::ResTextError ErrorE298;  // the drive answered another record

}  // namespace doctext
