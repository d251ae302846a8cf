#pragma once

// The texts of the oscilloscope windows.

#include "files/restext.h"

namespace scopetext {

extern mvx::ResText Channel;
extern mvx::ResText Time;
extern mvx::ResText Acquisition;
extern mvx::ResText Duration;
extern mvx::ResText SampleInterval;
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

// Failures this program reports beyond the fixed texts.
extern mvx::ResText SaveFailed;
extern mvx::ResText ValueNotTaken;

}  // namespace scopetext
