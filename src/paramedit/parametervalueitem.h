#pragma once

// The least control item that the parameter dialog shows until the
// control-item layer brings its own kinds: the parameter's name and its
// current value with unit (or value-table text), kept current through the
// document's change notifications.

#include "shell/controlitem.h"

class wxStaticText;

class ParameterValueItem : public ControlItem {
public:
    ParameterValueItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                       const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                       uint32_t parameterId);
    ~ParameterValueItem() override;

    uint32_t GetValueId() const { return GetAttributes().GetULong("valueid", 0); }
    wxString GetValueText() const;
    void UpdateValue();

private:
    wxStaticText* m_label = nullptr;
    wxStaticText* m_value = nullptr;
};

// The item for a parameter the document holds; null otherwise. The
// parameter editor registers it as the maker for parameters.
ControlItem* MakeParameterValueItem(const PropertyMap& attributes, wxWindow* parent, wxWindowID id,
                                    const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                                    uint32_t parameterId, InverterDocument* document);
