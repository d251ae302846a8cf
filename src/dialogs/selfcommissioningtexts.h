#pragma once

// The user texts of the self-commissioning wizard (domain "SelfComm"). "$1"
// is the brand name wherever a page formats a text.

#include "files/restext.h"

namespace selfcomtext {

extern mvx::ResText Title;
extern mvx::ResText Intro;
extern mvx::ResText Release;
extern mvx::ResText AssertRelease;
extern mvx::ResText ErrorRelease;
extern mvx::ResText UnknownState;
extern mvx::ResText Standstill;
extern mvx::ResText StandstillOk;
extern mvx::ResText AssertStandstill;
extern mvx::ResText Start;
extern mvx::ResText Activating;
extern mvx::ResText Active;
extern mvx::ResText Init;
extern mvx::ResText Done;
extern mvx::ResText Score;
extern mvx::ResText SaliencyRatio;
extern mvx::ResText Harmonics;
extern mvx::ResText Rate0;
extern mvx::ResText Rate1;
extern mvx::ResText Rate2;
extern mvx::ResText Rate3;
extern mvx::ResText Rate4;
extern mvx::ResText Rate5;
extern mvx::ResText ErrorActivate;
extern mvx::ResText ErrorConnection;
extern mvx::ResText ConfigBasic;
extern mvx::ResText Pause;
extern mvx::ResText PausePmaSynRm;
extern mvx::ResText PausePmaSynRmWarning;
extern mvx::ResText SelfComError;
extern mvx::ResText SelfComResults;

// The brand name that replaces "$1".
wxString Brand();

}  // namespace selfcomtext
