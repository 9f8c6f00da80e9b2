/*
 * Exercises TMemoryStream, a growable byte buffer with one cursor shared by reads and writes.
 * Integers go in as four bytes, lowest byte first, and writes overwrite or extend the buffer at
 * the cursor. A read that would pass the end throws EGameError without moving the cursor, and
 * files round-trip the raw bytes.
 */
#include <gtest/gtest.h>

#include "testsupport/TempDir.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/TMemoryStream.h"

TEST(TMemoryStream, LittleEndianInt32) {
    TMemoryStream s;
    s.WriteInt32(29);
    s.WriteInt32(-2);
    s.WriteInt32(0x12345678);
    EXPECT_EQ(s.Size(), 12u);
    // Four bytes per value, lowest first: 0x12345678 is stored as 78 56 34 12, and -2 as FE FF FF
    // FF.
    EXPECT_EQ(s.Bytes(), std::string("\x1D\0\0\0\xFE\xFF\xFF\xFF\x78\x56\x34\x12", 12));
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), 29);
    EXPECT_EQ(s.ReadInt32(), -2);
    EXPECT_EQ(s.ReadInt32(), 0x12345678);
    EXPECT_EQ(s.Remaining(), 0u);
}

TEST(TMemoryStream, BytesAndOverwrite) {
    TMemoryStream s;
    s.WriteBytes("hello");
    s.WriteByte(0xFF);
    s.SetPosition(1);
    s.WriteBytes("EL");  // overwrites in place
    EXPECT_EQ(s.Bytes(), "hELlo\xFF");
    EXPECT_EQ(s.Position(), 3u);
    s.SetPosition(4);
    // Writing six bytes at position 4 of a six-byte buffer replaces its last two bytes and appends
    // four, giving ten.
    s.WriteBytes("OWORLD");  // grows past the end
    EXPECT_EQ(s.Bytes(), "hELlOWORLD");
    s.SetPosition(0);
    EXPECT_EQ(s.ReadBytes(3), "hEL");
    EXPECT_EQ(s.ReadByte(), 'l');
    EXPECT_EQ(s.ReadBytes(0), "");
    // The size is now 10, so position 11 lies past the end and is refused.
    EXPECT_THROW(s.SetPosition(11), EGameError);
    s.Clear();
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_EQ(s.Position(), 0u);
}

TEST(TMemoryStream, ShortReadsThrow) {
    TMemoryStream s(std::string("\x01\x02\x03", 3));
    EXPECT_THROW(s.ReadInt32(), EGameError);
    EXPECT_EQ(s.Position(), 0u);  // a failed read consumes nothing
    EXPECT_THROW(s.ReadBytes(4), EGameError);
    EXPECT_EQ(s.ReadBytes(3), "\x01\x02\x03");
    EXPECT_THROW(s.ReadByte(), EGameError);
    // The largest size_t must throw as well, so a huge count cannot slip past the length check.
    EXPECT_THROW(s.ReadBytes(static_cast<std::size_t>(-1)), EGameError);
    try {
        s.ReadInt32();
        FAIL();
    } catch (const EGameError& e) {
        EXPECT_STREQ(e.what(), "データが途中で終わっています");
    }
}

TEST(TMemoryStream, Files) {
    TempDir dir;
    TMemoryStream s;
    s.WriteInt32(29);
    // Zero, CR, LF and 0x1A bytes must come back from the file unchanged.
    s.WriteBytes(std::string("\0\r\n\x1A", 4));
    s.SaveToFile(dir / "save.dat");
    TMemoryStream t;
    t.LoadFromFile(dir / "save.dat");
    EXPECT_EQ(t.Bytes(), s.Bytes());
    EXPECT_EQ(t.Position(), 0u);
    EXPECT_EQ(t.ReadInt32(), 29);
    EXPECT_THROW(t.LoadFromFile(dir / "missing.dat"), EGameError);
}
