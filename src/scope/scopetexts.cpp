/*
 * Defines the text objects that the header declares, each built from a group, usually a key, and
 * the English wording. They are objects at namespace scope, so their constructors run during
 * static initialisation; the order relative to other source files is not fixed, and a static
 * object elsewhere must not use one of these texts in its own constructor. Placeholders such as $1
 * are filled by the arguments given to GetText.
 */
#include "scope/scopetexts.h"

namespace scopetext {

// $1 takes the first argument of the call, so "2" gives "Channel 2".
mvx::ResText Channel(L"Oscilloscope", L"channel", L"Channel $1");
mvx::ResText Time(L"Oscilloscope", L"time", L"Time");
mvx::ResText Acquisition(L"Oscilloscope", L"acquisition", L"Acquisition");
mvx::ResText Duration(L"Oscilloscope", L"duration", L"Duration");
mvx::ResText SampleInterval(L"Oscilloscope", L"sampleInterval", L"Sample interval");
mvx::ResText Samples(L"Oscilloscope", L"samples", L"$1 Samples");
// The time per division units carry a division text after their slash that is compared as given,
// so code that builds such a unit and code that looks up its factor must use the same text.
mvx::ResText Div(L"Oscilloscope", L"div", L"div");
mvx::ResText TooltipShowChannel(L"Oscilloscope", L"tooltip.show channel", L"Show channel");
mvx::ResText HelpChannelSelect(L"Oscilloscope", L"help.channel select", L"Select signal for channel");
mvx::ResText HelpChannelScale(L"Oscilloscope", L"help.channel scale", L"Set scale per grid for channel");
mvx::ResText HelpChannelPosition(L"Oscilloscope", L"help.channel position", L"Set vertical position for channel");
mvx::ResText HelpTimeScale(L"Oscilloscope", L"help.time scale", L"Set scale per grid for time axis");
mvx::ResText HelpTimePosition(L"Oscilloscope", L"help.time position", L"Set horizontal position for start time");
mvx::ResText InternalTitle(L"InternalOscilloscope", L"titel", L"Internal Oscilloscope");
mvx::ResText InternalActive(L"InternalOscilloscope", L"active", L"Internal oscilloscope active");
mvx::ResText HelpInternalActive(L"InternalOscilloscope", L"help.active", L"Switch to internal oscilloscope");
mvx::ResText InternalConfigTitle(L"InternalOscilloscope", L"config.titel", L"Internal Oscilloscope Configuration");
mvx::ResText Prescaler(L"InternalOscilloscope", L"prescaler", L"Prescaler");
mvx::ResText Trigger(L"InternalOscilloscope", L"trigger", L"Trigger");
mvx::ResText Threshold(L"InternalOscilloscope", L"threshold", L"Threshold");

// The ampersand marks the letter after it as the keyboard mnemonic. The three entries of this
// block use i, d and a, so no two of them share a letter.
mvx::ResTextMenu ExportImage(L"Oscilloscope", L"export image", L"Export &image file");
mvx::ResTextMenu HelpExportImage(L"Oscilloscope", L"help export image", L"Export current diagram as image file");
mvx::ResTextMenu ExportData(L"Oscilloscope", L"export data", L"Export &data file");
mvx::ResTextMenu HelpExportData(L"Oscilloscope", L"help export data", L"Export current data");
mvx::ResTextMenu AddComment(L"Oscilloscope", L"add comment", L"&Add comment");
mvx::ResTextMenu HelpAddComment(L"Oscilloscope", L"help add comment", L"Add comment");
mvx::ResText TitleSaveImage(L"Oscilloscope", L"title.save image", L"Select image file");
mvx::ResText TitleSaveData(L"Oscilloscope", L"title.save data", L"Select data file");
mvx::ResText TitleScopeData(L"OscilloscopeFrame", L"title.scopeData", L"Select scope data file");
mvx::ResText MessageAddComment(L"Oscilloscope", L"message.add comment", L"Enter comment");
mvx::ResText TitleAddComment(L"Oscilloscope", L"title.add comment", L"Add Comment");
mvx::ResText Timestamp(L"Oscilloscope", L"timestamp", L"Timestamp");

// The button texts take two strings, a group and the label, with no separate key; the ampersand is
// part of the label.
mvx::ResTextButton ButtonStart(L"Oscilloscope", L"&Start");
mvx::ResTextButton ButtonStop(L"Oscilloscope", L"&Stop");
mvx::ResTextButton ButtonReset(L"Oscilloscope", L"&Reset");
mvx::ResText RollMode(L"Oscilloscope", L"rollmode", L"Roll mode");
mvx::ResText StopOnError(L"Oscilloscope", L"stopOnError", L"Stop on error");
mvx::ResText StopOnVirtualOutput(L"Oscilloscope", L"stopOnVirtualOutput", L"Stop on v.output");
mvx::ResText AutoScale(L"Oscilloscope", L"autoScale", L"Auto scaling");
mvx::ResText ChannelOff(L"Oscilloscope", L"channelOff", L"Off");
mvx::ResText HelpRollMode(L"Oscilloscope", L"help.roll mode", L"Roll continuously, don't stop sampling");
mvx::ResText HelpStopOnError(L"Oscilloscope", L"help.stopOnError", L"Stop sampling on error");
mvx::ResText HelpStopOnVirtualOutput(L"Oscilloscope", L"help.stopOnVirtualOutput",
                                     L"Stop sampling on virtual output true");
mvx::ResText HelpAutoScale(L"Oscilloscope", L"help.auto scale",
                           L"Automatically adjust scaling\nto show all channels completely");
mvx::ResText HelpButtonStart(L"Oscilloscope", L"help.button start", L"Start sampling channels with current settings");
mvx::ResText HelpButtonStop(L"Oscilloscope", L"help.button stop", L"Stop sampling\nKeep acquired samples in memory");
mvx::ResText HelpButtonNew(L"Oscilloscope", L"help.button new", L"Clear acquisition memory and allow for new start");
// This count is worked out beforehand from duration and interval, whereas HelpSamples below
// describes what was really recorded. The two can differ, for example after a recording is stopped
// early.
mvx::ResText HelpSamplesNew(L"Oscilloscope", L"help.samples new",
                            L"Number of samples calculated from\nsampling duration and sampling interval");
mvx::ResText HelpSamples(L"Oscilloscope", L"help.samples", L"Number of samples actually sampled");

mvx::ResText InternalControlsTitle(L"InternalOscilloscope", L"controls.titel", L"Internal Oscilloscope Control");
mvx::ResText InternalConfigure(L"InternalOscilloscope", L"configure", L"Configure");
mvx::ResText InternalPlay(L"InternalOscilloscope", L"play", L"Play");
mvx::ResText InternalPause(L"InternalOscilloscope", L"pause", L"Pause");
mvx::ResText InternalGetData(L"InternalOscilloscope", L"getData", L"Get Data");
mvx::ResText InternalGetDataStop(L"InternalOscilloscope", L"getDataStop", L"Stop Get Data");

// $1 is the file's name. The wording promises an unchanged file, so it fits only a save that
// leaves the old content in place when it fails.
mvx::ResText SaveFailed(L"Oscilloscope", L"error.save failed", L"The file \"$1\" could not be written; it is left as it was.");
// $1 is the rejected input and $2 the value kept, so the order of the arguments matters: "abc" and
// "5" give "abc" as the refused text and 5 as the one that stays.
mvx::ResText ValueNotTaken(L"Oscilloscope", L"error.value not taken", L"\"$1\" is not a value here; the old value $2 stays.");

}  // namespace scopetext
