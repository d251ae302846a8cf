// Operating the drive from the PC and watching it. slider_drag_1000: a
// drag of the PC setpoint's slider over 1,000 positions in one second,
// against the drive peer over TCP: max_in_flight (goal: 1) is the most
// setpoints on their way at once, sent how many reached the drive, and the
// time is from the release until the drive holds the last position (goal:
// within one round trip, round_trip_ms, measured alone before the drag).
// actual_values_refresh_100: the actual values view brought up to date
// after 100 of its values changed, from the document's notifications to the
// repainted window (goal: within one 16 ms frame). Both need an X display
// (scripts/with-x); the drag needs the right to listen on port 80.
// bench-libs: views controls shell documents drivepeer

#include "benchtoolkit.h"
#include "controls/controlitempcsetpoint.h"
#include "controls/pccontrolparts.h"
#include "controls/registercontrolitems.h"
#include "documents/controlitemproperties.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/propertynames.h"
#include "documents/readparametersdialog.h"
#include "documents/testdocument.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "gui/checkbox.h"
#include "files/restext.h"
#include "gui/docmanager.h"
#include "shell/controlitemfactory.h"
#include "shell/kestropc.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"
#include "tools/drivevalues.h"
#include "views/actualvaluesframe.h"
#include "comm/spf_qd.h"
#include "documents/shellservices.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/slider.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Handlers already queued run first, then the toolkit dispatches what the window system has sent.
// The true argument makes Yield return quietly if a yield is already running, where the default
// would assert.
void Settle() {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
}

// Replies are handled on this same thread, so the condition can only come true because the loop
// keeps pumping events. It is tested before the deadline, so a condition that already holds
// returns at once. The 200 µs sleep between passes is also the grain of the times measured through
// it.
template <typename Done>
bool WaitFor(Done done, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        Settle();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Stands in for the manual control warning and the message boxes: a modal window would wait for a
// click and halt the run.
int32_t Confirm(wxWindow*) { return ID_MANUAL_CONTROL_CONFIRMED; }
int QuietError(wxWindow*, const wxString&, const wxArrayString*, long) { return 5101; }
int QuietMessage(const wxString&, wxWindow*, const wxString&, long) { return wxID_OK; }

class DriveFrame : public wxFrame {
public:
    DriveFrame() : wxFrame(nullptr, wxID_ANY, "drive", wxPoint(0, 0), wxSize(600, 400)) {
        // Until the rig has set document, the read command is accepted and does nothing.
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (document) RunDeviceReadCommand(this, document); },
             ID_READ_FROM_DEVICE);
    }
    KestroDocument* document = nullptr;
};

// wxView declares OnDraw pure virtual, so it has to be overridden even though nothing is drawn;
// the view is there to tie the document to the frame.
class DriveView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

// The constructor stops at the first step that fails and puts the reason in error; the pointers
// not yet reached stay null. Callers must therefore test error before touching peer, document or
// item.
struct DragRig {
    std::string error;
    // Declared before manager, so it is destroyed after it: members go in reverse order, and the
    // peer is still there while the manager is torn down.
    std::unique_ptr<drivepeer::Peer> peer;
    std::unique_ptr<mvx::DocManager> manager;
    DriveFrame* frame = nullptr;
    KestroDocument* document = nullptr;
    ControlItemPCSetpoint* item = nullptr;

