#pragma once

// The part that the PC setpoint and the setpoint controller share: the
// override box, caption, value field and slider, and the one rule through
// which every setpoint from the field, the slider or the keys is rounded,
// kept out of the dead band and inside the limits, and written.
//
// Writes to the drive are paced: while one setpoint is on its way, later
// ones are stored in the document only, and when the drive's answer comes
// the latest stored setpoint goes out. A drag thus puts at most one
// setpoint in flight and always ends with the drive at the thumb's last
// position.

#include "controls/pccontrolparts.h"
#include "controls/setpointrule.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

#include <wx/longlong.h>

class wxKeyEvent;
class wxScrollEvent;
class wxSlider;
class wxStaticText;

namespace mvx {
class CheckBox;
class DoubleWithUnitCtrl;
}  // namespace mvx

class SetpointItemBase : public ControlItem {
public:
    static constexpr int kSliderRange = 10000;

    SetpointItemBase() = default;
    SetpointItemBase(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos, const wxSize& size, long style, const wxString& name);

    void SetValue(const mv::Value&) override {}
    void RequestValue() override {}

    // Reloads every widget from the document.
    virtual void UpdateFromDocument();

    setpoint::Limits GetLimits() const;
    // Rounds, constrains and writes; an unchanged setpoint only reloads
    // the widgets.
    void SetSetpoint(double value);
    void WriteSetpoint(double value);
    int GetDeadBandHalfWidth() const;
    int ValueToSliderPosition(double value) const;
    double SliderPositionToValue(int position) const;
    double StepUp(double step) const;
    double StepDown(double step) const;
    double GetStoredSetpoint() const { return m_storedSetpoint; }
    // A setpoint of this item is on its way to the drive. One whose answer
    // is overdue counts as lost, so that a reply the link dropped does not
    // hold back every later setpoint.
    bool IsSetpointInFlight() const;
    static constexpr long kReplyOverdueMs = 5000;

    mvx::CheckBox* GetOverrideBox() const { return m_overrideBox; }
    mvx::DoubleWithUnitCtrl* GetValueField() const { return m_valueField; }
    wxSlider* GetSlider() const { return m_slider; }
    wxStaticText* GetCaptionControl() const { return m_captionControl; }

    // The handlers, reachable for a host that drives the item.
    void OnSliderKeyDown(wxKeyEvent& event);
    void OnSliderScrolled(wxScrollEvent& event);

protected:
    wxSize DoGetBestSize() const override;
    // False when the item is to stay invalid and empty.
    bool ReadCaption();
    // Override box, field and slider.
    void CreateSetpointParts();
    wxString GetLayout() const { return m_layout; }
    const wxString& GetCaption() const { return m_caption; }
    virtual pccontrol::WriteErrorBox& ErrorBox() const = 0;
    void ShowWriteError(int32_t code);
    // What the override box writes; the controller keeps a stopped
    // controller's switch from reaching the drive in one case.
    virtual bool OverrideGoesToDrive(bool take) const;
    // The request stored while the drive had control, cleared before the
    // PC takes it.
    virtual bool ClearStoredRequest();
    // A write of this item that the drive answers went out now.
    void MarkSent();
    void ShowSetpoint(double value);
    void UpdateSlider(double value);

    mvx::CheckBox* m_overrideBox = nullptr;
    mvx::DoubleWithUnitCtrl* m_valueField = nullptr;
    wxSlider* m_slider = nullptr;
    wxStaticText* m_captionControl = nullptr;

private:
    void OnParameterChanged(wxCommandEvent& event);
    void OnWriteReply(wxCommandEvent& event);
    void OnOverrideClicked(wxCommandEvent& event);
    void OnEditChanged(wxCommandEvent& event);
    // Sends the document's stored setpoint when a later one waits.
    void SendWaitingSetpoint();

    wxString m_layout;
    wxString m_caption;
    double m_storedSetpoint = 0.0;
    bool m_setpointWaiting = false;
    wxLongLong m_sentAt = 0;

    wxDECLARE_ABSTRACT_CLASS(SetpointItemBase);
    wxDECLARE_EVENT_TABLE();
};
