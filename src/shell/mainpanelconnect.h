#pragma once

// The pane shown while a drive is being connected: a title and the port or
// address being tried, centred in a scrolled container.

#include "shell/mainpanel.h"

class wxScrolledWindow;
class wxSizerItem;

namespace mvx {
class TransparentStaticText;
}

class MainPanelConnect : public MainPanel {
public:
    MainPanelConnect() = default;
    MainPanelConnect(InverterDocument* document, wxWindow* parent, const wxString& name);
    ~MainPanelConnect() override;

    void RequestValues() override {}
    wxWindow* GetWindow() override;
    bool Destroy() override;
    wxWindow* CreateTitleText(const wxString& text);
    // The message line for the document: port or IP address and device name.
    static wxString MakeMessage(InverterDocument* document);
    // The title's width with its borders: the message breaks into lines
    // down to the title's width, and the air beside them gives way.
    int GetContentWidth() const override;

private:
    // The air around the panel's content, in both directions.
    static constexpr int kAir = 50;

    // Size, least and largest size: the sizer's least size and the air,
    // as much of it as a container `room` wide leaves.
    void FitToSizer(int room);
    // Breaks the message into lines that fit a container `room` wide.
    void WrapMessage(int room);

    wxScrolledWindow* m_container = nullptr;
    wxWindow* m_title = nullptr;
    wxSizerItem* m_titleItem = nullptr;
    wxSizerItem* m_messageItem = nullptr;
    mvx::TransparentStaticText* m_message = nullptr;
    wxString m_messageText;
    int m_border = 0;

    wxDECLARE_DYNAMIC_CLASS(MainPanelConnect);
};
