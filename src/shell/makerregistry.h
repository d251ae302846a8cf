#pragma once

// The one place where the program's makers are registered. The layers above
// the shell (parameter editor, control items, views, oscilloscope, dialogs,
// second family) cannot be reached from the shell or below; each hands its
// makers over here in its own registration function, which the program
// calls once before the toolkit starts (RegisterProgram,
// src/app/registerprogram.h). Control items are registered by type name
// with ControlItemFactory (shell/controlitemfactory.h).
//
// The layers below the shell keep one small interface each
// (files/guiservices.h, texts/reporterror.h, comm/secondfamily.h,
// documents/documentdialogs.h, the second family's document class and read
// dialog); only this registry fills them, so that a new view, item kind or
// dialog is one file pair and one registration. What the layers above need
// of the second family (its port lists, its reply to the wizard's start)
// is kept here and read from here.
//
// Every registration takes a null maker too: that takes the maker out
// again, and its user falls back to its stand-in (a plain tool frame, no
// parameter frame, no menu, no item, the documents' own question boxes).

#include "comm/secondfamily.h"
#include "documents/documentdialogs.h"
#include "files/filedialogs.h"
#include "files/guiservices.h"
#include "texts/reporterror.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

// What the port selection lists of the second family's connections.
struct SecondFamilyPortLists {
    wxArrayString (*listOpenPorts)() = nullptr;
    std::vector<int32_t> (*listDrivesOnPort)(const wxString& address) = nullptr;
};

class InverterDocViewFrame;
class InverterDocument;
class InverterParameterObjectVector;
class InverterView;
class InverterViewParameter;
class MainPanel;
class wxClassInfo;
class wxDialog;
class wxDocument;
class wxMenu;
class wxWindow;

namespace SPF {
class SPF_QD;
}

class MakerRegistry {
public:
    // (document, view, parent, title, window name) -> the tool frame of one
    // InverterView::FrameType.
    using ToolFrameMaker = InverterDocViewFrame* (*)(InverterDocument* document, InverterView* view,
                                                     wxWindow* parent, const wxString& title, const wxString& name);
    // (frame kind, second value, document, view, parent, title, window name)
    // -> the parameter editor's frame.
    using ParameterFrameMaker = wxWindow* (*)(int32_t frameKind, int32_t value, wxDocument* document,
                                              InverterViewParameter* view, wxWindow* parent, const wxString& title,
                                              const wxString& name);
    // (document, filter group, parent) -> the main frame's parameter page
    // for that group.
    using ParameterPageMaker = MainPanel* (*)(InverterDocument* document, int32_t filterGroup, wxWindow* parent);
    // (document, parent, window name) -> the main panel that the main frame
    // shows in its centre under one pane name ("ActualValues", "Control",
    // "ErrorState", "DeviceUtilization", "MultiPump", "Developer").
    using MainPanelMaker = MainPanel* (*)(InverterDocument* document, wxWindow* parent, const wxString& name);
    // (document, filter group, parent, title, window name) -> the modal
    // dialog of one filter group's parameters; the caller shows and
    // destroys it.
    using ParameterDialogMaker = wxDialog* (*)(InverterDocument* document, int32_t filterGroup, wxWindow* parent,
                                               const wxString& title, const wxString& name);
    // A new menu for the document; the caller owns it.
    using MenuMaker = wxMenu* (*)(InverterDocument* document);
    // (document, parent) -> shows one service dialog of the Device, Extra
    // or Help menu modally and answers its result.
    using ServiceDialogRunner = int32_t (*)(InverterDocument* document, wxWindow* parent);
    // (parent) -> true when the user confirmed.
    using QuestionFunction = bool (*)(wxWindow* parent);

    // The service dialogs the main frame opens.
    enum class ServiceDialog {
        About,
        AccessLevel,
        ProfinetName,
        BluetoothName,
        DeleteErrorHistory,
        ResetEthernetip,
        SelfCommissioning,
    };

    // (document, parent) -> the oscilloscope's control panel for the task
    // bar beside the main frame's scope page (online for a connection,
    // offline for a recording); null when the document has no scope model.
    using ScopeControlPanelMaker = wxWindow* (*)(InverterDocument* document, wxWindow* parent);

    // The menus of the main frame that come from the layers above.
    enum class DocumentMenu { Oscilloscope, Parameter };

    // Frames and menus of the layers above the shell. A frame type outside
    // the InverterView kinds is ignored.
    static void RegisterToolFrame(int32_t frameType, ToolFrameMaker maker);
    static void RegisterParameterFrame(ParameterFrameMaker maker);
    static void RegisterParameterPage(ParameterPageMaker maker);
    static void RegisterParameterDialog(ParameterDialogMaker maker);
    static void RegisterMenu(DocumentMenu menu, MenuMaker maker);
    static void RegisterMainPanel(const wxString& paneName, MainPanelMaker maker);
    static void RegisterScopeControlPanel(ScopeControlPanelMaker maker);

