/*
 * Opens the utilisation view as a separate window. Make creates the frame, the constructor hands
 * title and name to PanelViewFrame and has it build the content at kWidth by kHeight, and the
 * destructor stores the window's geometry.
 */
#include "views/deviceutilizationframe.h"

#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "texts/apptexts.h"
#include "views/deviceutilizationpanel.h"


wxIMPLEMENT_ABSTRACT_CLASS(DeviceUtilizationFrame, InverterDocViewFrame);

// The new frame is returned as a bare pointer and no reference to it is kept here.
InverterDocViewFrame* DeviceUtilizationFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                                   const wxString& title, const wxString& name) {
    return new DeviceUtilizationFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize,
                                      wxDEFAULT_FRAME_STYLE, name);
}

// The position, size and style asked for give way to the defaults.
DeviceUtilizationFrame::DeviceUtilizationFrame(InverterDocument* document, wxView* view, wxWindow* parent,
                                               const wxString& title, const wxPoint&, const wxSize&, long,
                                               const wxString& name)
    : PanelViewFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, name,
                     ExitMode::DetachThenClose) {
    // The menu is named as the main window's menu names the view.
    BuildWithFileMenu(apptext::MenuTasksDeviceutilization.GetText(), wxSize(kWidth, kHeight));
}

// The geometry has to be read here, before the base destructors take the window itself down.
DeviceUtilizationFrame::~DeviceUtilizationFrame() { mvx::SaveWindowGeometry(this); }
