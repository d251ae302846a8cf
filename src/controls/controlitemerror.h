#pragma once

// The drive's errors and warnings as a counted list with a Reset button
// that acknowledges the stored errors at the drive. It always reads the
// four error and state words together, whatever its own parameter is, and
// in the side bar shows at most three rows and hides its list while there
// is no error.

#include "comm/replyrelay.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

#include <cstdint>
#include <vector>

class wxButton;
class wxListCtrl;
class wxStaticText;

class ControlItemError : public ControlItem {
public:
    // Rows the side bar shows at most.
    static constexpr int kSideBarRows = 3;

    ControlItemError(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxString& name = L"ControlItem");
    ~ControlItemError() override;

    void RequestValue() override;
    // Leaves the old document and follows the new one's four words.
    void AttachDocument(InverterDocument* document) override;
    // Rebuilds the list when one of the four words changed since the last
    // time; does nothing without a document.
    void UpdateFromDocument();

    int GetCount() const { return m_count; }
    wxListCtrl* GetList() const { return m_list; }
    wxButton* GetResetButton() const { return m_reset; }
    wxStaticText* GetHeader() const { return m_header; }
    bool AcceptsFocus() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void AddRow(const wxString& number, const wxString& message, bool bold, bool warning);
    void ShowListInSideBar(bool show);
    void OnParameterChanged(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void ForwardDoubleClick(wxMouseEvent& event);
    void OnListSize(wxSizeEvent& event);

    wxStaticText* m_header = nullptr;
    wxListCtrl* m_list = nullptr;
    wxButton* m_reset = nullptr;
    OwnReplyRelay m_relay{this};
    std::vector<uint32_t> m_watched;
    uint32_t m_lastState1 = 0xFFFFFFFFu;
    uint32_t m_lastState2 = 0xFFFFFFFFu;
    uint32_t m_lastError1 = 0xFFFFFFFFu;
    uint32_t m_lastError2 = 0xFFFFFFFFu;
    uint32_t m_warnings1 = 0;
    uint32_t m_warnings2 = 0;
    int m_count = 0;
    bool m_sideBar = false;
};
