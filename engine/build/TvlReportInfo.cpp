/*
 * Reads and writes the report information block of a template in one fixed order that ReadTrailer
 * and WriteTrailer share: seven strings, the password as a hex string, two bytes and two dates.
 * Reset restores the defaults and stamps both dates with the current time, and each write stamps
 * LastChange again.
 */
#include "engine/build/TvlReportInfo.h"

#include "engine/script/LocaleService.h"
#include "engine/script/StreamIO.h"

#include <QDateTime>

namespace vl {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

} // namespace

double CurrentOleDate() {
    return DateTimeToOleDate(QDateTime::currentDateTime());
}

// Each byte becomes two uppercase hex digits, high half first, so a byte of value 74 gives "4A"
// and the result is twice the input's length; an empty password gives an empty string.
std::string PasswordToHex(const std::string& password) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(password.size() * 2);
    for (const char c : password) {
        const auto code = static_cast<unsigned char>(c);
        hex += digits[code >> 4];
        hex += digits[code & 15];
    }
    return hex;
}

// Reverses PasswordToHex two digits at a time, so "4A" gives the byte 74; an unpaired last digit
// is dropped, and a character that is not a hex digit counts as 0.
std::string PasswordFromHex(const std::string& hex) {
    std::string password;
    password.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        password += static_cast<char>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
    return password;
}

void TvlReportInfo::Reset() {
    *this = TvlReportInfo{};
    // One clock reading sets both dates, so a reset info has Created equal to LastChange.
    Created = LastChange = CurrentOleDate();
}

void TvlReportInfo::ReadTrailer(Stream& stream) {
    Comment = ReadPStr(stream);
    Name = ReadPStr(stream);
    Author = ReadPStr(stream);
    VersionMajor = ReadPStr(stream);
    VersionMinor = ReadPStr(stream);
    VersionRelease = ReadPStr(stream);
    VersionBuild = ReadPStr(stream);
    Password = EngineForm(stream, PasswordFromHex(ReadPStr(stream)));
    GeneratorVersion = ReadByte(stream);
    Protected = ReadByte(stream) != 0;
    Created = ReadDouble(stream);
    LastChange = ReadDouble(stream);
}

void TvlReportInfo::WriteTrailer(Stream& stream) {
    WritePStr(stream, Comment);
    WritePStr(stream, Name);
    WritePStr(stream, Author);
    WritePStr(stream, VersionMajor);
    WritePStr(stream, VersionMinor);
    WritePStr(stream, VersionRelease);
    WritePStr(stream, VersionBuild);
    WritePStr(stream, PasswordToHex(StoredForm(stream, Password)));
    // The byte written is always kGeneratorVersion, not the GeneratorVersion that was read, so
    // reading and then writing a trailer stores this engine's number.
    WriteByte(stream, kGeneratorVersion);
    WriteByte(stream, Protected ? 1 : 0);
    WriteDouble(stream, Created);
    // LastChange is updated on the object before it is written, so writing a trailer also changes
    // the info held in memory.
    LastChange = CurrentOleDate();
    WriteDouble(stream, LastChange);
}

} // namespace vl