    DragRig() {
        if (!StartBenchToolkit()) {
            error = "no display for the toolkit (run it with scripts/with-x)";
            return;
        }
        mvx::GuiServices services{};
        services.showError = &QuietError;
        services.showMessage = &QuietMessage;
        mvx::InstallGuiServices(services);
        InstallDocumentDialogs({.controlWarning = &Confirm});
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        SPF::SetLibraryFile(wxFileName(KESTRO_BIN_DIR "/Spf_QD.so"));
        KESTROpc::SetQuietMode(true);
        RegisterControlItems();
        std::string address;
        int startError = 0;
        peer = drivepeer::Peer::StartTcpOnPort80(address, &startError);
        if (!peer) {
            error = "the drive peer cannot listen on TCP port 80";
            return;
        }
        const drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
        drivepeer::InstallDrive(*peer, drive);
        drivepeer::InstallValueData(*peer, drive);
        // Patched before the port is opened, so the document's first reading of the drive already
        // meets the 20.0.
        peer->WithState([](drivepeer::DriveState& s) {
            const float high = 20.0f;
            std::memcpy(s.parameterRecords[0x007].data() + 48, &high, 4);
        });
        manager = std::make_unique<mvx::DocManager>();
        // The template registers itself with the manager, which deletes it. No view class is
        // given, so the view is created and attached by hand below.
        auto* docTemplate = new wxDocTemplate(manager.get(), "Drive", "*.kst", "", "kst", "KestroDocument", "View",
                                              wxCLASSINFO(KestroDocument), nullptr);
        frame = new DriveFrame;
        frame->Show();
        document = new KestroDocument;
        document->SetDocumentTemplate(docTemplate);
        manager->AddDocument(document);
        auto* view = new DriveView;
        view->SetDocument(document);
        view->SetFrame(frame);
        frame->document = document;
        // The wait runs only if the port opened. Being ready is not enough: the MMI data must have
        // been read too, or its traffic would mix with the setpoints measured later.
        if (!document->OpenPort(wxString(L"tcp.spf:COM1?") + address) ||
            !WaitFor([&] { return document->GetState() == InverterDocument::StateReady && !document->IsReadingMMIData(); },
                     60000)) {
            error = "the drive peer's document did not become ready";
            return;
        }
        // The cast gives null both when the factory made nothing and when it made another kind of
        // item, so one test covers both.
        item = dynamic_cast<ControlItemPCSetpoint*>(ControlItemFactory::CreateForParameter(
            0xD005D, document, PropertyMap(), frame, wxID_ANY));
        if (!item) {
            error = "no PC setpoint item";
            return;
        }
        frame->Layout();
        Settle();
        // SetValue changes the box without sending an event, so the tick is delivered by hand for
        // the item to react to it. The wait after it lets its replies arrive, so that the first
        // measurement starts with none outstanding.
        auto* box = wxDynamicCast(item->GetOverrideBox()->FindWindow(ID_ITEM_OVERRIDE), wxCheckBox);
        box->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
        tick.SetEventObject(box);
        tick.SetInt(1);
        box->ProcessWindowEvent(tick);
        WaitFor([&] { return !InFlight(); }, 10000);
    }
    // A setpoint counts as on its way while the document still lists this item as a reply
    // listener. Two entries for the item give 2; entries of other handlers are passed over.
    int InFlight() const {
        int n = 0;
        for (const InverterDocument::Listener& e : document->GetReplyListeners())
            if (e.handler.get() == item)
                ++n;
        return n;
    }
    // The requests are walked to the end, so the last match wins; -999 means none was found. A
    // match carries 108 in byte 0 and a float in bytes 1 to 4, hence the minimum of five, and
    // memcpy because the float is not aligned.
    float LastSent() const {
        float value = -999.0f;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == 3 && r.data.size() >= 5 && r.data[0] == 108)
                std::memcpy(&value, r.data.data() + 1, 4);
        return value;
    }
    // Counts since the peer started, so a caller needs the difference of two readings.
    size_t SentCount() const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == 3 && !r.data.empty() && r.data[0] == 108)
                ++n;
        return n;
    }
    // Setting a slider from code sends no scroll event, so one is sent by hand. The slider is
    // moved first, so a handler sees the same position in the control and in the event.
    void Scroll(int position, wxEventType type) {
        wxSlider* slider = item->GetSlider();
        slider->SetValue(position);
        wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }
    // The drive is sent percent of the upper limit: with a limit of 20, a value of 5 becomes 25.
    // The result is narrowed to float to be comparable with LastSent.
    float PercentOf(int position) const {
        const double v = setpoint::Constrain(item->SliderPositionToValue(position), item->GetLimits());
        const double high = document->GetParameterDouble(0xD005D, prop::kLimitHi, 0);
        return static_cast<float>(v * 100.0 / high);
    }
};

// Built on the first call and kept, so a failed setup is not tried again and its error stays.
DragRig& TheDragRig() {
    static DragRig rig;
    return rig;
}

