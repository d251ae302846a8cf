/*
 * Gives the code that includes it access to one shared set of text objects, defined once in
 * scopetexts.cpp. That source file includes this header, so a type that differs between
 * declaration and definition is a compile error, while a text declared here without a definition
 * shows up only when linking code that uses it. A new text therefore needs an entry in both files.
 */
#pragma once

// The texts of the oscilloscope windows.

#include "files/restext.h"

namespace scopetext {

extern mvx::ResText Channel;
extern mvx::ResText Time;
extern mvx::ResText Acquisition;
extern mvx::ResText Duration;
extern mvx::ResText SampleInterval;
// Takes the count as an argument, since the wording holds a $1.
extern mvx::ResText Samples;
extern mvx::ResText Div;
extern mvx::ResText TooltipShowChannel;
extern mvx::ResText HelpChannelSelect;
extern mvx::ResText HelpChannelScale;
extern mvx::ResText HelpChannelPosition;
extern mvx::ResText HelpTimeScale;
extern mvx::ResText HelpTimePosition;
extern mvx::ResText InternalTitle;
extern mvx::ResText InternalActive;
extern mvx::ResText HelpInternalActive;
extern mvx::ResText InternalConfigTitle;
extern mvx::ResText Prescaler;
extern mvx::ResText Trigger;
extern mvx::ResText Threshold;

// Menu entries and their help texts share the menu type, but only the entries carry a mnemonic.
extern mvx::ResTextMenu ExportImage;
extern mvx::ResTextMenu HelpExportImage;
extern mvx::ResTextMenu ExportData;
extern mvx::ResTextMenu HelpExportData;
extern mvx::ResTextMenu AddComment;
extern mvx::ResTextMenu HelpAddComment;
extern mvx::ResText TitleSaveImage;
extern mvx::ResText TitleSaveData;
extern mvx::ResText TitleScopeData;
extern mvx::ResText MessageAddComment;
extern mvx::ResText TitleAddComment;
extern mvx::ResText Timestamp;

// The live panel.
extern mvx::ResTextButton ButtonStart;
extern mvx::ResTextButton ButtonStop;
extern mvx::ResTextButton ButtonReset;
extern mvx::ResText RollMode;
extern mvx::ResText StopOnError;
extern mvx::ResText StopOnVirtualOutput;
extern mvx::ResText AutoScale;
extern mvx::ResText ChannelOff;
extern mvx::ResText HelpRollMode;
extern mvx::ResText HelpStopOnError;
extern mvx::ResText HelpStopOnVirtualOutput;
extern mvx::ResText HelpAutoScale;
extern mvx::ResText HelpButtonStart;
extern mvx::ResText HelpButtonStop;
extern mvx::ResText HelpButtonNew;
extern mvx::ResText HelpSamplesNew;
extern mvx::ResText HelpSamples;

// The device-internal oscilloscope's controls.
extern mvx::ResText InternalControlsTitle;
extern mvx::ResText InternalConfigure;
extern mvx::ResText InternalPlay;
extern mvx::ResText InternalPause;
extern mvx::ResText InternalGetData;
extern mvx::ResText InternalGetDataStop;

// Failures this program reports beyond the fixed texts.
extern mvx::ResText SaveFailed;
// Needs two arguments, the rejected input first and the value that stays second.
extern mvx::ResText ValueNotTaken;

}  // namespace scopetext
