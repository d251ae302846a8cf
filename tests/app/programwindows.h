#pragma once

// The program's windows in the test process, built as the program builds
// them: every layer's makers registered, the program folder's resources,
// pages, protocol library and drive-support stand-in, the document
// templates of a document manager, and a main window per document. A
// document comes from one of the sources the program is used with: no
// document, the built-in simulator, a drive (the drive peer), a drive of
// the second family (the stand-in library) or an oscilloscope recording.
// Modal dialogs opened meanwhile are shown, handed to a look of the
// test's own and cancelled, instead of running their own loop.

#include "documents/documentfixture.h"
#include "gui/docmanager.h"
#include "shell/doctemplates.h"
#include "tools/drivepeer.h"

#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class InverterDocument;
class MainFrame;
class wxDialog;
class wxTopLevelWindow;

namespace apptest {

enum class Source {
    None,               // the welcome page
    Simulator,          // the shipped demonstration file on the simulator
    Drive,              // the drive peer over TCP
    TwoProcessorDrive,  // the drive peer's drive with lookup table and pulse map
    SecondFamily,       // drive 1 of the stand-in library (variant A)
    SecondFamilyB,      // drive 2 of the stand-in library (variant B)
    Recording,          // the shipped oscilloscope recording
};
const char* SourceName(Source source);

// Shows each modal dialog that the code under test runs, lets the look see
// it and ends it with Cancel, without running its loop.
class ModalLook : public wxModalDialogHook {
public:
    explicit ModalLook(std::function<void(wxDialog*)> look);
    ~ModalLook() override;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> m_look;
};

class ProgramWindows : public doctest::DocumentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the source's document in a main window of the given size,
    // placed in the bottom right corner of the work area (where a dialog
    // placed beside it has the least room), and waits until the document
    // is read. Skips the test when the drive peer cannot listen.
    void Open(Source source, int32_t accessLevel);
    void Resize(const wxSize& size);
    // The working access level changed as the access level dialog changes
    // it: the main window is built anew for it.
    void ChangeAccessLevel(int32_t level);
    // The language changed as Extra > Language changes it ("de_DE",
    // "en_US"): every main window is built anew in it.
    void ChangeLanguage(const wxString& languageId);

    // Lets pending events run until the window's layout has stood still
    // for the time given.
    static constexpr long kStillMs = 300;
    static void Settle(wxWindow* window, long stillMs = kStillMs);
    // The top-level windows shown now, other than the main window.
    std::vector<wxTopLevelWindow*> OtherWindows() const;
    // Closes every top-level window other than the main window.
    void CloseOtherWindows();
    // Sends the main window a menu command or a command string, as its
    // menus and pages do.
    void Command(int id);
    void CommandString(const wxString& text);
    // What the program's questions are answered with (No by default).
    static int& QuestionAnswer();

    std::unique_ptr<mvx::DocManager> manager;
    wxWeakRef<MainFrame> frame;
    wxWeakRef<InverterDocument> document;
    std::unique_ptr<drivepeer::Peer> peer;
    std::string peerAddress;
    std::string folder;

private:
    void WaitUntilRead();
    DocumentTemplates m_templates;
    bool m_templatesMade = false;
};

}  // namespace apptest
