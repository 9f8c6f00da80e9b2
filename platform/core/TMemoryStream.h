#pragma once
// Growable byte buffer with a position; the binary records are read and written through it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "TObject.h"

class TMemoryStream : public TObject {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

    std::size_t Size() const { return data_.size(); }
    std::size_t Position() const { return pos_; }
    void SetPosition(std::size_t p);  // 0..Size()
    std::size_t Remaining() const { return data_.size() - pos_; }
    void Clear();

    // Writes at the position, growing the buffer as needed.
    void WriteInt32(std::int32_t v);  // little-endian
    void WriteBytes(std::string_view bytes);
    // Reads at the position; throws EGameError ("データが途中で終わっています") when fewer bytes remain.
    std::int32_t ReadInt32();
    std::string ReadBytes(std::size_t n);
    std::uint8_t ReadByte();
    void WriteByte(std::uint8_t b);

    const std::string& Bytes() const { return data_; }
    // Whole-file load and save (save goes through a temporary file and a rename).
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

private:
    std::string data_;
    std::size_t pos_ = 0;
};
