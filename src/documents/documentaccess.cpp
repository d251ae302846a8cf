// Parameter access, subscriptions and notification of the documents.

#include "documents/inverterdocument.h"

#include "comm/driveids.h"
#include "core/formula.h"
#include "documents/commandids.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/parameterfilters.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "texts/apptexts.h"

#include <algorithm>

namespace {

// The weak reference behind the handle is cleared when the subscriber is destroyed, so this test
// does not touch the subscriber itself.
bool IsDead(const InverterDocument::Listener& entry) { return !entry.handler; }

}  // namespace

// Walks one list, removes dead entries on the way and posts an event to each living entry that
// accept picks; payload fills the event first. With oneShot an entry is removed once it has been
// served. Returns the number of entries left. Erasing shifts positions, so a caller passing
// m_subscriptions must also invalidate its index.
template <typename Accept, typename Payload>
size_t InverterDocument::NotifyList(ListenerList& list, Accept accept, Payload payload, bool oneShot) {
    // By index, the length read again each time: an entry that is removed
    // gives its place to the next one.
    for (size_t i = 0; i < list.size();) {
        Listener& entry = list[i];
        wxEvtHandler* handler = entry.handler.get();
        if (!handler) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!accept(entry)) {
            ++i;
            continue;
        }
        wxCommandEvent event(wxEVT_COMMAND_ENTER, entry.windowId);
        payload(entry, event);
        // Queued, never sent: a subscriber never runs inside the operation
        // that notified it.
        wxPostEvent(handler, event);
        if (oneShot)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return list.size();
}

// Entries of one subscriber share a single weak reference. m_listenerHandles holds it only weakly,
// so it expires with the subscriber's last entry. Comparing the address alone is not enough, since
// a new object can be created where a dead one was; the reference must still point to the handler
// too.
InverterDocument::ListenerHandle InverterDocument::HandleOf(wxEvtHandler* handler) {
    for (auto& [known, weak] : m_listenerHandles)
        if (known == handler)
            if (std::shared_ptr<wxWeakRef<wxEvtHandler>> ref = weak.lock(); ref && ref->get() == handler)
                return ListenerHandle(std::move(ref));
    // A handle whose entries are all gone, or whose subscriber died and
    // left its address to this one, is given up, and with it the entries
    // of the dead: only through their handles are they found.
    DropDeadListeners();
    // The search above has failed, so a record that still carries this address is stale and may go
    // along with the expired and dead ones.
    std::erase_if(m_listenerHandles, [handler](const auto& entry) {
        const std::shared_ptr<wxWeakRef<wxEvtHandler>> ref = entry.second.lock();
        return entry.first == handler || !ref || !ref->get();
    });
    // The returned handle is the only owner at first; the caller has to put it into an entry to
    // keep it alive.
    auto ref = std::make_shared<wxWeakRef<wxEvtHandler>>(handler);
    m_listenerHandles.emplace_back(handler, ref);
    return ListenerHandle(std::move(ref));
}

// Looks through the handles, one per subscriber, instead of all entries, and sweeps the three
// lists only when a subscriber has died. The sweep releases the last owners of the dead
// references, so the next call does not find them again.
void InverterDocument::DropDeadListeners() {
    bool dead = false;
    for (const auto& [known, weak] : m_listenerHandles)
        if (const std::shared_ptr<wxWeakRef<wxEvtHandler>> ref = weak.lock(); ref && !ref->get()) {
            dead = true;
            break;
        }
    if (!dead)
        return;
    std::erase_if(m_subscriptions, IsDead);
    std::erase_if(m_replyListeners, IsDead);
    std::erase_if(m_scopeListeners, IsDead);
    // The erased entries have shifted the positions that the index records.
    m_subscriptionIndexValid = false;
}

