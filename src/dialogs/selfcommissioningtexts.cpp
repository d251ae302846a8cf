/*
 * Defines the text objects shown by the self-commissioning wizard, each built from the domain
 * L"SelfComm", a key and an English text. A macro supplies the domain, so an entry states only its
 * name, key and text. The objects have external linkage and match the extern declarations in the
 * header, so a text that is added, renamed or removed here must change there too. A $1 stays in
 * the stored text until a caller fills it, and Brand() delivers the brand name for that purpose.
 */
#include "dialogs/selfcommissioningtexts.h"

#include "texts/apptexts.h"

namespace selfcomtext {

// Spelling the domain once keeps the entries together under it. The macro is undefined after the
// last entry, so its name does not reach the code below.
#define SELFCOMM_TEXT(name, key, text) mvx::ResText name(L"SelfComm", key, text)

SELFCOMM_TEXT(Title, L"title", L"Self Commissioning");
SELFCOMM_TEXT(Intro, L"intro",
              L"The $1 Self Commissioning is a process that automatically sets the motor parameters.\nIt will start "
              L"the inverter and measure the connected motor to identify its parameters.\n\nThis wizard will guide "
              L"you through this process.");
// The wording expects an inverter state at $1, not the brand, so whoever fills this text has to
// pass the name of a state.
SELFCOMM_TEXT(Release, L"release",
              L"To allow for measurement the inverter must be in state $1, \nthus the release input must be asserted.");
SELFCOMM_TEXT(AssertRelease, L"assertrelease", L"Please assert the release input!");
SELFCOMM_TEXT(ErrorRelease, L"errorrelease", L"Please clear faults!");
SELFCOMM_TEXT(UnknownState, L"unknownstate", L"Self commissioning not possible for this state");
SELFCOMM_TEXT(Standstill, L"standstill", L"Correct measurement is possible in standstill only.");
SELFCOMM_TEXT(StandstillOk, L"standstillok", L"Please make sure that the motor doesn't rotate.");
SELFCOMM_TEXT(AssertStandstill, L"assertstandstill", L"Please switch off the inverter!");
SELFCOMM_TEXT(Start, L"start",
              L"The $1 Self Commissioning is ready to start. This will activate the inverter output!\nIt, too, might "
              L"cause the motor to turn!\n\nPlease press button \"Next\" to start.");
SELFCOMM_TEXT(Activating, L"activating", L"Activating measurement ...\n\nPlease stand by.");
SELFCOMM_TEXT(Active, L"active", L"Measurement active ...\n\nPlease stand by.");
SELFCOMM_TEXT(Init, L"init", L"Initializing parameters ...\n\nPlease stand by.");
SELFCOMM_TEXT(Done, L"done", L"The $1 Self Commissioning is finished sucessfully.");
SELFCOMM_TEXT(Score, L"score", L"Score:");
SELFCOMM_TEXT(SaliencyRatio, L"saliencyRatio", L"Saliency Ratio:");
SELFCOMM_TEXT(Harmonics, L"harmonics", L"Harmonics:");
SELFCOMM_TEXT(Rate0, L"rate0", L"(No Rating)");
SELFCOMM_TEXT(Rate1, L"rate1", L"(Very good with SelfCom)");
SELFCOMM_TEXT(Rate2, L"rate2", L"(Average with SelfCom)");
SELFCOMM_TEXT(Rate3, L"rate3", L"(Reduced with SelfCom, Testbench recommended)");
SELFCOMM_TEXT(Rate4, L"rate4", L"(Testbench required, good chances)");
SELFCOMM_TEXT(Rate5, L"rate5", L"(Testbench required, bad chances)");
// The keys of this text and the next contain a space. A key is an identifier and not wording, so
// tidying it up would change what the text is known by.
SELFCOMM_TEXT(ErrorActivate, L"error activate", L"ERROR:\nThe $1 Self Commissioning cannot be activated.");
SELFCOMM_TEXT(ErrorConnection, L"error connection", L"ERROR:\nThe connection to the device is lost!");
SELFCOMM_TEXT(ConfigBasic, L"configbasic", L"Basic Parameters:");
SELFCOMM_TEXT(Pause, L"pause",
              L"During the following commissioning step, current pulses up to curr.limit.fix will\nbe applied to the "
              L"motor, which will lead to respective torque values for a few\nmilliseconds each.\n\nPlease confirm, "
              L"that you would like to proceed.\n");
SELFCOMM_TEXT(PausePmaSynRm, L"pausePMASynRM",
              L"The connected motor shows a high ratio of reluctance torque. We recommend\nblocking the motor shaft "
              L"in order to avoid parameter identification errors in\nthe following step.\n");
SELFCOMM_TEXT(PausePmaSynRmWarning, L"pausePMASynRMwarning",
              L"This kind of motor has a risk of beeing permanently demagnetized!\nPlease refer to the operating "
              L"manual for further instructions on\nthe self commissioning process for motors of type PMaSynRM,\n"
              L"before you proceed!");
SELFCOMM_TEXT(SelfComError, L"selfcomerror", L"Self Commissioning failed.");
SELFCOMM_TEXT(SelfComResults, L"selfcomresults", L"Identified parameters");

#undef SELFCOMM_TEXT

// The name is fetched at each call and not copied into a global here, because the order in which
// globals of different source files are initialised is not fixed.
wxString Brand() { return apptext::BrandName.GetText(); }

}  // namespace selfcomtext
