#pragma once

// The status of a pump group as the connected drive reports it: one column
// per pump (at most six) with its function, bus address, state and errors,
// speeds, operating time and pressures, polled once a second, and a button
// that acknowledges the group's errors. A drive that is not in multi-pump
// operation, or is a slave, shows one line of text instead of the table.

#include "comm/driveids.h"
#include "comm/replyrelay.h"
#include "documents/commandids.h"

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>

class InverterDocument;
class KestroAckMultipumpErrorsReplyWxEvent;
class wxButton;
class wxGrid;
class wxSizer;
class wxStaticText;

class MultiPumpPanel : public wxPanel {
public:
    static constexpr int kPollMs = 1000;
    static constexpr int kRows = 8;
    static constexpr int kColumns = 6;

    // The record and the parameters the panel follows.

    MultiPumpPanel(InverterDocument* document, wxWindow* parent, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = L"panel");
    ~MultiPumpPanel() override;

    // Leaves the old document's notifications and follows the new one (may
    // be null: then the panel neither polls nor acknowledges).
    virtual void SetDocument(InverterDocument* document);
    InverterDocument* GetDocument() const { return m_document; }

    wxStaticText* GetModeText() const { return m_modeText; }
    wxGrid* GetStatusTable() const { return m_statusTable; }
    wxButton* GetAcknowledgeButton() const { return m_acknowledgeButton; }
    bool IsPolling() const { return m_pollTimer.IsRunning(); }

    // The text after the state text in pump i's status cell.
    wxString FormatPumpErrors(uint32_t pump) const;

private:
    void CreateControls();
    wxSizer* CreateStatusTable();
    void Subscribe();
    void UpdateMode();
    // The mode text broken into lines the width shown holds.
    void WrapModeText();
    int ModeTextRoom() const;
    void OnWatchedSize(wxSizeEvent& event);
    void UpdateTable();
    void UpdateAcknowledgeButton();
    void UpdatePressureTexts();
    void FillAsMaster();
    void FillAsSecondMaster();
    // The status cell and the speed and time rows of one column; false when
    // the pump's state is unknown, which ends the update.
    bool FillStatusCell(int column, uint32_t pump, double speed);
    // A slave's column: as the status cell, and no pressures.
    bool FillPumpColumn(uint32_t pump);
    void FillInactiveColumn(int column);
    // The pumps in use, bounded by the table's columns.
    uint32_t PumpCount() const;
    uint32_t UInt(uint32_t id) const;
    double Double(uint32_t id) const;
    wxString Unit(uint32_t id) const;

    void OnParameterChanged(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnAcknowledge(wxCommandEvent& event);
    void OnAcknowledgeReply(KestroAckMultipumpErrorsReplyWxEvent& event);

    wxWeakRef<InverterDocument> m_document;
    wxStaticText* m_modeText = nullptr;
    wxString m_modeLabel;
    static constexpr int kModeTextMargin = 10;
    // The scrolling pane whose width the mode text follows, when there is one.
    wxWeakRef<wxWindow> m_watchedPane;
    int m_modeRoom = -1;
    wxSize m_lastModeTextSize;
    wxGrid* m_statusTable = nullptr;
    wxString m_targetPressureText;
    wxString m_actualPressureText;
    wxTimer m_pollTimer;
    wxButton* m_acknowledgeButton = nullptr;
    // The page may close before the drive answers.
    OwnReplyRelay m_relay{this};

    wxDECLARE_CLASS(MultiPumpPanel);
};
