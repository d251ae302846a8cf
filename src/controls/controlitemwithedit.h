#pragma once

// A number, IPv4 address or text parameter as a row: number, caption and
// a value-with-unit field that writes what the user enters back to the
// document. A device value not refreshed for over 2000 ms turns grey; a
// one-shot timer brings the refresh that greys a value once it is due.

#include "controls/itemsupport.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

#include <wx/timer.h>

class wxStaticText;

namespace mvx {
class CheckBox;
class TextWithUnitCtrl;
}  // namespace mvx

class ControlItemWithEdit : public ControlItem {
public:
    // Older than this a device value counts as stale; the re-check comes
    // this much later than the value would turn stale.
    static constexpr uint64_t kStaleAfterMs = 2000;
    static constexpr uint64_t kRecheckMarginMs = 50;

    ControlItemWithEdit(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = wxASCII_STR(wxPanelNameStr));

    mv::Value GetValue() const override;
    void SetValue(const mv::Value& value) override;

    void UpdateFromDocument();

    mvx::TextWithUnitCtrl* GetField() const { return m_field; }
    wxStaticText* GetCaptionControl() const { return m_captionControl; }
    wxStaticText* GetNumberControl() const { return m_numberControl; }
    mvx::CheckBox* GetCheckBox() const { return m_checkBox; }
    const itemsupport::DataSetMarker& GetDataSetMarker() const { return m_dataSet; }
    wxTimer& GetStaleTimer() { return m_staleTimer; }

protected:
    wxSize DoGetBestSize() const override;

private:
    enum class FieldKind { Plain, Double, Int32 };

    bool IsIpAddress() const;
    void OnDocumentEvent(wxCommandEvent& event);
    void OnFieldCommit(wxCommandEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnStaleTimer(wxTimerEvent& event);

    mvx::TextWithUnitCtrl* m_field = nullptr;
    FieldKind m_fieldKind = FieldKind::Plain;
    wxString m_caption;
    wxStaticText* m_numberControl = nullptr;
    wxStaticText* m_captionControl = nullptr;
    mvx::CheckBox* m_checkBox = nullptr;
    itemsupport::DataSetMarker m_dataSet;
    wxString m_property;
    wxTimer m_staleTimer;
};
