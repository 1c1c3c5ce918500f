/*
 * Reads and writes typed fields at byte offsets inside one record's buffer. Every accessor first
 * asks available() how many bytes remain from the offset, so an offset out of range gives zero,
 * empty text or no write. A text field is a length byte followed by code-page bytes, and the notes
 * field is a zero-padded block of at most kNotesSize bytes. Readers turn code-page bytes into
 * engine text through vl::EngineTextOfCodePage, and writers go back through codePageBytes, which
 * throws VlError for any character the code page lacks.
 */
#include "app/OrganizerRecord.h"

#include "engine/script/CodePage.h"
#include "engine/script/Errors.h"

#include <algorithm>
#include <cstring>

namespace quillet {

std::size_t OrganizerRecord::available(int offset) const {
    // A negative offset, or one at or past the end, gives 0, which every caller treats as no room;
    // for example, size 10 and offset 7 give 3.
    if (offset < 0 || static_cast<std::size_t>(offset) >= bytes_.size()) return 0;
    return bytes_.size() - static_cast<std::size_t>(offset);
}

std::string_view OrganizerRecord::storedText(int offset) const {
    const std::size_t room = available(offset);
    if (room == 0) return {};
    // The first byte is the length itself, so at most room - 1 characters follow it; with room 5
    // and a stored length of 200, only 4 bytes are returned.
    const std::size_t length = std::min<std::size_t>(bytes_[offset], room - 1);
    return std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset + 1), length);
}

std::string OrganizerRecord::text(int offset) const {
    return vl::EngineTextOfCodePage(storedText(offset));
}

double OrganizerRecord::date(int offset) const {
    double value = 0;
    // A double needs 8 bytes, so a date that starts fewer than 8 bytes from the end reads as 0
    // rather than a partial value.
    if (available(offset) >= sizeof value)
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return value;
}

std::uint8_t OrganizerRecord::byte(int offset) const {
    return available(offset) ? bytes_[offset] : 0;
}

std::int32_t OrganizerRecord::int32(int offset) const {
    std::int32_t value = 0;
    if (available(offset) >= sizeof value)
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return value;
}

std::string OrganizerRecord::notes(int offset) const {
    // The block is cut both to kNotesSize and to the end of the buffer, and the text ends at the
    // first zero byte inside it.
    const std::size_t room = std::min<std::size_t>(available(offset), kNotesSize);
    const auto* begin = reinterpret_cast<const char*>(bytes_.data() + offset);
    // With no room, memchr is never called and the view below has length 0.
    const auto* end = room ? static_cast<const char*>(std::memchr(begin, 0, room)) : nullptr;
    return vl::EngineTextOfCodePage(
        std::string_view(begin, end ? static_cast<std::size_t>(end - begin) : room));
}

namespace {

// The organizer's files hold the code page: a text it cannot store is
// refused, never written as "?".
std::string codePageBytes(const std::string& value) {
    std::string bytes;
    if (!vl::CodePageBytesOf(value, bytes))
        throw vl::VlError("\"" + value +
                          "\" holds characters that the organizer's files cannot "
                          "store");
    return bytes;
}

} // namespace

void OrganizerRecord::setText(int offset, int room, const std::string& text) {
    const std::string value = codePageBytes(text);
    const std::size_t fits =
        std::min<std::size_t>(available(offset), static_cast<std::size_t>(room));
    if (fits == 0) return;
    // The length is held to three limits: the text, the room minus its length byte, and 255, the
    // most one byte can hold. A 40-byte text with room 31 stores 30 bytes, and bytes after the new
    // length keep their old content because readers stop at the length byte.
    const std::size_t length = std::min({value.size(), fits - 1, std::size_t{255}});
    bytes_[offset] = static_cast<std::uint8_t>(length);
    std::memcpy(bytes_.data() + offset + 1, value.data(), length);
}

void OrganizerRecord::setDate(int offset, double value) {
    if (available(offset) >= sizeof value)
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

void OrganizerRecord::setByte(int offset, std::uint8_t value) {
    if (available(offset)) bytes_[offset] = value;
}

void OrganizerRecord::setInt32(int offset, std::int32_t value) {
    if (available(offset) >= sizeof value)
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

void OrganizerRecord::setNotes(int offset, const std::string& text) {
    const std::string value = codePageBytes(text);
    const std::size_t room = std::min<std::size_t>(available(offset), kNotesSize);
    const std::size_t length = std::min(value.size(), room);
    // The whole block is zeroed first, so a shorter text is followed by the zero that notes()
    // stops at; a text that fills the block has no zero, and notes() then reads the full block.
    std::memset(bytes_.data() + offset, 0, room);
    std::memcpy(bytes_.data() + offset, value.data(), length);
}

} // namespace quillet