// Maps an id to the positions of its entries in m_subscriptions: ids 5, 7, 5 give positions 0 and
// 2 for id 5. The index is rebuilt on demand after an invalidation. The result is null for an id
// without subscribers and must not be kept across changes to the subscriptions.
const std::vector<uint32_t>* InverterDocument::SubscriptionsOf(uint32_t id) {
    if (!m_subscriptionIndexValid) {
        m_subscriptionIndex.clear();
        m_subscriptionIndex.reserve(m_subscriptions.size());
        for (size_t i = 0; i < m_subscriptions.size(); ++i)
            m_subscriptionIndex[m_subscriptions[i].id].push_back(static_cast<uint32_t>(i));
        m_subscriptionIndexValid = true;
    }
    const auto found = m_subscriptionIndex.find(id);
    return found == m_subscriptionIndex.end() ? nullptr : &found->second;
}

// Repeating a subscription with the same handler, window and id has no effect, so the subscriber
// is not notified twice for one change.
void InverterDocument::Subscribe(wxEvtHandler* handler, int32_t windowId, uint32_t id) {
    if (!handler)
        return;
    DropDeadListeners();
    if (const std::vector<uint32_t>* positions = SubscriptionsOf(id))
        for (uint32_t i : *positions)
            if (m_subscriptions[i].windowId == windowId && m_subscriptions[i].handler.get() == handler)
                return;
    m_subscriptions.push_back({HandleOf(handler), windowId, id});
    // SubscriptionsOf has just brought the index up to date, and appending moves no earlier entry,
    // so adding the new position saves a rebuild.
    m_subscriptionIndex[id].push_back(static_cast<uint32_t>(m_subscriptions.size() - 1));
}

void InverterDocument::AddScopeListener(wxEvtHandler* handler) {
    if (!handler)
        return;
    std::erase_if(m_scopeListeners, IsDead);
    // Duplicates are not filtered here: a handler added twice receives each scope event twice. The
    // id 0 is a filler that the scope notification does not read.
    m_scopeListeners.push_back({HandleOf(handler), ID_SCOPE_LISTENER, 0});
}

// Waits for one reply to requestId; NotifyReplyListeners removes the entry when it posts that
// reply.
void InverterDocument::AddReplyListener(wxEvtHandler* handler, int32_t windowId, uint32_t requestId) {
    if (!handler)
        return;
    std::erase_if(m_replyListeners, IsDead);
    m_replyListeners.push_back({HandleOf(handler), windowId, requestId});
}

void InverterDocument::Unsubscribe(wxEvtHandler* handler) {
    // Dead entries are swept out along with the handler's own. Events already queued for the
    // handler are not withdrawn.
    auto mine = [handler](const Listener& entry) { return IsDead(entry) || entry.handler.get() == handler; };
    if (std::erase_if(m_subscriptions, mine) > 0)
        m_subscriptionIndexValid = false;
    std::erase_if(m_replyListeners, mine);
    std::erase_if(m_scopeListeners, mine);
}

// Subscribes the item to each parameter the formula reads, so that a change of an input can
// trigger a new calculation. The formula knows its variables by number, and the resolver turns
// these into object ids. Variables that share an id end up as one subscription.
void InverterDocument::SubscribeFormula(wxEvtHandler* controlItem, const mv::Formula& formula) {
    if (!m_parameters)
        return;
    std::vector<uint32_t> variables;
    formula.GetReadVariables(variables);
    const mvx::ParameterObjectRPNCalcVar& resolver = m_parameters->GetFormulaVariables();
    for (uint32_t variable : variables)
        Subscribe(controlItem, ID_ITEM_CHANGE_NOTIFICATION, resolver.GetObjectId(static_cast<int32_t>(variable)));
}

// The result is the number of all subscriptions, not of those notified. The loop must not erase
// entries, because the positions it walks refer to the list as it stands; dead entries are
// therefore removed beforehand.
size_t InverterDocument::NotifyParameterChanged(uint32_t id) {
    DropDeadListeners();
    if (const std::vector<uint32_t>* positions = SubscriptionsOf(id))
        for (uint32_t i : *positions) {
            const Listener& entry = m_subscriptions[i];
            wxEvtHandler* handler = entry.handler.get();
            if (!handler)
                continue;
            wxCommandEvent event(wxEVT_COMMAND_ENTER, entry.windowId);
            event.SetInt(static_cast<int>(entry.id));
            // Queued, never sent: a subscriber never runs inside the
            // operation that notified it.
            wxPostEvent(handler, event);
        }
    return m_subscriptions.size();
}

