/*
 * Hands the maker registry the address of one maker function per entry; no window is created here.
 * Tool frames are keyed by an InverterView value, main panels by a text name, and a view that has
 * both is entered twice.
 */
#include "views/registerviews.h"

#include "shell/inverterview.h"
#include "shell/makerregistry.h"
#include "views/actualvaluesframe.h"
#include "views/actualvaluesmainpanel.h"
#include "views/controlframe.h"
#include "views/controlmainpanel.h"
#include "views/developerframe.h"
#include "views/developermainpanel.h"
#include "views/deviceinfoframe.h"
#include "views/deviceutilizationframe.h"
#include "views/deviceutilizationmainpanel.h"
#include "views/errorstateframe.h"
#include "views/errorstatemainpanel.h"
#include "views/multipumpframe.h"
#include "views/multipumpmainpanel.h"

void RegisterViews() {
    // One line per view, added as each view is built.
    MakerRegistry::RegisterToolFrame(InverterView::FrameControl, &MakeControlFrame);
    // The key is plain text, so a misspelling still compiles, unlike a wrong enum value in the
    // tool frame entries. Code that looks the panel up has to use the same name.
    MakerRegistry::RegisterMainPanel(L"Control", &MakeControlMainPanel);
    MakerRegistry::RegisterToolFrame(InverterView::FrameActualValues, &MakeActualValuesFrame);
    MakerRegistry::RegisterMainPanel(L"ActualValues", &MakeActualValuesMainPanel);
    // Device info gets a tool frame only; the other views here also register a main panel.
    MakerRegistry::RegisterToolFrame(InverterView::FrameDeviceInfo, &DeviceInfoFrame::Make);
    MakerRegistry::RegisterToolFrame(InverterView::FrameErrorState, &ErrorStateFrame::Make);
    MakerRegistry::RegisterMainPanel(L"ErrorState", &ErrorStateMainPanel::Make);
    MakerRegistry::RegisterToolFrame(InverterView::FrameDeviceUtilization, &DeviceUtilizationFrame::Make);
    MakerRegistry::RegisterMainPanel(L"DeviceUtilization", &DeviceUtilizationMainPanel::Make);
    MakerRegistry::RegisterToolFrame(InverterView::FrameMultiPump, &MultiPumpFrame::Make);
    MakerRegistry::RegisterMainPanel(L"MultiPump", &MultiPumpMainPanel::Make);
    MakerRegistry::RegisterToolFrame(InverterView::FrameDeveloper, &DeveloperFrame::Make);
    MakerRegistry::RegisterMainPanel(L"Developer", &DeveloperMainPanel::Make);
}
