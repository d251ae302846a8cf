#pragma once

// Grid cell editors that never edit in place: the editor's control stays
// invisible over the cell, the cell's settings come from a grid gateway as
// a property list, and a popup (the text edit popup or the choice popup)
// opens over the cell. The popup's closing event ends the grid's edit; the
// grid then asks whether the value changed and lets the editor write it
// back through the gateway. The classes differ in the validator, the keys
// they read and how they tell a change.

#include "core/value.h"
#include "gui/gridgateway.h"
#include "gui/popupwindow.h"
#include "gui/textvalidator.h"

#include <wx/control.h>
#include <wx/grid.h>

namespace mvx {

class GridCellPopupEditorCtrl : public wxControl {
public:
    GridCellPopupEditorCtrl() = default;
    GridCellPopupEditorCtrl(wxWindow* parent, wxWindowID id);

    void SetLabel(const wxString&) override {}
    wxString GetLabel() const override { return wxString(); }
    bool HasTransparentBackground() override { return true; }

    virtual void OnPopupCancel(PopupWindowCancelEvent& event);
    virtual void OnPopupOK(PopupWindowOKEvent& event);

    // Before an edit: not finished, counted as cancelled.
    void ResetState();
    void SetGrid(wxGrid* grid) { m_grid = grid; }
    wxGrid* GetGrid() const { return m_grid; }
    // 2, 3 or 4 after an OK, 1 after a cancel, 0 after a reset.
    int GetClosingKey() const { return m_closingKey; }
    bool IsCancelled() const { return m_cancelled; }
    bool IsFinished() const { return m_finished; }
    const mv::Value& GetPopupValue() const { return m_popupValue; }

private:
    void EndGridEdit();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    int m_closingKey = 0;
    wxGrid* m_grid = nullptr;
    bool m_cancelled = true;
    bool m_finished = false;
    mv::Value m_popupValue;

    wxDECLARE_DYNAMIC_CLASS(GridCellPopupEditorCtrl);
    wxDECLARE_EVENT_TABLE();
};

// Edits the cell text in the text edit popup with the default validator.
class GridCellPopupEditor : public wxGridCellEditor {
public:
    // The gateway is not owned and must outlive the editor; null: the
    // grid's table texts.
    explicit GridCellPopupEditor(GridGateway* gateway = nullptr);
    ~GridCellPopupEditor() override;

    void SetParameters(const wxString&) override {}
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, wxGrid* grid) override;
    // The new text is not filled in: the value lives in the editor.
    bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval, wxString* newval) override;
    void ApplyEdit(int row, int col, wxGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override;
    wxString GetValue() const override;

    virtual void OnEditorCreated(wxWindow* parent, wxWindowID id);
    // The popup's value in the type of the start value.
    virtual mv::Value GetEditedValue() const;
    virtual void CreatePopup(PropertyMap& properties);
    virtual bool IsValueChanged() const;
    // The validator whose characters start an edit; none: any character.
    virtual const TextValidator* GetKeyValidator() const { return nullptr; }

    GridCellPopupEditorCtrl* GetPopupCtrl() const;
    GridGateway* GetGateway() const { return m_gateway; }
    const mv::Value& GetStartValue() const { return m_startValue; }
    const mv::Value& GetStoredValue() const { return m_editedValue; }
    const mv::Value& GetPopupValue() const;
    int GetClosingKey() const;
    bool IsCancelled() const;
    bool IsFinished() const;

protected:
    // Screen point and size of the popups: one pixel into the cell.
    wxPoint PopupPosition() const;
    wxSize PopupSize() const;
    // Stores a non-empty help text, gives "value" as a string and opens
    // the text edit popup with the validator.
    void ShowTextPopup(PropertyMap& properties, const wxString& help, const wxValidator& validator);
    // The popup value converted to the start value's type; a null start
    // value keeps the popup value as it is.
    mv::Value ConvertToStartType(const mv::Value& value) const;

private:
    GridGateway* m_gateway;
    mv::Value m_startValue;
    mv::Value m_editedValue;
};

class GridCellStringPopupEditor : public GridCellPopupEditor {
public:
    explicit GridCellStringPopupEditor(GridGateway* gateway = nullptr) : GridCellPopupEditor(gateway) {}
    const TextValidator* GetKeyValidator() const override { return &m_validator; }
    wxGridCellEditor* Clone() const override;
    void CreatePopup(PropertyMap& properties) override;
    bool IsValueChanged() const override;

private:
    TextValidatorString m_validator{INT32_MAX};
};

class GridCellDoublePopupEditor : public GridCellPopupEditor {
public:
    explicit GridCellDoublePopupEditor(GridGateway* gateway = nullptr) : GridCellPopupEditor(gateway) {}
    const TextValidator* GetKeyValidator() const override { return &m_validator; }
    wxGridCellEditor* Clone() const override;
    mv::Value GetEditedValue() const override;
    void CreatePopup(PropertyMap& properties) override;
    bool IsValueChanged() const override;

private:
    TextValidatorDouble m_validator{-DBL_MAX, DBL_MAX, DBL_EPSILON, DBL_MIN};
    double m_epsRel = DBL_EPSILON;
    double m_epsAbs = DBL_MIN;
};

class GridCellLongPopupEditor : public GridCellPopupEditor {
public:
    explicit GridCellLongPopupEditor(GridGateway* gateway = nullptr) : GridCellPopupEditor(gateway) {}
    const TextValidator* GetKeyValidator() const override { return &m_validator; }
    wxGridCellEditor* Clone() const override;
    void CreatePopup(PropertyMap& properties) override;
    bool IsValueChanged() const override;

private:
    TextValidatorDecimal m_validator{INT32_MIN, INT32_MAX};
};

// Unsigned 32-bit numbers in hexadecimal digits: the popup shows a numeric
// start value in hex and the typed text is read as hex.
class GridCellHexPopupEditor : public GridCellPopupEditor {
public:
    explicit GridCellHexPopupEditor(GridGateway* gateway = nullptr) : GridCellPopupEditor(gateway) {}
    const TextValidator* GetKeyValidator() const override { return &m_validator; }
    wxGridCellEditor* Clone() const override;
    mv::Value GetEditedValue() const override;
    void CreatePopup(PropertyMap& properties) override;
    bool IsValueChanged() const override;

private:
    // A text in hex digits, a number as it is; false when neither.
    bool ReadNumber(const mv::Value& value, uint32_t& number) const;

    TextValidatorHex m_validator{0, UINT32_MAX};
};

class GridCellULongPopupEditor : public GridCellPopupEditor {
public:
    explicit GridCellULongPopupEditor(GridGateway* gateway = nullptr) : GridCellPopupEditor(gateway) {}
    const TextValidator* GetKeyValidator() const override { return &m_validator; }
    wxGridCellEditor* Clone() const override;
    void CreatePopup(PropertyMap& properties) override;
    bool IsValueChanged() const override;

private:
    TextValidatorUnsignedDecimal m_validator{0, UINT32_MAX};
};

// F4 opens the choice popup with its list dropped down.
class GridCellChoicePopupEditor : public GridCellPopupEditor {
public:
    explicit GridCellChoicePopupEditor(GridGateway* gateway = nullptr) : GridCellPopupEditor(gateway) {}
    bool IsAcceptedKey(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override;
    void CreatePopup(PropertyMap& properties) override;
    bool IsValueChanged() const override;

private:
    bool m_openListAtOnce = false;
};

}  // namespace mvx
