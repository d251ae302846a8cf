/*
 * Turns a scope model and its sample store into XML elements and back. Writing emits the channel
 * descriptions first, then the store's dimensions, channel IDs and rows, each 64-bit item as hex
 * text closed by a semicolon. Reading goes the other way round: the store is checked and filled
 * first, the model is reallocated to fit it, and only then are the descriptions applied. The
 * readers return false at the first required part that is missing or malformed, and ReadScopeFile
 * passes that on; a missing comment or sample interval is tolerated.
 */
#include "core/scopefile.h"

#include <cerrno>
#include <climits>
#include <cwchar>

namespace mvx {

using xmlkit::XmlNode;

namespace {

// Shared by the writer, the reader and IsScopeFile, so the three agree on the element name.
const wxString kRoot = "ScopeRoot";

// Digits come out lowest first and are then copied in reverse: 0x1a3 fills buf with 3, a, 1 and
// appends "1a3;".
void AppendHex(wxString& out, uint64_t v) {
    // A 64-bit value has at most 16 hex digits, so the buffer cannot overflow.
    wchar_t buf[20];
    int n = 0;
    // The body runs once even for zero, which is therefore written as "0;" and not as a bare
    // semicolon.
    do {
        buf[n++] = L"0123456789abcdef"[v & 0xF];
        v >>= 4;
    } while (v);
    while (n)
        out += buf[--n];
    out += L';';
}

// Counts the items of a SampleItems text: one ';' ends each.
uint64_t CountItems(const wxString& text) {
    // "1a3;0;" counts as 2. Text after the last semicolon is not counted here; ReadScopeRawData
    // rejects it at the end of its parse.
    uint64_t n = 0;
    for (wxUniChar c : text)
        if (c == ';')
            ++n;
    return n;
}

}  // namespace

bool IsScopeFile(const XmlNode& parent) {
    // Tests presence only. ReadScopeFile can still fail on the content.
    return parent.ChildCount(kRoot) > 0;
}

// ReadScopeChannelInfo rejects an element that lacks one of these five attributes, so they are
// added even when the text is empty.
void WriteScopeChannelInfo(XmlNode& parent, const ScopeChannelInfo& info) {
    XmlNode n = parent.AddChild("ChannelInfo");
    n.AddAttribute("name", info.GetName());
    n.AddAttribute("unit", info.GetUnit());
    n.AddAttribute("perdiv", info.GetPerDivText());
    n.AddAttribute("precision", wxString::Format("%d", int(info.GetPrecision())));
    // Red becomes "#FF0000", a form that wxColour::Set parses when the file is read.
    n.AddAttribute("color", info.GetColour().GetAsString(wxC2S_HTML_SYNTAX));
}

void WriteScopeChannelInfoList(XmlNode& parent, const std::vector<ScopeChannelInfo>& infos) {
    XmlNode list = parent.AddChild("ChannelInfoList");
    // No channel number is stored; the position in the list is the number, so the order must be
    // kept.
    for (const ScopeChannelInfo& info : infos)
        WriteScopeChannelInfo(list, info);
}

void WriteScopeRawData(XmlNode& parent, const mv::ScopeRawData& raw) {
    const mv::SampleRingBuffer& rec = raw.GetRecordBuffer();
    const uint32_t rows = rec.GetCount();
    XmlNode rawNode = parent.AddChild("RawData");
    XmlNode info = rawNode.AddChild("RawDataInfo");
    info.AddAttribute("MaxNoOfSamples", wxString::Format("%u", unsigned(rec.GetCapacity())));
    info.AddAttribute("NoOfSamples", wxString::Format("%u", unsigned(rows)));
    // The count excludes the stamp. The reader expects this number plus one items per row, so
    // GetRowWidth must equal it: 3 channels give 4 items.
    info.AddAttribute("NoOfChannels", wxString::Format("%u", unsigned(rec.GetColumns())));
    // Cast to unsigned because the reader accepts only values up to UINT32_MAX. A marker of -1 is
    // stored as 4294967295 and cast back on reading.
    info.AddAttribute("InvalidID", wxString::Format("%u", unsigned(uint32_t(raw.GetInvalidID()))));
    XmlNode ids = info.AddChild("ChannelIDList");
    for (uint32_t c = 0; c < raw.GetChannelCount(); ++c)
        ids.AddChild("ChannelID").AddAttribute("ID", wxString::Format("%lu", (unsigned long)uint32_t(raw.GetChannelID(c))));
    wxString items;
    // Reserves the worst case of 16 digits and a semicolon per item, so appending does not
    // reallocate: 1000 rows of 4 items reserve 68000 characters.
    items.reserve(static_cast<size_t>(rows) * rec.GetRowWidth() * 17);
    // Rows are addressed by running index from the first one still held. That index is not saved;
    // the reader places the rows from storage slot 0.
    const uint32_t first = rec.GetFirstIndex();
    for (uint32_t r = 0; r < rows; ++r) {
        const uint64_t* row = rec.GetRow(first + r);
        for (uint32_t k = 0; k < rec.GetRowWidth(); ++k)
            AppendHex(items, row[k]);
    }
    rawNode.AddChild("Samples").AddAttribute("SampleItems", items);
}

bool WriteScopeFile(XmlNode& parent, const ScopeData& data) {
    XmlNode root = parent.AddChild(kRoot);
    if (!data.GetComment().empty())
        root.AddAttribute("Comment", data.GetComment());
    // The one number stored in the current locale.
    root.AddAttribute("SampleInterval", wxString::Format("%g", data.GetSampleInterval()));
    std::vector<ScopeChannelInfo> infos;
    // Channels are written whether valid or not, which keeps list position and channel number the
    // same.
    for (uint32_t c = 0; c < data.GetChannelCount(); ++c)
        infos.push_back(data.GetChannelInfo(c));
    WriteScopeChannelInfoList(root, infos);
    WriteScopeRawData(root, *data.GetRawData());
    return true;
}

uint32_t ReadScopeULongAttribute(const XmlNode& node, const wxString& name, bool& error, uint32_t fallback) {
    const std::optional<wxString> text = node.FindAttribute(name);
    unsigned long v = 0;
    // Where unsigned long has 64 bits, the last test refuses 4294967296, which would otherwise be
    // cut to 0. Where it has 32 bits, ToULong itself fails on such a number.
    if (!text || !text->ToULong(&v, 10) || v > UINT32_MAX) {
        error = true;
        return fallback;
    }
    return static_cast<uint32_t>(v);
}

int32_t ReadScopePrecision(const XmlNode& node, bool& error, int32_t fallback) {
    const std::optional<wxString> text = node.FindAttribute("precision");
    long v = 0;
    if (!text || !text->ToLong(&v, 10) || v < INT32_MIN || v > INT32_MAX) {
        error = true;
        return fallback;
    }
    return static_cast<int32_t>(v);
}

double ReadScopeSampleInterval(const XmlNode& node, bool& error, double fallback) {
    const std::optional<wxString> text = node.FindAttribute("SampleInterval");
    double v = 0;
    if (!text || !text->ToDouble(&v)) {
        error = true;
        return fallback;
    }
    return v;
}

bool ReadScopeChannelInfo(const XmlNode& node, ScopeChannelInfo& info) {
    const std::optional<wxString> name = node.FindAttribute("name");
    const std::optional<wxString> unit = node.FindAttribute("unit");
    const std::optional<wxString> perDiv = node.FindAttribute("perdiv");
    const std::optional<wxString> colourText = node.FindAttribute("color");
    if (!name || !unit || !perDiv || !colourText)
        return false;
    wxColour colour;
    if (!colour.Set(*colourText))
        return false;
    bool error = false;
    const int32_t precision = ReadScopePrecision(node, error, 0);
    if (error)
        return false;
    // Assigned only after every check has passed, so a failure leaves the caller's object
    // unchanged.
    info = ScopeChannelInfo(*name, *unit, precision, colour);
    info.SetPerDivText(*perDiv);
    return true;
}

bool ReadScopeChannelInfoList(const XmlNode& scopeRoot, std::vector<ScopeChannelInfo>& infos) {
    XmlNode list = scopeRoot.GetChild("ChannelInfoList");
    if (list.IsEmpty())
        return false;
    // An element with no entries is accepted and adds nothing. If a later entry fails, the earlier
    // ones stay in infos.
    const int n = list.ChildCount("ChannelInfo");
    for (int i = 0; i < n; ++i) {
        ScopeChannelInfo info;
        if (!ReadScopeChannelInfo(list.GetChild("ChannelInfo", i), info))
            return false;
        infos.push_back(info);
    }
    return true;
}

bool ReadScopeRawData(const XmlNode& scopeRoot, mv::ScopeRawData& raw) {
    // Runs before the checks, so even a file that is refused at once has already cleared the
    // store.
    raw.Clear();
    XmlNode rawNode = scopeRoot.GetChild("RawData");
    XmlNode info = rawNode.GetChild("RawDataInfo");
    if (rawNode.IsEmpty() || info.IsEmpty())
        return false;
    // One flag serves all four reads; since the reader never clears it, a single test afterwards
    // is enough.
    bool error = false;
    const uint32_t capacity = ReadScopeULongAttribute(info, "MaxNoOfSamples", error, 0);
    const uint32_t rows = ReadScopeULongAttribute(info, "NoOfSamples", error, 0);
    const uint32_t channels = ReadScopeULongAttribute(info, "NoOfChannels", error, 0);
    const uint32_t marker = ReadScopeULongAttribute(info, "InvalidID", error, 0);
    if (error)
        return false;

    // Check the counts against the data present before allocating for
    // them: the rows must fit, and the text must hold exactly their items.
    XmlNode samples = rawNode.GetChild("Samples");
    const std::optional<wxString> items = samples.FindAttribute("SampleItems");
    // Widened before the addition, so a channel count of 4294967295 does not wrap to a width of 0.
    // The products below then fit in 64 bits too. With capacity 1000, 3 channels and 250 rows, the
    // width is 4, the buffer needs 4000 items and the text must hold exactly 1000.
    const uint64_t width = uint64_t(channels) + 1;
    if (!items || capacity == 0 || channels == 0 || rows > capacity || capacity * width > kMaxScopeFileItems ||
        CountItems(*items) != rows * width)
        return false;

    raw.Create(capacity, channels, false);
    raw.SetInvalidID(static_cast<int32_t>(marker));
    XmlNode ids = info.GetChild("ChannelIDList");
    if (ids.IsEmpty())
        return false;
    const int idCount = ids.ChildCount("ChannelID");
    for (int i = 0; i < idCount; ++i) {
        const uint32_t id = ReadScopeULongAttribute(ids.GetChild("ChannelID", i), "ID", error, 0);
        if (error)
            return false;
        // Surplus IDs must still parse but are dropped. With fewer IDs than channels, the
        // remaining channels keep what Create gave them.
        if (static_cast<uint32_t>(i) < channels)
            raw.SetChannelID(static_cast<uint32_t>(i), static_cast<int32_t>(id));
    }

    mv::SampleRingBuffer& rec = raw.GetRecordBuffer();
    // Must come before the first GetRowStorage: it stops here if the buffer has no memory or
    // refuses the row count.
    if (!rec.HasStorage() || !rec.SetCount(rows))
        return false;
    // Keeps the converted text alive while p walks through it, and supplies the terminating zero
    // that the last check relies on.
    const std::wstring text = items->ToStdWstring();
    const wchar_t* p = text.c_str();
    for (uint32_t r = 0; r < rows; ++r) {
        uint64_t* row = rec.GetRowStorage(r);
        for (uint64_t k = 0; k < width; ++k) {
            wchar_t* end = nullptr;
            errno = 0;
            row[k] = std::wcstoull(p, &end, 16);
            // The number must stop exactly at its semicolon, so "1a3x;" fails. The terminating
            // zero fails as well, which keeps p inside the text.
            if (*end != L';')
                return false;
            p = end + 1;
        }
    }
    // Anything left after the last expected item makes the file invalid.
    return *p == 0;
}

bool ReadScopeFile(const XmlNode& parent, ScopeData& data) {
    XmlNode root = parent.GetChild(kRoot);
    if (root.IsEmpty())
        return false;
    if (!ReadScopeRawData(root, *data.GetRawData()))
        return false;
    // The store may now have other dimensions, so the model has to be resized before
    // SetChannelInfo and Update use it.
    data.Reallocate();
    if (const std::optional<wxString> comment = root.FindAttribute("Comment"))
        data.SetComment(*comment);
    bool ignored = false;
    // A missing or unreadable interval is no failure; the model's present value is passed as the
    // fallback and set again.
    data.SetSampleInterval(ReadScopeSampleInterval(root, ignored, data.GetSampleInterval()));
    std::vector<ScopeChannelInfo> infos;
    if (!ReadScopeChannelInfoList(root, infos))
        return false;
    // Stops at the shorter of the two: surplus descriptions are ignored, and channels without one
    // are not touched.
    for (uint32_t c = 0; c < infos.size() && c < data.GetChannelCount(); ++c)
        data.SetChannelInfo(c, infos[c]);
    data.SetState(ScopeData::Stopped);
    // Autoscaling is on for just this one Update, so the flag does not stay set for the loaded
    // recording.
    data.SetAutoScale(true);
    data.Update();
    data.SetAutoScale(false);
    return true;
}

}  // namespace mvx