// An id that occurs twice in the list is announced twice.
size_t InverterDocument::NotifyParameterList(const mvx::IdList& ids) {
    for (uint32_t id : ids)
        NotifyParameterChanged(id);
    return m_subscriptions.size();
}

size_t InverterDocument::NotifyParameterSubscribers() {
    DropDeadListeners();
    // Counted after the dead were dropped, so a difference afterwards means that NotifyList itself
    // removed entries and the index no longer fits.
    const size_t before = m_subscriptions.size();
    const size_t after = NotifyList(
        m_subscriptions, [](const Listener& entry) { return SPF::GroupOf(entry.id) == SPF::Group::kParameter; },
        [](const Listener& entry, wxCommandEvent& event) { event.SetInt(static_cast<int>(entry.id)); }, false);
    if (after != before)
        m_subscriptionIndexValid = false;
    return after;
}

// Several listeners may wait for the same request; all of them are served and removed. The event
// carries the request id as its int and the result as its extra long.
size_t InverterDocument::NotifyReplyListeners(uint32_t requestId, int32_t result) {
    return NotifyList(
        m_replyListeners, [requestId](const Listener& entry) { return entry.id == requestId; },
        [result](const Listener& entry, wxCommandEvent& event) {
            event.SetInt(static_cast<int>(entry.id));
            event.SetExtraLong(result);
        },
        true);
}

// The result code is converted first, so listeners find a parameter error in the place where a
// result is delivered.
size_t InverterDocument::NotifyReplyError(uint32_t requestId, int32_t resultCode) {
    return NotifyReplyListeners(requestId, ToParameterError(resultCode));
}

// Goes to all living scope listeners, which stay registered. The value travels in the extra long,
// as with replies.
size_t InverterDocument::NotifyScopeListeners(int32_t value) {
    return NotifyList(
        m_scopeListeners, [](const Listener&) { return true; },
        [value](const Listener&, wxCommandEvent& event) {
            event.SetInt(0);
            event.SetExtraLong(value);
        },
        false);
}

size_t InverterDocument::NotifyScopeError(int32_t resultCode) {
    return NotifyScopeListeners(ToParameterError(resultCode));
}

// A document may be without parameters. The queries from here on then answer false and the getters
// return the caller's default, so callers need no check of their own.
bool InverterDocument::HasParameter(uint32_t id) const { return m_parameters && m_parameters->Contains(id); }

bool InverterDocument::HasProperty(uint32_t id, const wxString& name) const {
    return m_parameters && m_parameters->HasProperty(id, name);
}

bool InverterDocument::HasPropertyTypeName(uint32_t id, const wxString& name, const wxString& typeName) const {
    return m_parameters && m_parameters->HasPropertyTypeName(id, name, typeName);
}

bool InverterDocument::IsPropertyType(uint32_t id, const wxString& name, mv::ValueType type) const {
    return m_parameters && m_parameters->HasPropertyType(id, name, type);
}

bool InverterDocument::IsPropertyModified(uint32_t id, const wxString& name) const {
    return m_parameters && m_parameters->IsPropertyModified(id, name);
}

mv::Value InverterDocument::GetParameterValue(uint32_t id, const wxString& name, const mv::Value& def) const {
    return m_parameters ? m_parameters->GetValue(id, name, def) : def;
}

bool InverterDocument::GetParameterBool(uint32_t id, const wxString& name, bool def) const {
    return m_parameters ? m_parameters->GetBool(id, name, def) : def;
}

int32_t InverterDocument::GetParameterInt(uint32_t id, const wxString& name, int32_t def) const {
    return m_parameters ? m_parameters->GetLong(id, name, def) : def;
}

