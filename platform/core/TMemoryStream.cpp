/*
 * A byte buffer held in a std::string, with one position shared by reads and writes. Writes
 * overwrite from the position and extend the buffer past its end. Reads check the bytes remaining
 * first and throw EGameError rather than read past the end. Integers are stored least significant
 * byte first.
 */
#include "platform/core/TMemoryStream.h"

#include "platform/core/Error.h"
#include "platform/core/Files.h"

namespace {
[[noreturn]] void shortRead() { throw EGameError("データが途中で終わっています"); }
}  // namespace

void TMemoryStream::SetPosition(std::size_t p) {
    // The end itself is a valid position, where the next write appends.
    if (p > data_.size()) throw EProgramError("stream position beyond the end of data");
    pos_ = p;
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::WriteBytes(std::string_view bytes) {
    if (pos_ + bytes.size() > data_.size()) data_.resize(pos_ + bytes.size());
    // Bytes already there are overwritten, not shifted.
    data_.replace(pos_, bytes.size(), bytes.data(), bytes.size());
    pos_ += bytes.size();
}

void TMemoryStream::WriteInt32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
                 static_cast<char>((u >> 24) & 0xFF)};
    WriteBytes(std::string_view(b, 4));
}

void TMemoryStream::WriteByte(std::uint8_t b) {
    char c = static_cast<char>(b);
    WriteBytes(std::string_view(&c, 1));
}

std::int32_t TMemoryStream::ReadInt32() {
    if (Remaining() < 4) shortRead();
    std::uint32_t u = 0;
    // Bytes 01 00 00 00 give 1.
    for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(data_[pos_ + static_cast<std::size_t>(k)]);
    pos_ += 4;
    return static_cast<std::int32_t>(u);
}

std::string TMemoryStream::ReadBytes(std::size_t n) {
    if (Remaining() < n) shortRead();
    std::string out = data_.substr(pos_, n);
    pos_ += n;
    return out;
}

std::uint8_t TMemoryStream::ReadByte() {
    if (Remaining() < 1) shortRead();
    return static_cast<std::uint8_t>(data_[pos_++]);
}

void TMemoryStream::LoadFromFile(const std::string& path) {
    data_ = ReadWholeFile(path);
    // Reading starts again from the front of the loaded file.
    pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) const { AtomicWriteFile(path, data_); }
