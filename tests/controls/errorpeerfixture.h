#pragma once

// A main-family document connected to the drive peer, read to its end,
// with the control items registered: the error views' tests set the
// drive's error words, history and counters on the peer and watch the
// views follow. Windows under test go on a frame of their own.

#include "controls/registercontrolitems.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestropeerfixture.h"
#include "files/guiservices.h"
#include "tools/drivetables.h"

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

namespace errortest {

// The texts of one list row, column by column.
inline std::vector<wxString> RowTexts(wxListCtrl* list, long row) {
    std::vector<wxString> texts;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        texts.push_back(list->GetItemText(row, c));
    return texts;
}

inline std::vector<wxString> Column(wxListCtrl* list, int column) {
    std::vector<wxString> texts;
    for (long r = 0; r < list->GetItemCount(); ++r)
        texts.push_back(list->GetItemText(r, column));
    return texts;
}

inline bool IsBold(wxListCtrl* list, long row) {
    const wxFont font = list->GetItemFont(row);
    return font.IsOk() && font.GetWeight() == wxFONTWEIGHT_BOLD;
}

// The answer the program's question boxes get while a test runs.
inline int& QuestionAnswer() {
    static int answer = wxID_NO;
    return answer;
}
inline int& QuestionsAsked() {
    static int asked = 0;
    return asked;
}
inline long& LastQuestionStyle() {
    static long style = 0;
    return style;
}

class ErrorPeerTest : public doctest::KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        if (IsSkipped())
            return;
        RegisterControlItems();
        QuestionsAsked() = 0;
        QuestionAnswer() = wxID_NO;
        mvx::GuiServices services{};
        services.showMessage = [](const wxString&, wxWindow*, const wxString&, long style) {
            ++QuestionsAsked();
            LastQuestionStyle() = style;
            return QuestionAnswer();
        };
        mvx::InstallGuiServices(services);
        host = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(60, 60), wxSize(700, 600));
        host->SetSizer(new wxBoxSizer(wxVERTICAL));
        host->Show();
    }
    void TearDown() override {
        if (host)
            host->Destroy();
        guitest::WaitFor([this] { return !host; });
        KestroPeerTest::TearDown();
    }

    // The drive peer with `drive`, the document connected and read.
    void Connect(const drivepeer::DriveDescription& drive = drivepeer::SmallestDrive()) {
        InstallDrive(drive);
        drivepeer::InstallErrorHistoryClear(*peer);
        ASSERT_TRUE(OpenDocument());
        ASSERT_TRUE(WaitUntilRead()) << "the document was not read from the peer";
    }
    void SetWords(const drivepeer::ErrorWords& words) {
        peer->WithState([&](drivepeer::DriveState& s) { drivepeer::SetErrorWords(s, words); });
    }
    // Until the document holds the four words as the drive reports them.
    bool WaitForWords(const drivepeer::ErrorWords& w, int timeoutMs = 10000) {
        return guitest::WaitFor(
            [&] {
                return document && document->GetParameterUInt(SPF::Id::kErrorWord1, L"value", 1) == w.error1 &&
                       document->GetParameterUInt(SPF::Id::kStateWord1, L"value", 1) == w.state1 &&
                       document->GetParameterUInt(SPF::Id::kErrorWord2, L"value", 1) == w.error2 &&
                       document->GetParameterUInt(SPF::Id::kStateWord2, L"value", 1) == w.state2;
            },
            timeoutMs);
    }
    // Adds a window to the host frame and lays it out.
    void Place(wxWindow* window) {
        host->GetSizer()->Add(window, 1, wxEXPAND);
        host->Layout();
    }

    wxWeakRef<wxFrame> host;
};

// Counts the notifications of one id; subscribed after the window under
// test, its count rising means the notification has reached that window.
class PassWatcher : public wxEvtHandler {
public:
    PassWatcher(InverterDocument* document, uint32_t id) : m_document(document) {
        document->Subscribe(this, 1, id);
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { ++count; });
    }
    ~PassWatcher() override {
        if (m_document)
            m_document->Unsubscribe(this);
    }
    int count = 0;

private:
    wxWeakRef<InverterDocument> m_document;
};

}  // namespace errortest