uint32_t InverterDocument::GetParameterUInt(uint32_t id, const wxString& name, uint32_t def) const {
    return m_parameters ? m_parameters->GetULong(id, name, def) : def;
}

double InverterDocument::GetParameterDouble(uint32_t id, const wxString& name, double def) const {
    return m_parameters ? m_parameters->GetDouble(id, name, def) : def;
}

wxString InverterDocument::GetParameterString(uint32_t id, const wxString& name, const wxString& def) const {
    return m_parameters ? m_parameters->GetString(id, name, def) : def;
}

// An empty sourceName means that the property has the same name on both sides. Without parameters
// nothing is copied and the result is still true, so true alone does not prove that the property
// was filled.
bool InverterDocument::CopyParameterPropertyTo(PropertyMap& properties, const wxString& targetName, uint32_t id,
                                               const wxString& sourceName) const {
    if (!m_parameters)
        return true;
    return m_parameters->CopyPropertyTo(properties, targetName, id, sourceName.empty() ? targetName : sourceName);
}

bool InverterDocument::CopyParameterProperty(PropertyMap& properties, const wxString& name, uint32_t id) const {
    return CopyParameterPropertyTo(properties, name, id, name);
}

bool InverterDocument::SetParameterProperties(uint32_t id, const PropertyMap& properties, PropertyMap::SetMode mode,
                                              mvx::ParameterObjectObserver* observer) {
    return m_parameters && m_parameters->SetProperties(id, properties, mode, observer);
}

// Numbers are compared with the default tolerances of DifferentPropertyValuesFilter, so that both
// judge a difference alike. An unknown id counts as not equal.
bool InverterDocument::PropertiesEqual(uint32_t id, const wxString& nameA, const wxString& nameB) const {
    const mvx::ParameterObject* object = m_parameters ? m_parameters->Find(id) : nullptr;
    return object && object->PropertiesEqual(nameA, nameB, DifferentPropertyValuesFilter::kDefaultEpsRel,
                                             DifferentPropertyValuesFilter::kDefaultEpsAbs);
}

// A parameter without a read level counts as level 0.
bool InverterDocument::CanReadParameter(uint32_t id) const {
    return KESTROpc::GetAccessLevel() >= GetParameterInt(id, prop::kPwlRd, 0);
}

// Two hurdles: the level must reach the document's and then the parameter's. With document level 2
// and write level 3, a user at level 2 passes the first and fails the second. A missing write
// level defaults to kPwlWrAboveAllLevels, so unlike reading, writing is refused when nothing is
// stated.
bool InverterDocument::CanWriteParameter(uint32_t id) const {
    const int32_t level = KESTROpc::GetAccessLevel();
    if (level < GetDocumentAccessLevel())
        return false;
    return level >= GetParameterInt(id, prop::kPwlWr, prop::kPwlWrAboveAllLevels);
}

wxString InverterDocument::GetParameterLabel(uint32_t id) const {
    return GetParameterString(id, prop::kLabel, wxString());
}

wxString InverterDocument::GetParameterUnit(uint32_t id) const {
    return GetParameterString(id, prop::kUnit, wxString());
}

// The second value may have a unit of its own and falls back to the common one. The marker test
// comes last so that it covers both.
wxString InverterDocument::GetDisplayUnit(uint32_t id, const wxString& name) const {
    wxString unit = GetParameterUnit(id);
    if (name == prop::kValue2)
        unit = GetParameterString(id, prop::kUnit2, unit);
    // Markers of the value type, not units.
    if (unit == L"int" || unit == L"ipv4")
        return wxString();
    return unit;
}

int32_t InverterDocument::GetParameterPrecision(uint32_t id) const {
    return GetParameterInt(id, prop::kPrec, 0);
}

void InverterDocument::FormatParameterError(wxString& text, int32_t error, uint32_t id) const {
    const wxString prefix = apptext::TextParameter.GetText(GetParameterString(id, prop::kKestroId, wxString()),
                                                           GetParameterString(id, prop::kLabel, L"???"));
    GetParameterErrorText(text, error, prefix);
}
