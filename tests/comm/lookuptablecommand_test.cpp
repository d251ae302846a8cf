/*
 * Posts two kinds of image to a communication thread and checks what arrives in the page memory of
 * a simulated drive. The image tests run once per entry of a case table, which supplies the
 * function that fills and posts the image and the address, sizes and reply types to expect. A
 * write is judged by its two replies, the recorded page requests and the memory afterwards. The
 * replies have to be awaited before requests or memory are looked at, since the work happens on
 * the other thread.
 */
#include "comm/lookuptablecommand.h"

#include "comm/comthreadposting.h"
#include "commandpeerfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using commtest::kReplyWaitMs;
using drivepeer::Bytes;

// The cast is valid only for an event of exactly this kind, so the event type has to be checked
// before this is called.
template <typename Event>
int32_t ResultOf(const wxEvent& event) {
    return static_cast<const Event&>(event).GetResult();
}

// Event types are assigned during static initialisation, in another file:
// a case table made at the same time can only name them.
#define REPLY_OF(Event) [] { return wxEventType(Event##Type); }, ResultOf<Event>

// One image write: what goes into the drive's page memory, and where.
struct ImageCase {
    const char* name;
    uint32_t base;
    size_t size;
    size_t lastPageSize;
    uint32_t nativeId;
    wxEventType (*replyType)();
    int32_t (*result)(const wxEvent&);
    // Posts the image; answers the bytes the drive is to keep from base on.
    std::function<bool(KestroComThread*, wxEvtHandler*, Bytes&, uint8_t seed)> post;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

// Fills image even if posting fails. The term i / 256 is there because i * 7 repeats after 256
// bytes: bytes 0 and 256 would otherwise be equal, and a page written to the wrong place could go
// unnoticed. Another seed changes each byte of the image.
bool PostLookupTable(KestroComThread* thread, wxEvtHandler* handler, Bytes& image, uint8_t seed) {
    KestroSetSendLUTCommand::Header header;
    KestroSetSendLUTCommand::Table table;
    for (size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<uint8_t>(0xF0 ^ i ^ seed);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i * 7 + i / 256 + seed);
    image.assign(header.begin(), header.end());
    image.insert(image.end(), table.begin(), table.end());
    return PostKestroSendLUT(thread, table, header, handler);
}

bool PostPulsMap(KestroComThread* thread, wxEvtHandler* handler, Bytes& image, uint8_t seed) {
    KestroSetSendPulsMapCommand::PulsMap map;
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<uint8_t>(i * 13 + i / 256 + seed);
    image.assign(map.begin(), map.end());
    return PostKestroSendPulsMap(thread, map, handler);
}

// Pages hold 64 bytes, so 2344 bytes are 36 pages and a tail of 40, and 2228 bytes are 34 pages
// and a tail of 52.
const ImageCase kImageCases[] = {
    {"LookupTable", 0x100B000, 2344, 40, 0x180001, REPLY_OF(KestroSendLUTDataReplyWxEvent), PostLookupTable},
    {"PulsMap", 0x100A740, 2228, 52, 0x1C0001, REPLY_OF(KestroSendPulsMapDataReplyWxEvent), PostPulsMap},
};

class ImageWriteTest : public commtest::CommandPeerTest, public ::testing::WithParamInterface<ImageCase> {
protected:
    // An address that was not written reads as 0, the same as one holding a written 0.
    Bytes Memory(uint32_t from, size_t n) {
        Bytes bytes(n);
        peer->WithState([&](drivepeer::DriveState& s) {
            for (size_t i = 0; i < n; ++i) {
                auto it = s.memory.find(from + i);
                bytes[i] = it == s.memory.end() ? 0 : it->second;
            }
        });
        return bytes;
    }
    // Page writes as (address, data bytes): four address bytes, most
    // significant first, and the control byte before the data.
    std::vector<std::pair<uint32_t, size_t>> PageWrites() {
        std::vector<std::pair<uint32_t, size_t>> pages;
        // The size check keeps the subtraction of 5 from wrapping round. The first address byte is
        // widened before its shift because a value of 0x80 or more would not fit a signed int.
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == 13 && r.data.size() >= 5)
                pages.emplace_back(uint32_t{r.data[0]} << 24 | r.data[1] << 16 | r.data[2] << 8 | r.data[3],
                                   r.data.size() - 5);
        return pages;
    }
    // The two replies in order: the command's own, then the table's.
    void ExpectReplies(const ImageCase& c, size_t from, int32_t result) {
        // from is the index in own of the first of the two replies; the tests begin at 1, and a
        // second write therefore at 3. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(own.WaitForCount(from + 2, kReplyWaitMs));
        const wxEvent* first = own.At(from);
        ASSERT_EQ(first->GetEventType(), c.replyType());
        EXPECT_EQ(c.result(*first), result);
        const wxEvent* second = own.At(from + 1);
        ASSERT_EQ(second->GetEventType(), kestroEVT_PARAMETER_SET);
        const auto& written = static_cast<const KestroParameterSetWxEvent&>(*second);
        EXPECT_EQ(written.GetKind(), 1);
        EXPECT_EQ(written.GetNativeId(), c.nativeId);
        EXPECT_EQ(written.GetResult(), result);
        EXPECT_EQ(defaults.Count(), 0u);
    }
};

