// The file layer against what a folder can hold besides ordinary files:
// FIFOs, devices, sockets, folders and links under the program's names,
// files past 2 GiB, leftovers under a new file's name, and failing flushes.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/crt.h"
#include "platform/files.h"
#include "platform_fixture.h"

using SpecialFiles = TempFolder;

namespace {

struct SpecialCase {
    const char* name;
    void (*make)(const char* path);
};

void makeFifo(const char* path) { ASSERT_EQ(mkfifo(path, 0644), 0); }
void makeDeviceLink(const char* path) { ASSERT_EQ(symlink("/dev/zero", path), 0); }
void makeFolder(const char* path) { ASSERT_EQ(mkdir(path, 0755), 0); }
void makeFifoLink(const char* path) {
    ASSERT_EQ(mkfifo("elsewhere.fifo", 0644), 0);
    ASSERT_EQ(symlink("elsewhere.fifo", path), 0);
}
void makeSocket(const char* path) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

const SpecialCase SPECIAL_CASES[] = {
    {"Fifo", makeFifo}, {"DeviceLink", makeDeviceLink}, {"Folder", makeFolder},
    {"FifoLink", makeFifoLink}, {"Socket", makeSocket},
};

struct stat statOf(const char* path) {
    struct stat info {};
    lstat(path, &info);
    return info;
}

}  // namespace

class SpecialFile : public TempFolder, public ::testing::WithParamInterface<SpecialCase> {};

