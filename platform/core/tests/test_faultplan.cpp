// The fault plan of the file helpers: the Nth operation fails as the operating system
// would fail it, a full disk fails every write from the Nth on and nothing that frees
// space, and without a plan nothing is failed or counted. Every writer makes a new file,
// so a second name of the old file keeps the old content.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/FaultPlan.h"
#include "platform/core/Files.h"
#include "platform/core/TMemoryStream.h"
#include "platform/core/TStringList.h"
#include "testsupport/TempDir.h"

namespace {

class FaultPlan : public ::testing::Test {
protected:
    void SetUp() override {
        AtomicWriteFile(dir / "a.txt", "first");
        AtomicWriteFile(dir / "b.bmp", WriteBmp24(Bitmap(2, 2)));
    }
    void TearDown() override { ClearFaultPlan(); }
    TempDir dir;
};

// Each helper, its kind and whether it failed: a false result or an EGameError naming the file.
struct Top {
    const char* name;
    bool write;  // fails on a full disk
    std::function<bool(const TempDir&)> run;  // false: failed
};

template <class F>
bool nothrow(F f) {
    try {
        f();
        return true;
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("soccer_core_"), std::string::npos) << "names the file: " << e.what();
        return false;
    }
}

const Top ops[] = {
    {"read", false, [](const TempDir& d) { return nothrow([&] { ReadWholeFile(d / "a.txt"); }); }},
    {"plain read", false, [](const TempDir& d) { return nothrow([&] { ReadPlainFile(d / "a.txt", 100); }); }},
    {"string list", false, [](const TempDir& d) { return nothrow([&] { TStringList().LoadFromFile(d / "a.txt"); }); }},
    {"memory stream", false, [](const TempDir& d) { return nothrow([&] { TMemoryStream().LoadFromFile(d / "a.txt"); }); }},
    {"bitmap", false, [](const TempDir& d) { return nothrow([&] { ReadBmpFile(d / "b.bmp"); }); }},
    {"atomic write", true, [](const TempDir& d) { return nothrow([&] { AtomicWriteFile(d / "n.txt", "x"); }); }},
    {"temp write", true, [](const TempDir& d) { return nothrow([&] { WriteTempFile(d / "n.txt", "x"); }); }},
    {"replace", true, [](const TempDir& d) { return nothrow([&] { AtomicReplaceFile(d / "a.txt", "x"); }); }},
    {"copy", true, [](const TempDir& d) { return CopyFile(d / "a.txt", d / "c.txt"); }},
    {"link", true, [](const TempDir& d) { return LinkFile(d / "a.txt", d / "l.txt"); }},
    {"folder", true, [](const TempDir& d) { return ForceDirectories(d / "f/g"); }},
    {"unique folder", true, [](const TempDir& d) { return nothrow([&] { MakeUniqueFolder(d / "k"); }); }},
    {"rename", false, [](const TempDir& d) { return RenameFile(d / "a.txt", d / "r.txt"); }},
    {"delete", false, [](const TempDir& d) { return DeleteFile(d / "a.txt"); }},
    {"remove folder", false, [](const TempDir& d) { return RemoveFolder(d / "nothing"); }},
    {"listing", false, [](const TempDir& d) { return nothrow([&] { FindFiles(d / "*"); }); }},
};

TEST_F(FaultPlan, TheNthOperationFailsAndAFullDiskFailsOnlyWrites) {
    for (const Top& op : ops) {
        SCOPED_TRACE(op.name);
        const auto afresh = [this] {
            ClearFaultPlan();
            SetUp();
        };
        afresh();
        SetFaultPlan({1, 0});
        EXPECT_FALSE(op.run(dir)) << "the first operation fails";
        EXPECT_EQ(FaultCount().failed, 1);
        afresh();
        SetFaultPlan({0, 1});
        EXPECT_EQ(op.run(dir), !op.write) << "on a full disk";
        afresh();
        EXPECT_TRUE(op.run(dir)) << "without a plan";
    }
}

TEST_F(FaultPlan, OperationsAndWritesAreCountedAndOnlyTheNthFails) {
    SetFaultPlan({});
    ReadWholeFile(dir / "a.txt");
    AtomicWriteFile(dir / "n.txt", "x");
    DeleteFile(dir / "n.txt");
    CopyFile(dir / "a.txt", dir / "c.txt");
    Tfaultcount c = FaultCount();
    EXPECT_EQ(c.operations, 4);
    EXPECT_EQ(c.writes, 2);
    EXPECT_EQ(c.failed, 0);

    SetFaultPlan({2, 0});
    EXPECT_NO_THROW(ReadWholeFile(dir / "a.txt"));
    EXPECT_THROW(ReadWholeFile(dir / "a.txt"), EGameError);
    EXPECT_NO_THROW(ReadWholeFile(dir / "a.txt"));

    SetFaultPlan({0, 2});  // the second write and every one after it
    EXPECT_TRUE(CopyFile(dir / "a.txt", dir / "c.txt"));
    EXPECT_TRUE(DeleteFile(dir / "c.txt"));
    EXPECT_FALSE(CopyFile(dir / "a.txt", dir / "c.txt"));
    EXPECT_FALSE(CopyFile(dir / "a.txt", dir / "c.txt"));
    EXPECT_EQ(FaultCount().failed, 2);
    EXPECT_FALSE(FileExists(dir / "c.txt"));

    ClearFaultPlan();
    ReadWholeFile(dir / "a.txt");
    EXPECT_EQ(FaultCount().operations, 0) << "nothing is counted without a plan";
}

// A second name made before a write still holds the old content after it: what a step's
// snapshot keeps.
TEST_F(FaultPlan, EveryWriterLeavesASecondNameOfTheOldFileAlone) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> write;
    } writers[] = {
        {"atomic write", [](const std::string& p) { AtomicWriteFile(p, "new"); }},
        {"temp write", [](const std::string& p) { WriteTempFile(p, "new"); }},
        {"replace", [](const std::string& p) { AtomicReplaceFile(p, "new"); }},
        {"string list", [](const std::string& p) { TStringList({"new"}).SaveToFile(p); }},
        {"memory stream", [](const std::string& p) { TMemoryStream(std::string("new")).SaveToFile(p); }},
        {"copy", [this](const std::string& p) {
             AtomicWriteFile(dir / "new.txt", "new");
             ASSERT_TRUE(CopyFile(dir / "new.txt", p));
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        AtomicWriteFile(dir / "a.txt", "old");
        DeleteFile(dir / "kept.txt");
        ASSERT_TRUE(LinkFile(dir / "a.txt", dir / "kept.txt"));
        w.write(dir / "a.txt");
        EXPECT_NE(ReadWholeFile(dir / "a.txt"), "old");
        EXPECT_EQ(ReadWholeFile(dir / "kept.txt"), "old");
    }
}

TEST_F(FaultPlan, AFolderThatCannotBeListedIsNoEmptyFolder) {
    EXPECT_TRUE(FindFiles(dir / "missing/*").empty());
    try {
        FindFiles(dir / "a.txt/*");
        ADD_FAILURE() << "a file listed as a folder";
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("a.txt"), std::string::npos) << e.what();
    }
}

}  // namespace
