// The file layer: names resolved without regard to case, recorded paths,
// text-mode reading, the wildcard search, unique names, renames, deletion,
// delivered data files and injected faults.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/crt.h"
#include "platform/files.h"
#include "platform_fixture.h"

using Files = TempFolder;

// Reads from the current position until readFile gives 0 at the end or -1 on failure, so an error
// looks the same as a short file. The handle stays open and the caller closes it.
static std::string readAll(FileHandle file) {
    std::string bytes;
    char chunk[64];
    for (int32_t got; (got = readFile(file, chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
    return bytes;
}

TEST_F(Files, OpeningFindsTheFileWhateverTheCaseOfTheName) {
    writeBytes("Custom.kvx", "typed text");
    FileRef ref{};
    FileHandle file = openFile("CUSTOM.KVX", &ref, OF_READ);
    ASSERT_NE(file, FILE_ERROR);
    EXPECT_EQ(readAll(file), "typed text");
    EXPECT_EQ(closeFile(file), 0);
    // The recorded path is absolute and carries the spelling found on disk, not the CUSTOM.KVX
    // that was asked for.
    EXPECT_EQ(std::string(ref.path), folder + "/Custom.kvx");

    // Creating under another spelling empties that same file rather than adding a second.
    file = openFile("custom.KVX", nullptr, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, FILE_ERROR);
    EXPECT_EQ(writeFile(file, "new", 3), 3);
    closeFile(file);
    EXPECT_EQ(entries(), std::vector<std::string>{"Custom.kvx"});
    // Had the old bytes not been emptied first, this would read "newed text".
    EXPECT_EQ(readBytes("Custom.kvx"), "new");
}

TEST_F(Files, ANewFileKeepsItsNameAsGivenAndAnExactSpellingWins) {
    FileHandle file = openFile("NewOne.Txt", nullptr, OF_CREATE);
    ASSERT_NE(file, FILE_ERROR);
    closeFile(file);
    EXPECT_EQ(entries(), std::vector<std::string>{"NewOne.Txt"});

    // Two names that differ only in case need a case-sensitive file system under /tmp; elsewhere
    // the second write would overwrite the first.
    writeBytes("abc", "lower");
    writeBytes("ABC", "upper");
    file = openFile("ABC", nullptr, OF_READ);
    EXPECT_EQ(readAll(file), "upper");
    closeFile(file);
    file = openFile("abc", nullptr, OF_READ);
    EXPECT_EQ(readAll(file), "lower");
    closeFile(file);
}

TEST_F(Files, MissingFilesAndFoldersDoNotOpen) {
    // The folder gives "lessons" something to resolve to, so the refusals below come from its
    // being a folder and not from a failed look-up.
    mkdir("Lessons", 0755);
    FileRef ref{};
    EXPECT_EQ(openFile("nothing", &ref, OF_READ), FILE_ERROR);
    EXPECT_EQ(openFile("nothing", &ref, OF_EXIST), FILE_ERROR);
    EXPECT_EQ(openFile("lessons", &ref, OF_READ), FILE_ERROR);
    EXPECT_EQ(openFile("lessons", &ref, OF_EXIST), FILE_ERROR);
    EXPECT_EQ(openFile("", &ref, OF_READ), FILE_ERROR);
    EXPECT_EQ(openFile(nullptr, &ref, OF_REOPEN | OF_READ), FILE_ERROR);  // nothing recorded yet
    EXPECT_EQ(openFile("nothing", &ref, OF_WRITE), FILE_ERROR);           // writing never creates
    // Only the folder is listed, so none of the refused opens, OF_WRITE included, left an empty
    // file behind.
    EXPECT_TRUE(entries() == std::vector<std::string>{"Lessons"});
}

TEST_F(Files, ExistRecordsThePathAndLeavesNothingOpen) {
    writeBytes("Results", "");
    FileRef ref{};
    // For OF_EXIST the result is only an answer, not a handle to read from or close, which is why
    // no closeFile follows.
    FileHandle probe = openFile("RESULTS", &ref, OF_EXIST);
    ASSERT_NE(probe, FILE_ERROR);
    EXPECT_EQ(std::string(ref.path), folder + "/Results");
    EXPECT_EQ(readFile(probe, nullptr, 0), -1);  // no descriptor behind it
}

TEST_F(Files, TheRecordedPathOutlivesAChangeOfDirectory) {
    FileRef ref{};
    FileHandle file = openFile("@@000001", &ref, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, FILE_ERROR);
    writeFile(file, "header", 6);
    closeFile(file);

    mkdir("elsewhere", 0755);
    ASSERT_EQ(chdir("elsewhere"), 0);
    // The decoy has the same name in the new current folder. A reopen or delete that resolved the
    // name again, instead of using the recorded path, would hit this file.
    writeBytes("@@000001", "decoy");

    file = openFile(nullptr, &ref, OF_REOPEN | OF_WRITE);
    ASSERT_NE(file, FILE_ERROR);
    // The seek does two jobs: the result 6 proves "header" is still there, and it leaves the
    // position at the end so that the next write appends.
    EXPECT_EQ(seekFile(file, 0, SEEK_FROM_END), 6);  // opened for writing without emptying it
    writeFile(file, "+record", 7);
    closeFile(file);
    EXPECT_EQ(readBytes(folder + "/@@000001"), "header+record");
    // A relative name is taken from the current folder, so this reads the decoy in "elsewhere",
    // while the line above needs the full path.
    EXPECT_EQ(readBytes("@@000001"), "decoy");

    EXPECT_EQ(deleteFileRef(&ref), 0);
    EXPECT_NE(access((folder + "/@@000001").c_str(), F_OK), 0);
    EXPECT_EQ(readBytes("@@000001"), "decoy");
}

// The position is traced through the calls: a seek to 4 and a read of 2 bytes leave it at 6, and 3
// back from there gives 3. Cutting the file to 4 bytes then moves the end to 4, and a seek to
// before the start is refused with -1.
TEST_F(Files, SeekAndTruncateWorkOnBytes) {
    FileHandle file = openFile("data", nullptr, OF_CREATE | OF_READWRITE);
    ASSERT_EQ(writeFile(file, "0123456789", 10), 10);
    EXPECT_EQ(seekFile(file, 4, SEEK_FROM_START), 4);
    char two[2];
    EXPECT_EQ(readFile(file, two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "45");
    EXPECT_EQ(seekFile(file, -3, SEEK_FROM_CURRENT), 3);
    EXPECT_TRUE(truncateFile(file, 4));
    EXPECT_EQ(seekFile(file, 0, SEEK_FROM_END), 4);
    EXPECT_EQ(seekFile(file, -10, SEEK_FROM_START), -1);
    closeFile(file);
    EXPECT_EQ(readBytes("data"), "0123");
}

// The most bytes a single read may deliver, or a negative value to make reads fail. It is a cap
// and is not used up: with 4, a request for 16 gets 4, and so does the next one.
static int32_t readBudget = 0;
static int32_t limitReads(uint32_t count) {
    return readBudget < 0 ? -1 : std::min<int32_t>(readBudget, static_cast<int32_t>(count));
}
// The slots go by position: opening is first, writing second and reading fourth. A slot left null
// injects nothing there.
static const FileFaultHooks READ_FAULTS = {nullptr, nullptr, nullptr, limitReads};

TEST_F(Files, ReadingAtAnOffsetLeavesThePositionWhereItWas) {
    writeBytes("data", "0123456789");
    FileHandle file = openFile("data", nullptr, OF_READ);
    ASSERT_NE(file, FILE_ERROR);
    ASSERT_EQ(seekFile(file, 2, SEEK_FROM_START), 2);
    char bytes[16] = "";
    EXPECT_EQ(readFileAt(file, 6, bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "678");
    // The file has 10 bytes, so offset 8 leaves 2 to read. Offset 10 is the end and gives 0, which
    // is not an error, while a negative offset gives -1.
    EXPECT_EQ(readFileAt(file, 8, bytes, sizeof bytes), 2) << "stops at the end";
    EXPECT_EQ(readFileAt(file, 10, bytes, sizeof bytes), 0);
    EXPECT_EQ(readFileAt(file, -1, bytes, sizeof bytes), -1);
    EXPECT_EQ(readFile(file, bytes, 2), 2);
    EXPECT_EQ(std::string(bytes, 2), "23") << "the position was left alone";

    // Installed after the open, so only the reads below are affected. TearDown removes the hooks,
    // also when an assertion ends the test early.
    setFileFaultHooks(&READ_FAULTS);
    readBudget = 4;
    EXPECT_EQ(readFileAt(file, 0, bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    readBudget = -1;
    EXPECT_EQ(readFileAt(file, 0, bytes, sizeof bytes), -1);
    closeFile(file);
}

TEST_F(Files, DeleteAndRenameResolveNamesWithoutRegardToCase) {
    writeBytes("Alpha", "a");
    writeBytes("Beta", "b");
    // A rename refuses to overwrite, and "BETA" counts as taken because it resolves to Beta.
    // Replacing an existing file is the work of replaceFile.
    EXPECT_FALSE(renameFile("alpha", "BETA"));  // the target exists under another case
    EXPECT_FALSE(renameFile("missing", "Gamma"));
    EXPECT_EQ(readBytes("Beta"), "b");

    EXPECT_TRUE(renameFile("ALPHA", "Gamma"));
    // Here the target name resolves to the source itself, so the rule against existing targets
    // must make an exception for it.
    EXPECT_TRUE(renameFile("gamma", "GAMMA"));  // only the case changes
    // entries() returns names in directory order, which is not fixed, so they are sorted before
    // the comparison.
    std::vector<std::string> names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Beta", "GAMMA"}));
    EXPECT_EQ(readBytes("GAMMA"), "a");

    EXPECT_EQ(deleteFile("beta"), 0);
    EXPECT_EQ(deleteFile("beta"), -1);
    EXPECT_EQ(entries(), std::vector<std::string>{"GAMMA"});
}

TEST_F(Files, ReplaceMovesOverTheOldFileKeepingItsSpelling) {
    writeBytes("custom.kvx", "old");
    writeBytes("custom.new", "new");
    // Both names are resolved without regard to case. The target asked for is "Custom.kvx", but
    // the result keeps the spelling "custom.kvx" that was already on disk.
    EXPECT_TRUE(replaceFile("CUSTOM.NEW", "Custom.kvx"));
    EXPECT_EQ(entries(), std::vector<std::string>{"custom.kvx"});
    EXPECT_EQ(readBytes("custom.kvx"), "new");

    EXPECT_FALSE(replaceFile("missing", "custom.kvx"));  // nothing to move: the old file stays
    EXPECT_EQ(readBytes("custom.kvx"), "new");
    EXPECT_TRUE(replaceFile("custom.kvx", "Fresh"));  // no file to replace: a plain move
    EXPECT_EQ(entries(), std::vector<std::string>{"Fresh"});
}

// ---------------------------------------------------------------------------
// Text mode.

struct TextCase {
    // Also used as the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::string bytes;
    // Size of the buffer handed to readTextLine, with the closing zero counted: 4 allows pieces of
    // at most 3 characters.
    int size;
    // The expected results in order, one for each call that returns text; an empty list means the
    // first call already reports the end.
    std::vector<std::string> lines;
};

// Googletest finds this overload by the argument's type and prints the case's name in its messages
// instead of dumping the structure.
static void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// TempFolder already brings the googletest base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class TextReading : public TempFolder, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextReading, ReadsLinesLikeFgetsInTextMode) {
    const TextCase& c = GetParam();
    writeBytes("Text.kvx", c.bytes);
    TextFile* file = openTextFile("text.KVX");
    ASSERT_NE(file, nullptr);
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(c.size));
    while (char* line = readTextLine(file, buffer.data(), c.size)) {
        ASSERT_EQ(line, buffer.data());
        lines.push_back(line);
        // Stops a reader that never returns null, which would otherwise loop forever and fill
        // memory.
        ASSERT_LT(lines.size(), 100u) << "never reaches the end";
    }
    EXPECT_EQ(readTextLine(file, buffer.data(), c.size), nullptr);  // stays at the end
    closeTextFile(file);
    EXPECT_EQ(lines, c.lines);
}

// Builds the long lines of the cases below. With 4095 letters the \r is byte 4096 and the \n byte
// 4097, so a reader with a 4096-byte buffer sees the pair split between two fills.
static std::string repeated(char c, size_t n) { return std::string(n, c); }

// With size 4, "abcdefgh\n" comes as "abc", "def" and "gh\n": only the last piece has the line
// end. With size 3, "ab" fills the buffer and the \r\n behind it becomes a piece of its own, "\n".
// Ctrl-Z ends the text wherever it stands, but what precedes it on the line is still delivered, as
// the "t" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReading,
    ::testing::Values(
        TextCase{"CrLf", "one\r\ntwo\r\n", 80, {"one\n", "two\n"}},
        TextCase{"Lf", "one\ntwo\n", 80, {"one\n", "two\n"}},
        TextCase{"LastLineWithoutEnd", "one\ntwo", 80, {"one\n", "two"}},
        TextCase{"EmptyLines", "a\r\n\r\n\nb\n", 80, {"a\n", "\n", "\n", "b\n"}},
        TextCase{"LoneCrIsText", "a\rb\r\n", 80, {"a\rb\n"}},
        TextCase{"CtrlZEndsTheText", "one\nt\x1Awo\nthree\n", 80, {"one\n", "t"}},
        TextCase{"CtrlZFirst", "\x1A" "hidden\n", 80, {}},
        TextCase{"Empty", "", 80, {}},
        TextCase{"LongLineInPieces", "abcdefgh\nij\n", 4, {"abc", "def", "gh\n", "ij\n"}},
        TextCase{"CrLfAfterAFullPiece", "ab\r\ncd\r\n", 3, {"ab", "\n", "cd", "\n"}},
        TextCase{"CrLfAcrossTheReadBuffer", repeated('x', 4095) + "\r\nnext\r\n", 8192,
                 {repeated('x', 4095) + "\n", "next\n"}},
        TextCase{"LineLongerThanTheReadBuffer", repeated('y', 5000) + "\nz", 8192,
                 {repeated('y', 5000) + "\n", "z"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(Files, TextReadingRefusesUselessBuffersAndMissingFiles) {
    writeBytes("t", "abc\n");
    EXPECT_EQ(openTextFile("missing"), nullptr);
    TextFile* file = openTextFile("T");
    ASSERT_NE(file, nullptr);
    char one[1] = {'?'};
    // One byte has room for the closing zero only. The null here does not mean the end of the
    // file: nothing is consumed, and the next call with a larger buffer gets the whole line.
    EXPECT_EQ(readTextLine(file, one, 1), nullptr);
    EXPECT_EQ(one[0], '\0');
    char line[8];
    EXPECT_STREQ(readTextLine(file, line, sizeof line), "abc\n");  // nothing was lost
    closeTextFile(file);
}

// ---------------------------------------------------------------------------
// Wildcard search.

static std::vector<std::string> findAll(const char* pattern) {
    std::vector<std::string> found;
    FindData data{};
    // A successful first call already holds a match in data, so the loop must store the name
    // before it asks for the next one.
    if (findFirstFile(pattern, &data)) {
        do found.push_back(data.name);
        while (findNextFile(&data));
    }
    findClose(&data);
    findClose(&data);  // closing twice is harmless
    return found;
}

TEST_F(Files, WildcardFindsOrdinaryFilesOnlyInDirectoryOrder) {
    // Six question marks need exactly six characters after "@@", so "@@ABC" is too short and
    // "@@1234567" too long.
    for (const char* name : {"@@000001", "@@abcdef", "@@ABC", "@@1234567", "@@zz9999", "notes.txt"})
        writeBytes(name, "x");
    // The names from here on all fit the pattern in length, so a folder, a pipe, a broken link or
    // a link to a folder can only be left out for its type.
    mkdir("@@folder", 0755);
    mkfifo("@@fifo01", 0644);
    symlink("/nonexistent/target", "@@broken");
    symlink("@@000001", "@@linked");  // a link counts as what it leads to
    symlink("@@folder", "@@lnkdir");

    // Filtered from entries() and not written out, because the search must follow the directory's
    // own order, which differs between file systems.
    std::vector<std::string> expected;
    for (const std::string& name : entries())
        if (name == "@@000001" || name == "@@abcdef" || name == "@@zz9999" || name == "@@linked")
            expected.push_back(name);
    EXPECT_EQ(findAll("@@??????"), expected);
}

TEST_F(Files, WildcardIgnoresCaseAndHiddenFiles) {
    writeBytes("General.KVX", "x");
    writeBytes(".hidden.kvx", "x");
    writeBytes("kvx", "x");
    // ".hidden.kvx" fits the pattern but is passed over for its leading dot, and "kvx" lacks the
    // dot that the pattern asks for.
    EXPECT_EQ(findAll("*.kvx"), std::vector<std::string>{"General.KVX"});
    // The star takes "enera" and the question mark takes "V".
    EXPECT_EQ(findAll("g*L.k?X"), std::vector<std::string>{"General.KVX"});
    EXPECT_EQ(findAll("*e*e*"), std::vector<std::string>{"General.KVX"});
    // A pattern must cover the whole name, so a leftover "x" is a mismatch. In the next line the
    // question mark must take one character and cannot stand for none.
    EXPECT_TRUE(findAll("General.kv").empty());
    EXPECT_TRUE(findAll("?General.kvx").empty());
    EXPECT_TRUE(findAll("missing*").empty());
}

// Every file a search finds opens through the searched folder, as the same
// name would open there, and records the path an open of that name records:
// a change of directory during the search changes neither.
TEST_F(Files, AFoundFileOpensFromTheSearchedFolder) {
    writeBytes("@@000001", "first");
    writeBytes("@@000002", "second");
    FileRef byName{};
    // Records the path an ordinary open gives, for comparison with the one that openFoundFile
    // records later.
    closeFile(openFile("@@000002", &byName, OF_READ));
    FindData data{};
    ASSERT_TRUE(findFirstFile("@@??????", &data));
    mkdir("elsewhere", 0755);
    ASSERT_EQ(chdir("elsewhere"), 0);
    // Should openFoundFile look in the current folder, it would read "decoy" from these files.
    writeBytes("@@000001", "decoy");
    writeBytes("@@000002", "decoy");

    std::vector<std::string> read;
    do {
        FileRef ref{};
        FileHandle file = openFoundFile(&data, &ref, OF_READ | OF_NOLINK);
        ASSERT_NE(file, FILE_ERROR) << data.name;
        read.push_back(readAll(file));
        closeFile(file);
        EXPECT_EQ(std::string(ref.path), folder + "/" + data.name);
        if (std::strcmp(data.name, "@@000002") == 0) {
            EXPECT_STREQ(ref.path, byName.path);
        }
    } while (findNextFile(&data));
    findClose(&data);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"first", "second"}));
    // After findClose the name may still stand in data, but the folder to open it from is gone, so
    // the call must refuse.
    EXPECT_EQ(openFoundFile(&data, nullptr, OF_READ), FILE_ERROR) << "the search is over";
}

// A found file opens by the rules of openFile: a link only for a plain
// read, no create, probe or reopen, and injected faults apply.
struct FoundCase {
    const char* name;
    uint16_t mode;
    const char* reads;  // what the opened file reads as ("" when it opens for writing only); null: it does not open
};
// The names hold no wildcards, so each search finds just its own row's file. The link rows
// separate the two conditions: a plain read follows the link to "victim", while OF_NOLINK or any
// writing mode refuses it.
const FoundCase FOUND_CASES[] = {
    {"@@PLAIN1", OF_READ, "plain"},
    {"@@PLAIN1", OF_READWRITE, "plain"},
    {"@@PLAIN1", OF_WRITE | OF_NOLINK, ""},
    {"@@PLAIN1", OF_CREATE | OF_WRITE, nullptr},
    {"@@PLAIN1", OF_EXIST, nullptr},
    {"@@PLAIN1", OF_REOPEN | OF_READ, nullptr},
    {"@@LINK01", OF_READ, "kept"},
    {"@@LINK01", OF_READ | OF_NOLINK, nullptr},
    {"@@LINK01", OF_WRITE, nullptr},
    {"@@LINK01", OF_READWRITE, nullptr},
    {"@@FAULTY", OF_READ, nullptr},
};

// An exact comparison, so the faulty row works only if the hook is handed the bare name as it
// stands on disk, without the folder.
static bool failFaulty(const char* name) { return std::strcmp(name, "@@FAULTY") == 0; }
static const FileFaultHooks FAIL_FAULTY = {failFaulty, nullptr, nullptr, nullptr};

TEST_F(Files, AFoundFileOpensByTheRulesOfOpening) {
    writeBytes("@@PLAIN1", "plain");
    writeBytes("victim", "kept");
    ASSERT_EQ(symlink("victim", "@@LINK01"), 0);
    writeBytes("@@FAULTY", "faulty");
    setFileFaultHooks(&FAIL_FAULTY);
    for (const FoundCase& c : FOUND_CASES) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        FindData data{};
        ASSERT_TRUE(findFirstFile(c.name, &data));
        FileRef ref{};
        FileHandle file = openFoundFile(&data, &ref, c.mode);
        // Closed before the result is looked at, so the skipped rows do not leave a search open,
        // and the file must stay readable without it.
        findClose(&data);
        if (!c.reads) {
            EXPECT_EQ(file, FILE_ERROR);
            // Reached only when the expectation above has failed; it keeps the wrongly opened file
            // from staying open through the remaining rows.
            if (file != FILE_ERROR) closeFile(file);
            continue;
        }
        ASSERT_NE(file, FILE_ERROR);
        EXPECT_EQ(readAll(file), c.reads);
        closeFile(file);
        // For the link row this is the path of the link itself, not of "victim".
        EXPECT_EQ(std::string(ref.path), folder + "/" + c.name);
    }
    EXPECT_EQ(readBytes("victim"), "kept");
    EXPECT_EQ(readBytes("@@PLAIN1"), "plain");
}

// ---------------------------------------------------------------------------
// Unique names.

static int fixedProcessNumber() { return 1234567; }
// The third slot supplies the process number from which makeUniqueName takes its digits.
static const ClockHooks FIXED_PROCESS = {nullptr, nullptr, fixedProcessNumber};

TEST_F(Files, UniqueNamesTakeTheProcessDigitsThenLetters) {
    setClockHooks(&FIXED_PROCESS);
    char name[] = "@@XXXXXX";
    // The name is filled in place and the same pointer comes back, so the argument must be a
    // writable array and not a string literal.
    ASSERT_EQ(makeUniqueName(name), name);
    // Only the last six digits of 1234567 fit the six X, so the leading 1 is dropped.
    EXPECT_STREQ(name, "@@234567");

    writeBytes("@@234567", "");
    writeBytes("@@A34567", "");  // taken whatever the case
    char next[] = "@@XXXXXX";
    // When the digits are taken, a letter replaces the first of them: "@@a34567" collides with
    // "@@A34567", so b is next.
    EXPECT_STREQ(makeUniqueName(next), "@@b34567");
}

TEST_F(Files, UniqueNamesRunOutAfterZ) {
    setClockHooks(&FIXED_PROCESS);
    writeBytes("@@234567", "");
    // With the plain digits this takes all 27 candidates, so the call must give up with null.
    for (char letter = 'a'; letter <= 'z'; ++letter) writeBytes(std::string("@@") + letter + "34567", "");
    char name[] = "@@XXXXXX";
    EXPECT_EQ(makeUniqueName(name), nullptr);
}

TEST_F(Files, UniqueNamesPadSmallProcessNumbersAndNeedSixX) {
    static const ClockHooks small = {nullptr, nullptr, [] { return 42; }};
    setClockHooks(&small);
    char name[] = "tmXXXXXX";
    EXPECT_STREQ(makeUniqueName(name), "tm000042");
    // Five X are too few, and in the next template the six X do not stand at the end; both are
    // refused with null.
    char shortTemplate[] = "@@XXXXX";
    EXPECT_EQ(makeUniqueName(shortTemplate), nullptr);
    char notTrailing[] = "XXXXXX.tmp";
    EXPECT_EQ(makeUniqueName(notTrailing), nullptr);
}

// ---------------------------------------------------------------------------
// Delivered data files and faults.

TEST_F(Files, ReadingFallsBackToTheDataFolder) {
    mkdir("install", 0755);
    writeBytes("install/General.kvx", "delivered\n");
    mkdir("work", 0755);
    ASSERT_EQ(chdir("work"), 0);
    // A full path, because the current folder is now "work" and the data folder must not depend on
    // it.
    setDataFolder((folder + "/install").c_str());

    TextFile* text = openTextFile("general.kvx");
    ASSERT_NE(text, nullptr);
    char line[32];
    EXPECT_STREQ(readTextLine(text, line, sizeof line), "delivered\n");
    closeTextFile(text);
    FileRef ref{};
    FileHandle file = openFile("GENERAL.KVX", &ref, OF_READ);
    ASSERT_NE(file, FILE_ERROR);
    closeFile(file);
    // The recorded path leads to the delivered copy, so the caller can tell where the file was
    // found.
    EXPECT_EQ(std::string(ref.path), folder + "/install/General.kvx");

    // Writing never touches the delivered copy, and a local copy wins for reading.
    EXPECT_EQ(openFile("general.kvx", nullptr, OF_WRITE), FILE_ERROR);
    // OF_CREATE looks in the current folder only, so this makes a new file in "work" even though a
    // delivered one exists.
    file = openFile("general.kvx", nullptr, OF_CREATE | OF_WRITE);
    writeFile(file, "local\n", 6);
    closeFile(file);
    EXPECT_EQ(readBytes(folder + "/install/General.kvx"), "delivered\n");
    text = openTextFile("General.kvx");
    EXPECT_STREQ(readTextLine(text, line, sizeof line), "local\n");
    closeTextFile(text);
}

// Works as readBudget does, but for writes.
static int32_t writeBudget = 0;
// Ignores case because the test asks for the file both as "RESULTS" and as "Results".
static bool failResults(const char* name) { return compareNoCase(name, "results") == 0; }
static int32_t limitWrites(uint32_t count) {
    return writeBudget < 0 ? -1 : std::min<int32_t>(writeBudget, static_cast<int32_t>(count));
}
static const FileFaultHooks FAULTS = {failResults, limitWrites, nullptr, nullptr};

TEST_F(Files, InjectedFaultsFailOpensAndShortenWrites) {
    writeBytes("RESULTS", "log\n");
    setFileFaultHooks(&FAULTS);
    FileRef ref{};
    EXPECT_EQ(openFile("RESULTS", &ref, OF_READ), FILE_ERROR);
    EXPECT_EQ(openTextFile("Results"), nullptr);

    FileHandle file = openFile("other", &ref, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, FILE_ERROR);
    writeBudget = 3;
    // A shortened write still puts its first 3 bytes in the file, whereas the failed one after it
    // adds nothing; hence "abc" at the end.
    EXPECT_EQ(writeFile(file, "abcdef", 6), 3);
    writeBudget = -1;
    EXPECT_EQ(writeFile(file, "ghi", 3), -1);
    closeFile(file);
    EXPECT_EQ(readBytes("other"), "abc");

    setFileFaultHooks(nullptr);
    file = openFile("RESULTS", nullptr, OF_READ);
    EXPECT_NE(file, FILE_ERROR);
    closeFile(file);
}

// True makes the deletion fail. deleteFileRef must also pass the bare name here and not its
// recorded path, or the comparison would miss.
static bool failStudentDeletes(const char* name) { return compareNoCase(name, "@@000007") == 0; }

TEST_F(Files, InjectedDeleteFaultsKeepTheFile) {
    writeBytes("@@000007", "kept");
    writeBytes("@@000008", "gone");
    FileRef ref{};
    closeFile(openFile("@@000007", &ref, OF_READ));
    setDeleteFaultHook(failStudentDeletes);
    EXPECT_EQ(deleteFile("@@000007"), -1);
    EXPECT_EQ(deleteFileRef(&ref), -1);
    EXPECT_EQ(deleteFile("@@000008"), 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"@@000007"});
    setDeleteFaultHook(nullptr);
    // The refused attempt left the recorded path intact, so the same reference deletes the file
    // once the hook is gone.
    EXPECT_EQ(deleteFileRef(&ref), 0);
}