// A FIFO with no writer would block a plain open for ever; none of these
// may open in any mode, and none is changed by the attempt.
TEST_P(SpecialFile, NeverOpensInAnyModeAndIsLeftAsItWas) {
    GetParam().make("RESULTS");
    struct stat before = statOf("RESULTS");
    FileRef ref{};
    for (uint16_t mode : {OF_READ, OF_WRITE, OF_READWRITE, OF_EXIST, static_cast<uint16_t>(OF_CREATE | OF_WRITE)}) {
        SCOPED_TRACE(mode);
        FileHandle file = openFile("results", &ref, mode);
        EXPECT_EQ(file, FILE_ERROR);
        if (file != FILE_ERROR && file >= 0 && mode != OF_EXIST) closeFile(file);
    }
    EXPECT_EQ(openTextFile("Results"), nullptr);
    struct stat after = statOf("RESULTS");
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(isReadOnlyFile("RESULTS") && S_ISDIR(after.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFile, ::testing::ValuesIn(SPECIAL_CASES),
                         [](const ::testing::TestParamInfo<SpecialCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SpecialFiles, CreatingThroughADanglingLinkMakesNothingElsewhere) {
    ASSERT_EQ(symlink("/tmp/klavio-never-made", "RESULTS"), 0);
    EXPECT_EQ(openFile("RESULTS", nullptr, OF_CREATE | OF_WRITE), FILE_ERROR);
    EXPECT_NE(access("/tmp/klavio-never-made", F_OK), 0);
}

TEST_F(SpecialFiles, ALinkToAnOrdinaryFileStillOpens) {
    writeBytes("real", "text");
    ASSERT_EQ(symlink("real", "General.kvx"), 0);
    FileHandle file = openFile("general.kvx", nullptr, OF_READ);
    ASSERT_NE(file, FILE_ERROR);
    char bytes[8];
    EXPECT_EQ(readFile(file, bytes, sizeof bytes), 4);
    closeFile(file);
}

// The program's own files are written only where they are: a link under
// the name fails every write, create and reopen, and a read that asks so.
TEST_F(SpecialFiles, ALinkIsNeverWrittenThrough) {
    writeBytes("victim", "kept");
    ASSERT_EQ(symlink("victim", "@@LINK01"), 0);
    FileRef linked{};
    ASSERT_NE(openFile("@@link01", &linked, OF_EXIST), FILE_ERROR) << "a plain look follows the link";
    for (uint16_t mode : {OF_WRITE, OF_READWRITE, static_cast<uint16_t>(OF_CREATE | OF_WRITE),
                          static_cast<uint16_t>(OF_READ | OF_NOLINK), static_cast<uint16_t>(OF_EXIST | OF_NOLINK),
                          static_cast<uint16_t>(OF_REOPEN | OF_READ), static_cast<uint16_t>(OF_REOPEN | OF_WRITE)}) {
        SCOPED_TRACE(mode);
        FileRef ref = linked;
        FileHandle file = openFile("@@LINK01", &ref, mode);
        EXPECT_EQ(file, FILE_ERROR);
        if (file != FILE_ERROR && !(mode & OF_EXIST)) closeFile(file);
    }
    EXPECT_TRUE(isLink("@@link01"));
    EXPECT_FALSE(isLink("victim"));
    EXPECT_EQ(readBytes("victim"), "kept");
}

TEST_F(SpecialFiles, OffsetsAndSizesPast2GiB) {
    const int64_t size = (int64_t{3} << 30) + 17;
    FileHandle file = openFile("RESULTS", nullptr, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, FILE_ERROR);
    ASSERT_TRUE(truncateFile(file, size));  // sparse: takes no room
    EXPECT_EQ(seekFile(file, 0, SEEK_FROM_END), size);
    EXPECT_EQ(seekFile(file, size - 7, SEEK_FROM_START), size - 7);
    EXPECT_EQ(writeFile(file, "end", 3), 3);
    EXPECT_EQ(seekFile(file, -3, SEEK_FROM_CURRENT), size - 7);
    char three[3];
    EXPECT_EQ(readFile(file, three, 3), 3);
    EXPECT_EQ(std::string(three, 3), "end");
    closeFile(file);
}

TEST_F(SpecialFiles, ATextFileIsReadNoFurtherThanTheLimit) {
    FileHandle file = openFile("klavio.hlp", nullptr, OF_CREATE | OF_WRITE);
    ASSERT_TRUE(truncateFile(file, 3 * TEXT_READ_LIMIT));  // zero bytes: no line end anywhere
    closeFile(file);
    TextFile* text = openTextFile("klavio.hlp");
    ASSERT_NE(text, nullptr);
    char line[1000];
    int64_t total = 0;
    while (readTextLine(text, line, sizeof line)) total += static_cast<int64_t>(sizeof line) - 1;
    closeTextFile(text);
    // Zero bytes end each piece as a string does, so only whole pieces count.
    EXPECT_GE(total, TEXT_READ_LIMIT);
    EXPECT_LT(total, TEXT_READ_LIMIT + static_cast<int64_t>(sizeof line));
}

TEST_F(SpecialFiles, ANewFileIsCreatedExclusivelyPastLeftoversAndLinks) {
    writeBytes("victim", "kept");
    char first[32];
    std::snprintf(first, sizeof first, "custom.%06d", processNumber() % 1000000);
    ASSERT_EQ(symlink("victim", first), 0);  // a leftover link under the first name
    char second[] = "custom.XXXXXX";
    std::memcpy(second, first, sizeof second - 1);
    second[7] = 'a';
    ASSERT_EQ(mkdir(second, 0755), 0);  // and a folder under the second

    char name[] = "custom.XXXXXX";
    FileRef ref{};
    FileHandle file = createNewFile(name, &ref);
    ASSERT_NE(file, FILE_ERROR);
    EXPECT_EQ(name[7], 'b');
    EXPECT_EQ(std::string(ref.path), folder + "/" + name);
    EXPECT_EQ(writeFile(file, "new", 3), 3);
    EXPECT_TRUE(flushFile(file));
    closeFile(file);
    EXPECT_EQ(readBytes("victim"), "kept");
    EXPECT_EQ(readBytes(name), "new");

    char bad[] = "custom.XXXX";
    EXPECT_EQ(createNewFile(bad, nullptr), FILE_ERROR);
}

TEST_F(SpecialFiles, ReplacingKeepsThePermissionsOfTheOldFile) {
    writeBytes("custom.kvx", "old");
    ASSERT_EQ(chmod("custom.kvx", 0640), 0);
    writeBytes("custom.new", "new");
    ASSERT_EQ(chmod("custom.new", 0600), 0);
    ASSERT_TRUE(replaceFile("custom.new", "Custom.kvx"));
    EXPECT_EQ(statOf("custom.kvx").st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes("custom.kvx"), "new");

    EXPECT_FALSE(isReadOnlyFile("custom.kvx"));
    EXPECT_FALSE(isReadOnlyFile("missing"));
    ASSERT_EQ(chmod("custom.kvx", 0444), 0);
    EXPECT_TRUE(isReadOnlyFile("CUSTOM.KVX"));  // even for the superuser
}

namespace {
int flushesToPass = 0;
bool failFlushAfter() { return flushesToPass-- <= 0; }
const FileFaultHooks FLUSH_FAULTS = {nullptr, nullptr, failFlushAfter, nullptr};
}  // namespace

TEST_F(SpecialFiles, FailedFlushesAreReported) {
    setFileFaultHooks(&FLUSH_FAULTS);
    flushesToPass = 0;  // the folder flush of a new entry fails: nothing is left
    EXPECT_EQ(openFile("RESULTS", nullptr, OF_CREATE | OF_WRITE), FILE_ERROR);
    char name[] = "@@XXXXXX";
    EXPECT_EQ(createNewFile(name, nullptr), FILE_ERROR);
    EXPECT_TRUE(entries().empty());

    flushesToPass = 1;  // created, then the file's own flush fails
    FileHandle file = openFile("RESULTS", nullptr, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, FILE_ERROR);
    EXPECT_FALSE(flushFile(file));
    closeFile(file);

    flushesToPass = 1;  // an existing file is emptied without a folder flush
    file = openFile("RESULTS", nullptr, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, FILE_ERROR);
    EXPECT_TRUE(flushFile(file));
    EXPECT_FALSE(flushFile(file));
    closeFile(file);

    writeBytes("custom.new", "new");
    flushesToPass = 0;  // moved, but the folder is not surely on the disk
    EXPECT_FALSE(replaceFile("custom.new", "custom.kvx"));
    EXPECT_EQ(readBytes("custom.kvx"), "new");
}
