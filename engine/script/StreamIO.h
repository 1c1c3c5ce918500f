#pragma once

#include "engine/script/Stream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

using StringList = std::vector<std::string>;

// The first stream version whose strings and string lists use the current
// (length-prefixed) encodings; older streams hold zero-terminated forms.
constexpr int kFirstCurrentStringVersion = 23;
// The stream version this engine writes when every text fits the code page.
constexpr int kCurrentTemplateVersion = 25;
// The same layout with every text stored as UTF-8: what a template needs
// whose texts the code page cannot hold. Readers that know only version 25
// refuse it as newer rather than show its texts as the wrong characters.
constexpr int kUtf8TemplateVersion = 26;
// How a stream of this version stores its texts.
StoredText StoredTextOfVersion(int version);

// Texts as the stream stores them, from engine text and back. Storing a
// character that the stream's code page has no byte for throws
// UnstorableTextError; reading into a code-page engine a stored character
// that its code page cannot hold throws VlError. Nothing becomes "?".
std::string StoredForm(const Stream& s, std::string_view text);
std::string EngineForm(const Stream& s, std::string stored);
// Whether a stream that stores the code page can store the text.
bool FitsCodePage(std::string_view text);

// Little-endian primitives. Reads past the end throw StreamReadError.
std::uint8_t ReadByte(Stream& s);
std::int16_t ReadWord(Stream& s);
std::uint16_t ReadUWord(Stream& s);
std::int32_t ReadInteger(Stream& s);
double ReadDouble(Stream& s);
void WriteByte(Stream& s, std::uint8_t value);
void WriteWord(Stream& s, std::int16_t value);
void WriteUWord(Stream& s, std::uint16_t value);
void WriteInteger(Stream& s, std::int32_t value);
void WriteDouble(Stream& s, double value);

// "str": length word, text, one zero byte.
std::string ReadString(Stream& s);
void WriteString(Stream& s, std::string_view text);
// "list": count word; 0 then a zero byte for the empty list; else per line
// its length word and text followed by 13, or 0 after the last line.
StringList ReadStrings(Stream& s);
void WriteStrings(Stream& s, const StringList& lines);

// Legacy forms of streams older than version 23.
std::string ReadStringOld(Stream& s);
StringList ReadStringsOld(Stream& s);

// The form that a stream of the given version holds.
std::string ReadStringFor(Stream& s, int version);
StringList ReadStringsFor(Stream& s, int version);

// "pstr": length word and text, no terminator, in every version.
std::string ReadPStr(Stream& s);
void WritePStr(Stream& s, std::string_view text);

// Raw bytes, and bytes followed by CR LF: markup and form texts whose
// encoding the writer chose.
void WriteText(Stream& s, std::string_view text);
void WriteLine(Stream& s, std::string_view text);

} // namespace vl
