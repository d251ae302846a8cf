#include "comm/replyrelay.h"

#include <wx/app.h>

#include <algorithm>
#include <vector>

namespace {

wxDEFINE_EVENT(ReplyRelayCommandGoneWxEventType, wxCommandEvent);

std::vector<ReplyRelay*>& Relays() {
    // Never destroyed: a relay may wait for its command until the program
    // ends, and stays reachable until then.
    static auto* relays = new std::vector<ReplyRelay*>;
    return *relays;
}

}  // namespace

ReplyRelay::ReplyRelay(wxEvtHandler* owner) : m_owner(owner) {}

ReplyRelay* ReplyRelay::Create(wxEvtHandler* owner) {
    auto* relay = new ReplyRelay(owner);
    Relays().push_back(relay);
    return relay;
}

size_t ReplyRelay::LiveCount() { return Relays().size(); }

void ReplyRelay::Detach() {
    m_owner = nullptr;
    FreeWhenIdle();
}

void ReplyRelay::CommandMade() { ++m_commands; }

void ReplyRelay::CommandGone() {
    // Queued behind the command's replies, so that none comes after it.
    wxQueueEvent(this, new wxCommandEvent(ReplyRelayCommandGoneWxEventType));
}

bool ReplyRelay::TryBefore(wxEvent& event) {
    if (event.GetEventType() == ReplyRelayCommandGoneWxEventType) {
        --m_commands;
        FreeWhenIdle();
    } else if (wxEvtHandler* owner = m_owner) {
        owner->SafelyProcessEvent(event);
    }
    return true;
}

void ReplyRelay::FreeWhenIdle() {
    if (m_owner || m_commands > 0)
        return;
    auto& relays = Relays();
    const auto it = std::find(relays.begin(), relays.end(), this);
    if (it == relays.end())
        return;
    relays.erase(it);
    // Possibly inside its own event: deleted once the event is done.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->ScheduleForDestruction(this);
    else
        delete this;
}
