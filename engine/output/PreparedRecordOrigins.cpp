/*
 * Saves and restores, beside the pages of a prepared-report file, where each record of each page
 * came from. NoteRecordOrigin appends one origin per record while a page is built, so a page's
 * list runs parallel to its stream. WriteRecordOrigins packs every page's list into one zlib block
 * after a mark, a page count and the packed size. ReadRecordOrigins accepts such a block only when
 * its mark and page count match and its contents read through to the last byte, and drops it
 * otherwise.
 */
#include "engine/output/TvlCompressor.h"
#include "engine/output/TvlEMFPages.h"
#include "engine/script/Errors.h"
#include "engine/script/StreamIO.h"

#include <algorithm>
#include <cstring>

namespace vl {

namespace {

// Marks the block and its layout; a reader skips a block it does not know.
constexpr char kOriginsMark[8] = {'V', 'L', 'O', 'R', 'I', 'G', 'N', 1};
// The smallest record: band type, output number, format word, empty pattern.
constexpr std::int64_t kSmallestRecord = 10;

// Lays out each page as its origin count, then one record per origin; a page without origins
// writes a count of zero.
MemoryStream originsOf(const std::vector<std::unique_ptr<PreparedPage>>& pages) {
    MemoryStream plain;
    plain.setStoredText(StoredText::Utf8);
    for (const auto& page : pages) {
        WriteInteger(plain, static_cast<std::int32_t>(page->RecordOrigins.size()));
        for (const RecordOrigin& origin : page->RecordOrigins) {
            WriteByte(plain, origin.bandType);
            WriteInteger(plain, static_cast<std::int32_t>(origin.output));
            WriteInteger(plain, origin.formatWord);
            WriteString(plain, origin.formatPattern);
        }
    }
    return plain;
}

bool readOrigins(MemoryStream& plain, std::vector<std::vector<RecordOrigin>>& map) {
    plain.setStoredText(StoredText::Utf8);
    for (auto& origins : map) {
        // Each page needs at least its 4-byte count.
        if (plain.size() - plain.position() < 4) return false;
        const std::int32_t count = ReadInteger(plain);
        // Rejects a count that could not fit in the bytes left: with 25 bytes left, a count of 3
        // needs at least 30 and fails before any allocation.
        if (count < 0 || count * kSmallestRecord > plain.size() - plain.position()) return false;
        origins.resize(static_cast<std::size_t>(count));
        for (RecordOrigin& origin : origins) {
            origin.bandType = ReadByte(plain);
            origin.output = static_cast<std::uint32_t>(ReadInteger(plain));
            origin.formatWord = ReadInteger(plain);
            origin.formatPattern = ReadString(plain);
        }
    }
    // Trailing bytes mean the block was made for other pages, so the whole block is refused.
    return plain.position() == plain.size();
}

} // namespace

void TvlEMFPages::NoteRecordOrigin(int i, RecordOrigin origin) {
    PageAt(i).RecordOrigins.push_back(std::move(origin));
}

bool TvlEMFPages::KnowsRecordOrigins() const {
    if (pages_.empty()) return false;
    return std::all_of(pages_.begin(), pages_.end(), [](const auto& page) {
        // A stream of at most one byte holds only its version byte, so an empty page counts as
        // known.
        return !page->RecordOrigins.empty() || page->Stream.size() <= 1;
    });
}

// Compressed: a page holds hundreds of records whose origins repeat.
void TvlEMFPages::WriteRecordOrigins(Stream& stream) const {
    const bool any = std::any_of(pages_.begin(), pages_.end(),
                                 [](const auto& page) { return !page->RecordOrigins.empty(); });
    // Without any origins no block is written at all.
    if (!any) return;
    MemoryStream plain = originsOf(pages_);
    plain.seek(0);
    MemoryStream packed;
    TvlZlibCompressor(true).Compress(plain, packed);
    stream.write(kOriginsMark, sizeof kOriginsMark);
    WriteInteger(stream, Count());
    WriteInteger(stream, static_cast<std::int32_t>(packed.size()));
    stream.write(packed.data().data(), packed.data().size());
}

// The origins only add knowledge: a block that is missing, damaged or made
// for other pages is left out and the pages load as they are.
void TvlEMFPages::ReadRecordOrigins(Stream& stream) {
    char mark[sizeof kOriginsMark] = {};
    // The mark and the two integers after it must fit before anything is read.
    if (stream.size() - stream.position() < static_cast<std::int64_t>(sizeof mark + 8)) return;
    stream.read(mark, sizeof mark);
    if (std::memcmp(mark, kOriginsMark, sizeof mark) != 0) return;
    // A block made for a different number of pages is skipped.
    if (ReadInteger(stream) != Count()) return;
    const std::int32_t size = ReadInteger(stream);
    if (size <= 0 || size > stream.size() - stream.position()) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.readBuffer(bytes.data(), bytes.size());
    MemoryStream packed(std::move(bytes));
    MemoryStream plain;
    try {
        TvlZlibCompressor(true).Decompress(packed, plain);
        plain.seek(0);
        std::vector<std::vector<RecordOrigin>> map(pages_.size());
        // Pages take their new lists only after every list has been read, so a failure leaves all
        // pages as they were.
        if (!readOrigins(plain, map)) return;
        for (std::size_t i = 0; i < map.size(); ++i)
            pages_[i]->RecordOrigins = std::move(map[i]);
    } catch (const VlError&) {
    }
}

} // namespace vl