TEST_P(ImageWriteTest, EveryByteReachesThePageMemoryInWholePagesAndATail) {
    const ImageCase& c = GetParam();
    Bytes image;
    EXPECT_FALSE(c.post(nullptr, &own, image, 0));
    ASSERT_TRUE(c.post(thread.get(), &own, image, 0));
    ASSERT_EQ(image.size(), c.size);
    ExpectReplies(c, 1, 0);
    EXPECT_EQ(Memory(c.base, c.size), image);
    EXPECT_EQ(Memory(c.base + static_cast<uint32_t>(c.size), 1), Bytes{0});  // nothing past the end

    auto pages = PageWrites();
    // The extra page is the tail, which both images have because neither size is a multiple of 64.
    ASSERT_EQ(pages.size(), c.size / 64 + 1);
    for (size_t i = 0; i + 1 < pages.size(); ++i)
        EXPECT_EQ(pages[i], std::make_pair(c.base + static_cast<uint32_t>(64 * i), size_t{64})) << i;
    EXPECT_EQ(pages.back(), std::make_pair(c.base + static_cast<uint32_t>(c.size - c.lastPageSize), c.lastPageSize));
}

TEST_P(ImageWriteTest, AFailingPageEndsTheWriteAndBothRepliesCarryItsCode) {
    const ImageCase& c = GetParam();
    Bytes first;
    ASSERT_TRUE(c.post(thread.get(), &own, first, 0));
    ExpectReplies(c, 1, 0);

    // The sixth page is refused: the five before it hold the new image,
    // everything from it on keeps the old one.
    uint32_t failing = c.base + 5 * 64;
    peer->On(13,
             {static_cast<uint8_t>(failing >> 24), static_cast<uint8_t>(failing >> 16),
              static_cast<uint8_t>(failing >> 8), static_cast<uint8_t>(failing)},
             drivepeer::ErrorAnswer(0x02));
    // Drops the requests of the first write, so that the count below covers the second alone: five
    // accepted pages and the refused one, with no attempt after it.
    peer->ClearRequests();
    Bytes second;
    ASSERT_TRUE(c.post(thread.get(), &own, second, 0x55));
    ExpectReplies(c, 3, 31);
    EXPECT_EQ(PageWrites().size(), 6u);
    Bytes expected(second.begin(), second.begin() + 5 * 64);
    expected.insert(expected.end(), first.begin() + 5 * 64, first.end());
    EXPECT_EQ(Memory(c.base, c.size), expected);
}

INSTANTIATE_TEST_SUITE_P(Images, ImageWriteTest, ::testing::ValuesIn(kImageCases),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

using LookupTablePeerTest = commtest::CommandPeerTest;

TEST_F(LookupTablePeerTest, TheTableReadsBackPartByPartAsWritten) {
    Bytes image;
    ASSERT_TRUE(PostLookupTable(thread.get(), &own, image, 0x21));
    ASSERT_TRUE(own.WaitForCount(3, kReplyWaitMs));
    const Bytes body(image.begin() + KestroSetSendLUTCommand::kHeaderSize, image.end());

    // (part, first body byte, bytes, where the part lands in the data)
    struct Part {
        uint32_t index;
        size_t from;
        size_t n;
        size_t at;
    };
    // Together the parts cover the body without gap or overlap: two words up to byte 8, eight rows
    // of 32 bytes up to 264, then 1024 bytes up to 1288 and another 1024 up to 2312. Row k = 3,
    // for example, has index 30 and starts at body byte 104.
    std::vector<Part> parts = {{81, 0, 4, 0}, {82, 4, 4, 4}, {100, 264, 1024, 264}, {400, 1288, 1024, 1288}};
    for (uint32_t k = 0; k < 8; ++k)
        parts.push_back({10 * k, 8 + 32 * k, 32, 8});
    Bytes seen(body.size(), 0);
    for (const Part& p : parts) {
        // Taken before the request, so that the wait accepts only a value that arrives after it
        // and not the one of the previous part.
        size_t from = defaults.Count();
        ASSERT_TRUE(RequestKestroValue(thread.get(), 0x190000 + p.index));
        const auto* value = defaults.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, kReplyWaitMs, from);
        ASSERT_NE(value, nullptr) << p.index;
        ASSERT_EQ(value->GetResult(), 0) << p.index;
        std::copy(value->GetData() + p.at, value->GetData() + p.at + p.n, seen.begin() + static_cast<long>(p.from));
    }
    EXPECT_EQ(seen, body);
}

TEST(LookupTableCommand, WithoutThreadNothingIsRunOrPosted) {
    commtest::ReplySink own;
    KestroSetSendPulsMapCommand map(KestroSetSendPulsMapCommand::PulsMap{}, &own);
    EXPECT_EQ(map.Execute(nullptr), 1);
    EXPECT_EQ(map.DoExecute(nullptr), 4205);
    KestroSetSendLUTCommand table(KestroSetSendLUTCommand::Table{}, KestroSetSendLUTCommand::Header{}, &own);
    EXPECT_EQ(table.DoExecute(nullptr), 4205);
    EXPECT_EQ(own.Count(), 0u);
}

}  // namespace
