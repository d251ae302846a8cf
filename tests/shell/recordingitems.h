#pragma once

// Stand-in item kinds for the tests of the layers below the item kinds:
// registered under the type names the factory chooses, each records what it
// was made with and keeps the value of its parameter as the document
// notifies it.

#include "documents/inverterdocument.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"

#include <wx/event.h>

namespace itemtest {

class RecordingItem : public ControlItem {
public:
    static constexpr int kValueWindowId = 6001;

    RecordingItem(const wxString& typeName, bool known, const PropertyMap& attributes, InverterDocument* document,
                  wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                  const wxString& name)
        : ControlItem(attributes, document, parent, id, pos, SizeFor(known, size), style, name),
          typeName(typeName),
          givenStyle(style),
          givenSize(size),
          known(known) {
        if (known && document) {
            Bind(wxEVT_COMMAND_ENTER, &RecordingItem::OnNotified, this, kValueWindowId);
            document->Subscribe(this, kValueWindowId, GetParameterId());
            TakeDocumentValue();
        }
        SetValid();
    }

    bool IsKnownType() const override { return known; }
    bool HasValue() const override { return known; }
    mv::Value GetValue() const override { return shown; }

    const wxString typeName;
    const long givenStyle;
    const wxSize givenSize;
    const bool known;
    // The displayed property's value as last read from the document.
    mv::Value shown;
    int notifications = 0;

private:
    // Without a size of their own the rows get one, so that a host's
    // sizer gives each a place to hit; the placeholder has no size.
    static wxSize SizeFor(bool known, const wxSize& size) {
        if (!known)
            return wxSize(0, 0);
        return size == wxDefaultSize ? wxSize(80, 20) : size;
    }
    void OnNotified(wxCommandEvent&) {
        ++notifications;
        TakeDocumentValue();
    }
    void TakeDocumentValue() {
        if (InverterDocument* document = GetDocument())
            shown = document->GetParameterValue(
                GetParameterId(), GetAttributes().GetString(L"displayed property", L"value"), mv::Value());
    }
};

class RecordingFactory : public ControlItemFactory {
public:
    RecordingFactory(const wxString& typeName, bool known) : ControlItemFactory(typeName), m_known(known) {}
    ControlItem* Create(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                        const wxPoint& pos, const wxSize& size, long style, const wxString& name) override {
        return new RecordingItem(GetTypeName(), m_known, attributes, document, parent, id, pos, size, style, name);
    }

private:
    bool m_known;
};

// The names the factory picks for a parameter, the placeholder and the
// static text; registered once per process (factories live until the end).
inline void RegisterRecordingKinds() {
    static const bool registered = [] {
        for (const wchar_t* name : {L"ItemSetpointController", L"ItemPCOnOff", L"CtrlItemPCSetpoint",
                                    L"ControlItemPushButton", L"ListCtrlError", L"ChoiceWithLabel", L"ItemWithLed",
                                    L"EditwithLabel", L"Text"})
            ControlItemFactory::Register(new RecordingFactory(name, true));
        ControlItemFactory::Register(new RecordingFactory(L"Dummy", false));
        return true;
    }();
    (void)registered;
}

inline RecordingItem* AsRecording(ControlItem* item) { return dynamic_cast<RecordingItem*>(item); }

}  // namespace itemtest
