/*
 * Stores a template as one file: a header with the description, the position of the page part and
 * an optional BMP picture, then the report's page part. SaveTemplateFile builds the whole file in
 * memory, patching the page-part position in once the header's length is known, and only then
 * writes it to disk. ReadTemplateHeader reads just the header, and LoadTemplateFile reads the
 * header to find where the page part starts.
 */
#include "engine/build/TemplateFile.h"

#include "engine/build/TvlReport.h"
#include "engine/script/Errors.h"
#include "engine/script/Stream.h"

#include <cstring>

namespace vl {

namespace {

// A BMP file starts with "BM" and its own length in the next four bytes.
constexpr std::size_t kBmpHeaderSize = 14;

// Reads the 14-byte header first to learn the full length, which counts the header itself, so a
// length of 1014 reads 1000 more bytes. The length is checked against the remaining bytes before
// the vector is sized, so a damaged length allocates nothing.
std::vector<std::uint8_t> ReadBitmap(Stream& stream) {
    std::uint8_t head[kBmpHeaderSize];
    stream.readBuffer(head, sizeof head);
    std::uint32_t length = 0;
    std::memcpy(&length, head + 2, sizeof length);
    if (head[0] != 'B' || head[1] != 'M' || length < kBmpHeaderSize ||
        length - kBmpHeaderSize > static_cast<std::uint64_t>(stream.remaining()))
        throw VlError("The template's picture is damaged");
    std::vector<std::uint8_t> bytes(length);
    std::memcpy(bytes.data(), head, sizeof head);
    stream.readBuffer(bytes.data() + kBmpHeaderSize, length - kBmpHeaderSize);
    return bytes;
}

// Reads the header and leaves the stream at the page part's position.
TvlTemplateHeader ReadHeader(Stream& stream, std::int32_t& pagePart) {
    TvlTemplateHeader header;
    header.Description = ReadStrings(stream);
    pagePart = ReadInteger(stream);
    // A picture is read only when the flag byte is exactly 1.
    if (ReadByte(stream) == 1) header.Picture = ReadBitmap(stream);
    // The page part must start at or after the end of the header and lie inside the file.
    if (pagePart < stream.position() || pagePart > stream.size())
        throw VlError("The template's page part is missing");
    return header;
}

} // namespace

QImage TvlTemplateHeader::image() const {
    if (Picture.empty()) return {};
    return QImage::fromData(Picture.data(), static_cast<int>(Picture.size()), "BMP");
}

void SaveTemplateFile(TvlReport& report, const QString& path, const TvlTemplateHeader& header) {
    MemoryStream bytes;
    try {
        WriteStrings(bytes, header.Description);
    } catch (const UnstorableTextError& error) {
        throw UnstorableTextError("The description: " + std::string(error.what()), error.text());
    }
    const std::int64_t positionAt = bytes.position();
    // A zero placeholder, overwritten once the page part's start is known.
    WriteInteger(bytes, 0);
    WriteByte(bytes, header.Picture.empty() ? 0 : 1);
    if (!header.Picture.empty()) bytes.write(header.Picture.data(), header.Picture.size());
    const auto pagePart = static_cast<std::int32_t>(bytes.position());
    report.SavePagePart(bytes);
    bytes.seek(positionAt);
    // The stream is still positioned just past the placeholder here, but only the finished bytes
    // are copied to the file.
    WriteInteger(bytes, pagePart);

    ReplacingFileStream file(path);
    file.write(bytes.data().data(), bytes.data().size());
    file.Commit();
}

TvlTemplateHeader ReadTemplateHeader(const QString& path) {
    FileStream file(path, FileStream::Mode::Read);
    std::int32_t pagePart = 0;
    return ReadHeader(file, pagePart);
}

void LoadTemplateFile(TvlReport& report, const QString& path) {
    MemoryStream bytes(ReadWholeFile(path));
    std::int32_t pagePart = 0;
    ReadHeader(bytes, pagePart);
    bytes.seek(pagePart);
    report.LoadPagePart(bytes);
}

} // namespace vl