void BM_SliderDrag(benchmark::State& state) {
    DragRig& rig = TheDragRig();
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    const int range = SetpointItemBase::kSliderRange;
    int direction = 1;
    double roundTrip = 0;
    int maxInFlight = 0;
    size_t sent = 0;
    for (auto _ : state) {
        // One setpoint alone, there and back.
        rig.Scroll(direction > 0 ? -range / 2 : range / 2, wxEVT_SCROLL_THUMBRELEASE);
        WaitFor([&] { return !rig.InFlight(); }, 10000);
        rig.Scroll(0, wxEVT_SCROLL_THUMBRELEASE);
        // Taken once the scroll handler has returned, as the release time is below, so the two
        // times can be compared.
        const auto t0 = Clock::now();
        WaitFor([&] { return !rig.InFlight(); }, 10000);
        roundTrip = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

        const size_t before = rig.SentCount();
        maxInFlight = 0;
        const auto start = Clock::now();
        int position = 0;
        for (int i = 1; i <= 1000; ++i) {
            // Paced over one second, as a hand drags.
            while (Clock::now() < start + std::chrono::microseconds(1000 * i))
                Settle();
            // Multiplying before dividing keeps the steps even and makes the last one exactly the
            // full range. With a range below 1,000 some neighbours share a position.
            position = direction * (i * range / 1000);
            rig.Scroll(position, wxEVT_SCROLL_THUMBTRACK);
            maxInFlight = std::max(maxInFlight, rig.InFlight());
        }
        rig.Scroll(position, wxEVT_SCROLL_THUMBRELEASE);
        const auto released = Clock::now();
        const float last = rig.PercentOf(position);
        // No reply outstanding is not enough, as the last position might still have to be sent.
        // The floats are compared exactly, so PercentOf must follow the item's own arithmetic, or
        // the wait runs its full 10 s.
        WaitFor([&] { return !rig.InFlight() && rig.LastSent() == last; }, 10000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - released).count());
        sent = rig.SentCount() - before;
        direction = -direction;
    }
    state.counters["round_trip_ms"] = roundTrip;
    state.counters["max_in_flight"] = maxInFlight;
    state.counters["sent"] = static_cast<double>(sent);
}
BENCHMARK(BM_SliderDrag)->Name("slider_drag_1000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

struct ViewRig {
    std::string error;
    std::unique_ptr<doctest::TestDocument> document;
    ActualValuesFrame* frame = nullptr;
    static constexpr uint32_t kValues = 100;

    ViewRig() {
        if (!StartBenchToolkit()) {
            error = "no display for the toolkit (run it with scripts/with-x)";
            return;
        }
        RegisterControlItems();
        KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
        document = std::make_unique<doctest::TestDocument>();
        InverterParameterObjectVector& v = *document->GetParameterVector();
        // The ids run from 0x60001 to 0x60064, and the refresh below relies on the same numbering.
        for (uint32_t i = 1; i <= kValues; ++i) {
            const uint32_t id = 0x60000 + i;
            v.Create(id);
            v.SetProperty(id, prop::kLabel, mv::Value(wxString::Format("Value %u", i)));
            v.SetProperty(id, prop::kUnit, mv::Value(wxString(L"Hz")));
            v.SetProperty(id, prop::kPrec, mv::Value(int32_t(1)));
            v.SetProperty(id, prop::kPwlRd, mv::Value(int32_t(1)));
            v.SetProperty(id, prop::kGroupIndex, mv::Value(int32_t(i)));
            v.SetProperty(id, prop::kValue, mv::Value(double(i)));
        }
        v.MarkClean(nullptr);
        frame = new ActualValuesFrame(document.get(), nullptr, nullptr, "Actual Values");
        frame->Show();
        // Lets the first layout and paint finish here, outside the first timed pass.
        for (int i = 0; i < 5; ++i)
            Settle();
    }
};

ViewRig& TheViewRig() {
    static ViewRig rig;
    return rig;
}

void BM_ActualValuesRefresh(benchmark::State& state) {
    ViewRig& rig = TheViewRig();
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    InverterParameterObjectVector& v = *rig.document->GetParameterVector();
    double offset = 0.5;
    for (auto _ : state) {
        for (uint32_t i = 1; i <= ViewRig::kValues; ++i) {
            // The offset grows by 1 per pass, so each value differs from the one shown before:
            // value 1 goes 1.5, 2.5, 3.5.
            v.SetProperty(0x60000 + i, prop::kValue, mv::Value(double(i) + offset));
            rig.document->NotifyParameterChanged(0x60000 + i);
        }
        offset += 1.0;
        // The clock starts after the notifications were issued; what is timed is handling the
        // queued events and painting.
        const auto start = Clock::now();
        wxTheApp->ProcessPendingEvents();
        // Refresh only marks the window for painting; Update paints it at once, inside the timed
        // stretch.
        rig.frame->Refresh();
        rig.frame->Update();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Settle();
    }
    state.counters["items"] = static_cast<double>(rig.frame->GetItems().size());
}
BENCHMARK(BM_ActualValuesRefresh)
    ->Name("actual_values_refresh_100")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
