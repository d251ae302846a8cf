#pragma once

// The developer window's content: the drive's lookup table (header,
// coefficients, 8 x 8 values, the UNIVERSAL and TERAVON lists) and pulse
// map in grids and value-list texts, the Read and Write buttons that move
// them between the drive and the document, and the buttons that keep the
// lookup table and the parameter records in ".bin" files. The values live
// in the document; the controls show them.

#include "comm/driveids.h"
#include "comm/lookuptablecommand.h"
#include "comm/replyrelay.h"

#include <wx/panel.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <vector>

class wxBoxSizer;

class InverterDocument;
class KestroSendLUTDataReplyWxEvent;
class KestroSendPulsMapDataReplyWxEvent;
class LookupTableImage;
class wxActivityIndicator;
class wxButton;
class wxGrid;
class wxGridEvent;
class wxSizer;
class wxTextCtrl;
namespace mv {
class Value;
}

class DeveloperPanel : public wxPanel {
public:
    static constexpr int kTimerMs = 200;

    static constexpr uint32_t kPulsMapGroup = 28;
    static constexpr size_t kPulsMapValues = KestroSetSendPulsMapCommand::kMapSize / 4;

    // Chooses the path of a ".bin" file: (save, title, default file name)
    // -> the path, empty when cancelled. Null: the toolkit's file dialogs.
    using FileChooser = std::function<wxString(bool save, const wxString& title, const wxString& defaultName)>;
    static void SetFileChooser(FileChooser chooser);

    DeveloperPanel(InverterDocument* document, wxWindow* parent, const wxString& name = L"panel");
    ~DeveloperPanel() override;

    // Leaves the old document's notifications and keeps the new one.
    virtual void SetDocument(InverterDocument* document);
    InverterDocument* GetDocument() const { return m_document; }

    // Images of the document's current values.
    KestroSetSendLUTCommand::Header BuildLUTHeader() const;
    KestroSetSendLUTCommand::Table BuildLUTTable() const;
    KestroSetSendPulsMapCommand::PulsMap BuildPulsMap() const;
    // Every control from the document.
    void ReloadAll();

    // The file operations behind the file buttons, for a chosen path.
    bool WriteLutBinFile(const wxString& path);
    bool ReadLutBinFile(const wxString& path);
    bool WriteParameterBinFile(const wxString& path, bool motorOnly);
    // The name the save dialogs offer: the table number, "-" and the name.
    wxString DefaultFileName(const wxString& suffix) const;

    wxGrid* GetHeaderGrid() const { return m_headerGrid; }
    wxGrid* GetCoefficientGrid() const { return m_coefficientGrid; }
    wxGrid* GetLutGrid() const { return m_lutGrid; }
    wxTextCtrl* GetUniversalText() const { return m_universalText; }
    wxTextCtrl* GetTeravonText() const { return m_teravonText; }
    wxTextCtrl* GetPulsMapText() const { return m_pulsMapText; }
    wxButton* GetReadButton() const { return m_readButton; }
    wxButton* GetWriteButton() const { return m_writeButton; }
    wxActivityIndicator* GetActivityIndicator() const { return m_activity; }
    bool IsBusy() const { return m_busy; }

private:
    // One of the three value lists.
    struct ListInfo {
        int textId;
        uint32_t firstId;
        size_t length;
        uint32_t countId;  // 0: none
        int countRow;
        const wchar_t* title;
        const wchar_t* caption;
    };
    static const ListInfo* FindList(int textId);
    wxTextCtrl* TextOf(const ListInfo& list) const;

    void CreateControls();
    // The value lists and the button rows as wide as the pane shows: the
    // lookup table may need a sideways bar, they need none.
    int ShownRoom() const;
    void ArrangeButtons(int width);
    void FollowShownRoom();
    void OnPaneSize(wxSizeEvent& event);
    wxSizer* CreateHeaderGrid();
    wxSizer* CreateCoefficientGrid();
    wxSizer* CreateLUTGrid();
    wxSizer* CreateValueListBox(const ListInfo& list, wxTextCtrl*& text);
    void CollectLutValues();
    void FillHeaderGrid();
    void FillCoefficientGrid();
    void FillLUTGrid();
    void FitGridColumns(wxGrid* grid);
    void FillValueListText(const ListInfo& list);
    void StoreValueList(const ListInfo& list, const std::vector<uint32_t>& values);
    // Every value a panel stores goes this one road.
    void Store(uint32_t id, const mv::Value& value);
    bool Holds(uint32_t id) const;
    void StartActivity();
    void StopActivity();
    void SetBusy(bool busy);
    // Tells the user, with the list's caption, why a text was refused.
    void Refuse(const wxString& message, const wxString& caption);
    void StoreImage(const LookupTableImage& image);
    wxString ChoosePath(bool save, const wxString& title, const wxString& defaultName);

    void OnParameterChanged(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnHeaderCellChanging(wxGridEvent& event);
    void OnCoefficientCellChanging(wxGridEvent& event);
    void OnLUTCellChanging(wxGridEvent& event);
    void OnValueListTextEnter(wxCommandEvent& event);
    void OnValueListKillFocus(wxFocusEvent& event);
    void OnReadButton(wxCommandEvent& event);
    void OnWriteButton(wxCommandEvent& event);
    void OnWriteLutBinFileButton(wxCommandEvent& event);
    void OnReadLutBinFileButton(wxCommandEvent& event);
    void OnWriteParameterBinFileButton(wxCommandEvent& event);
    void OnWriteMotorParameterBinFileButton(wxCommandEvent& event);
    void OnSendLUTReply(KestroSendLUTDataReplyWxEvent& event);
    void OnSendPulsMapReply(KestroSendPulsMapDataReplyWxEvent& event);

    wxWeakRef<InverterDocument> m_document;
    // The page may close before the drive has taken a table.
    OwnReplyRelay m_relay{this};
    wxGrid* m_headerGrid = nullptr;
    wxGrid* m_coefficientGrid = nullptr;
    wxGrid* m_lutGrid = nullptr;
    wxTextCtrl* m_universalText = nullptr;
    wxTextCtrl* m_teravonText = nullptr;
    wxTextCtrl* m_pulsMapText = nullptr;
    wxButton* m_readButton = nullptr;
    wxButton* m_writeButton = nullptr;
    wxButton* m_writeLutBinButton = nullptr;
    wxButton* m_readLutBinButton = nullptr;
    wxButton* m_writeParameterBinButton = nullptr;
    wxButton* m_writeMotorParameterBinButton = nullptr;
    wxActivityIndicator* m_activity = nullptr;
    // The buttons and the activity indicator in their order, and the rows
    // they stand in.
    std::vector<wxWindow*> m_rowWindows;
    wxBoxSizer* m_buttonRows = nullptr;
    // The scrolling pane whose width the lists and buttons follow.
    wxWeakRef<wxWindow> m_pane;
    int m_shownRoom = -1;
    wxTimer m_timer;
    std::vector<float> m_lutValues;
    // The indicator runs while a read or the sends are under way.
    bool m_busy = false;
    int m_pendingSends = 0;
    bool m_storingList = false;
};
