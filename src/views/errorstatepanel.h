#pragma once

// The content of the error state view: the active errors of the drive in
// an error list item and, below, the error history in a notebook with the
// stored events newest first ("Chronology") and how often each error
// occurred ("Counters"), with a button that clears the history in the
// drive. The lists are rebuilt only when their content changed, so that
// the user's selection survives unchanged refresh passes.

#include "comm/driveids.h"
#include "comm/replyrelay.h"
#include "documents/commandids.h"
#include "gui/windowhelpers.h"

#include <wx/panel.h>
#include <wx/weakref.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class ControlItem;
class InverterDocument;
class KestroDeleteErrorHistoryReplyWxEvent;
class KestroErrorAckReplyWxEvent;
class wxBoxSizer;
class wxButton;
class wxListCtrl;
class wxNotebook;
class wxSizer;
class wxSizerItem;

class ErrorStatePanel : public wxPanel {
public:
    // The id whose notification ends a read pass: it needs no drive request
    // and reads complete in queue order.

    struct HistoryEntry {
        uint32_t number = 0;
        uint32_t timeStamp = 0;
        uint32_t activeTime = 0;
        uint32_t visible = 1;
        uint32_t id = 0;
        bool operator==(const HistoryEntry&) const = default;
    };
    struct CounterEntry {
        uint32_t number = 0;
        uint32_t count = 0;
        uint32_t id = 0;
        bool operator==(const CounterEntry&) const = default;
    };
    struct ExtraColumn {
        wxString property;
        wxString unit;
        int32_t decimals = -1;
        wxString title;
    };

    ErrorStatePanel(InverterDocument* document, wxWindow* parent, const wxString& name = L"panel");
    ~ErrorStatePanel() override;

    // Leaves the old document's notifications and keeps the new one (may be
    // null), whose read passes it then follows.
    virtual void SetDocument(InverterDocument* document);
    // The reads of one refresh pass, ended by the read of SPF::Id::kErrorStateBatchEnd.
    void RequestValues();
    void ShowHistory(bool show);

    void RefreshChronology();
    void RefreshCounters();

    // The width at which the panel shows everything whole side by side: the
    // active errors, the history's heading row and the lists' columns up to
    // and with the message (the counters' count too).
    int GetWholeWidth() const;
    // The width the panel asks of the window it lies in: as GetWholeWidth,
    // with a message column no wider than a long message needs, so that a
    // message of a paragraph does not take the window's side panes away.
    int GetContentWidth() const;
    // In a panel of this width too narrow for both side by side, the
    // history's heading row stacks its title over the operating time.
    void ArrangeHeading(int width);
    bool Layout() override;

    // Slots in time-stamp order, largest first; a slot read later goes
    // before an earlier one of the same time stamp, except that the first
    // slot stays ahead of the last (the drive's ring wraps there).
    static void InsertInChronology(std::vector<HistoryEntry>& list, const HistoryEntry& entry);
    static wxString FormatSeconds(uint32_t seconds);

    InverterDocument* GetDocument() const { return m_document.get(); }
    ControlItem* GetActiveErrorItem() const { return m_activeErrors; }
    wxListCtrl* GetChronologyList() const { return m_chronology; }
    wxListCtrl* GetCountersList() const { return m_counters; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxButton* GetClearButton() const { return m_clear; }
    bool IsHistoryShown() const { return m_historyShown; }
    const std::vector<HistoryEntry>& GetChronologyEntries() const { return m_chronologyEntries; }
    const std::vector<CounterEntry>& GetCounterEntries() const { return m_counterEntries; }
    const std::vector<ExtraColumn>& GetExtraColumns() const { return m_extraColumns; }

private:
    // The least size is that of what is shown now; true when it changed.
    bool FollowShownMinSize();
    void BuildExtraColumns();
    void BuildLayout();
    bool HasActiveTime() const;
    std::vector<wxString> ChronologyRow(const HistoryEntry& entry) const;
    void OnReadComplete(wxCommandEvent& event);
    void OnAcknowledgeReply(KestroErrorAckReplyWxEvent& event);
    void OnDeleteReply(KestroDeleteErrorHistoryReplyWxEvent& event);
    void OnClearHistory(wxCommandEvent& event);
    void OnListSize(wxSizeEvent& event);
    // Widens the list's columns to the texts it shows, until the user sizes
    // a column of it (or had sized them last time).
    void FitColumns(wxListCtrl* list, const std::vector<std::vector<wxString>>& shown);
    // The message column takes what the columns the user needs in view
    // leave it, up to its widest text and no less than its heading.
    void FitMessageColumn(wxListCtrl* list);
    int MessageColumn(const wxListCtrl* list) const;
    // The widths of the columns that stay in view beside the message.
    int KeyColumnsWidth(const wxListCtrl* list) const;
    bool IsUserSized(const wxListCtrl* list) const;
    // The widths of GetWholeWidth, the messages counted up to `messageCap`.
    int WidthWithMessagesUpTo(int messageCap) const;
    // What the notebook adds around a page's width; asking the theme costs
    // more than the rest of a refresh pass, so it is kept until the theme or
    // the resolution changes.
    int NotebookFrameWidth() const;
    // The width of a long message in the panel's font.
    int LongMessageWidth() const;
    // A heading's or cell's width in a window's font with a column's
    // margins. Each pass fits the columns to the cells it wrote and the page
    // to its lists' messages: the texts are measured once per window while
    // its font stays.
    int HeadingWidth(const wxWindow* window, const wxString& text) const;
    void ForgetMeasures(wxEvent& event);
    // Lays the parent out again when the content width changed: its margins
    // and the room it asks for follow it.
    void TellContentWidth();

    wxWeakRef<InverterDocument> m_document;
    ControlItem* m_activeErrors = nullptr;
    wxListCtrl* m_chronology = nullptr;
    wxListCtrl* m_counters = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxSizer* m_historySizer = nullptr;
    wxBoxSizer* m_heading = nullptr;
    wxSizerItem* m_activeItem = nullptr;
    wxSizerItem* m_historyItem = nullptr;
    wxWindow* m_historyTitle = nullptr;
    wxWindow* m_operatingTime = nullptr;
    wxButton* m_clear = nullptr;
    // The page may close before the drive answers.
    OwnReplyRelay m_relay{this};
    bool m_historyAllowed = false;
    bool m_historyShown = true;
    bool m_mp = false;
    // The lists whose column widths the user chose: they are not fitted.
    std::vector<const wxListCtrl*> m_userSized;
    // The column widths each list was built with, stored again for a list
    // the user left alone: the widths fitted to one session's texts are no
    // choice of the user's.
    std::vector<std::vector<int>> m_builtWidths;
    // The widest message text of each list, with its margin.
    int m_chronologyMessageNeed = 0;
    int m_countersMessageNeed = 0;
    int m_toldContentWidth = 0;
    mutable int m_notebookFrame = -1;
    mutable std::unordered_map<const wxWindow*, mvx::KeptTextExtents> m_textExtents;
    std::vector<HistoryEntry> m_chronologyEntries;
    // The formatted rows of m_chronologyEntries, and the cells each list
    // shows.
    std::vector<std::vector<wxString>> m_chronologyRows;
    std::vector<std::vector<wxString>> m_chronologyShown;
    std::vector<std::vector<wxString>> m_countersShown;
    std::vector<CounterEntry> m_counterEntries;
    std::vector<ExtraColumn> m_extraColumns;

    wxDECLARE_ABSTRACT_CLASS(ErrorStatePanel);
};