    static ToolFrameMaker GetToolFrameMaker(int32_t frameType);
    static ParameterFrameMaker GetParameterFrameMaker();
    static ParameterPageMaker GetParameterPageMaker();
    static ParameterDialogMaker GetParameterDialogMaker();
    static MenuMaker GetMenuMaker(DocumentMenu menu);
    static MainPanelMaker GetMainPanelMaker(const wxString& paneName);
    static ScopeControlPanelMaker GetScopeControlPanelMaker();

    static void RegisterServiceDialog(ServiceDialog dialog, ServiceDialogRunner runner);
    static ServiceDialogRunner GetServiceDialogRunner(ServiceDialog dialog);
    // The question before the error state view clears the drive's error
    // history; without one the view asks with a plain Yes/No box.
    static void RegisterDeleteErrorHistoryQuestion(QuestionFunction question);
    static QuestionFunction GetDeleteErrorHistoryQuestion();

    // The dialogs that the documents ask for (documents/documentdialogs.h).
    static void RegisterSelectComPortDialog(SelectComPortDialogFunction dialog);
    static void RegisterControlWarningDialog(ControlWarningDialogFunction dialog);
    static void RegisterDifferentParameterValuesDialog(DifferentParameterValuesDialogFunction dialog);
    // The data-transfer dialogs of the device commands.
    static void RegisterTransferDialogs(const TransferDialogs& dialogs);

    // What the family-neutral communication functions need of the second
    // drive family (comm/secondfamily.h).
    static void RegisterSecondFamily(const SecondFamilyServices& services);

    // The second family's own transfers. They join the main family's
    // (RegisterTransferDialogs) in whichever order the two come: a non-null
    // runner takes that member, and the parameter write goes to the family's
    // own write for the vectors it owns, to the main family's for the rest.
    struct SecondFamilyTransfers {
        decltype(TransferDialogs::readParameterList) readParameterList = nullptr;
        decltype(TransferDialogs::resetParameterSet) resetParameterSet = nullptr;
        decltype(TransferDialogs::downloadSecondFamilyFile) downloadSecondFamilyFile = nullptr;
        bool (*ownsVector)(InverterParameterObjectVector* vector) = nullptr;
        decltype(TransferDialogs::writeParameters) writeParameters = nullptr;
    };
    static void RegisterSecondFamilyTransfers(const SecondFamilyTransfers& transfers);
    // The ports that the port selection lists for the second family.
    static void RegisterSecondFamilyPorts(const SecondFamilyPortLists& lists);
    static const SecondFamilyPortLists& GetSecondFamilyPorts();
    // The second family's device document class (shell/doctemplates.h).
    static void RegisterSecondFamilyDocumentClass(wxClassInfo* classInfo);
    // The second family's read dialog (documents/readparametersdialog.h).
    static void RegisterSecondFamilyReadDialog(int (*run)(wxWindow* parent, InverterDocument* document));
    // The event type in which the second family answers the wizard's start
    // command, and how to read its result; a null result reads 1.
    using StartReplyResult = int32_t (*)(const wxEvent& event);
    static void RegisterSecondFamilyStartReply(wxEventType type, StartReplyResult result);
    static wxEventType GetSecondFamilyStartReplyType();
    static StartReplyResult GetSecondFamilyStartReplyResult();

    // The first customer command of the main frame: runs its modal dialog
    // over the given parent.
    using CustomToolDialog = void (*)(wxWindow* parent);
    static void RegisterCustomToolDialog(CustomToolDialog dialog);
    static CustomToolDialog GetCustomToolDialog();

    // The window services of the file and text layer (files/guiservices.h):
    // the console until the toolkit's GUI exists, then the GUI library's
    // message dialog and window helpers; or the given services (a null
    // member keeps what is served).
    static void ServeWindowsFromConsole();
    static void ServeWindowsFromGuiLibrary();
    static void ServeWindowsWith(const mvx::GuiServices& services);
    // The program's error report behind ReportError (texts/reporterror.h).
    static void RegisterErrorReporter(ErrorReporter reporter);

    // Seams for tests, never filled by the program: the driver of simulator
    // ports (comm/spfconnection.h) and the answer to every file dialog in
    // place of the user (files/filedialogs.h); null or empty restores the
    // program's own.
    static void RegisterSimulationDriverFactory(SPF::SPF_QD* (*factory)());
    static void RegisterFileDialogAnswer(mvx::FileDialogAnswer answer);
};
