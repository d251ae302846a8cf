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

// Captions of the editors' group choices ("Document").
extern mvx::ResText GroupAllParameters;
extern mvx::ResText GroupCompareDifferent;
extern mvx::ResText GroupDataSetsDifferent;
extern mvx::ResText GroupNumber;  // $1 group number
extern mvx::ResText MmiAllGroups;
extern mvx::ResText MmiGroup;  // $1 number "%2d", $2 number "%d"
// The stand-in for the dialog that lists parameters with differing data
// sets before a file is written.
extern mvx::ResText DataSetsDifferQuestion;
// Language texts checked before they are written to a drive.
extern mvx::ResText LangTextMissing;  // $1 language name

// Why a document file's parameter list was not read ("Document"); $1 the
// entry's number in the file, $2 its id text.
extern mvx::ResText FileFaultNoList;
extern mvx::ResText FileFaultId;
extern mvx::ResText FileFaultProperty;  // $3 property key, $4 value and type
extern mvx::ResText FileFaultEntry;

// Parameter errors of results the application catalogue has no text for;
// $1 names the parameter.
extern mvx::ResTextError ErrorE226;  // a library function or copy missing
extern mvx::ResTextError ErrorE296;  // MMI record empty or index too large
extern mvx::ResTextError ErrorE297;  // MMI record 31 or 32
extern mvx::ResTextError ErrorE298;  // the drive answered another record

}  // namespace doctext
