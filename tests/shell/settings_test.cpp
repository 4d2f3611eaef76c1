// The settings file: the kept Options items written at once as key=value
// lines in the settings folder, read back at the next start, and a file
// that cannot be written said so.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "shell/settings.h"
#include "shell_fixture.h"

namespace {

// Drives the Options menu through the headless harness and checks both the bytes that land in
// klavio.conf and what a later start makes of them. A test either chooses a command and compares
// the file, or plants bytes with writeSettings, calls restart and reads the menu's check marks.
// restart carries just the file's bytes and desktopHighContrast into the new run, so a mark seen
// after it comes from one of those two or from a default. settingsBytes uses a relative path while
// writeSettings goes through folder, so the two must change together.
class SettingsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The base set-up has already started the program, so this folder serves the first run's
        // saves; marks that should come from a file need a restart.
        useSettingsFolder();
    }
    void useSettingsFolder() {
        folder = headless::currentFolder() + "/config/klavio";
        setSettingsFolder(folder.c_str());
    }
    std::string settingsBytes() const { return klaviotest::readFileBytes("config/klavio/klavio.conf"); }
    bool usKeysChecked() const { return (menuState(IDM_US_KEY_POSITIONS) & MF_CHECKED) != 0; }
    // A new machine (and folder) that holds what the settings folder held.
    void restart() {
        // Both are read before reset takes the old folder away. The flag keeps a missing file
        // apart from an empty one: without it, a restart with nothing saved would create an empty
        // klavio.conf.
        bool kept = klaviotest::fileExists("config/klavio/klavio.conf");
        std::string bytes = settingsBytes();
        headless::chooseCommand(IDM_EXIT);
        // A failed ASSERT leaves only this helper; the calling test goes on with whatever state
        // there is.
        ASSERT_TRUE(headless::programEnded());
        headless::reset();
        // Folder, desktop contrast and file must all be in place before startProgram, because the
        // start is when the menu's marks are worked out from them.
        useSettingsFolder();
        headless::setDesktopHighContrast(desktopHighContrast);
        if (kept) writeSettings(bytes);
        ASSERT_TRUE(headless::startProgram());
        // The old window ended with the first run. menuState looks the window up itself, but
        // lastPaint uses this member.
        window = headless::mainWindow();
        headless::pump();
    }
    void writeSettings(const std::string& bytes) const {
        // An existing folder is no error here, and opening the stream empties an old file, so the
        // bytes replace it whole. The unnamed stream closes at the end of the statement, which
        // puts the bytes on disk before a restart reads them; binary mode keeps "\r\n" as given.
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/klavio.conf", std::ios::binary) << bytes;
    }
    bool checked(uint16_t id) const { return (menuState(id) & MF_CHECKED) != 0; }
    std::string folder;
    bool desktopHighContrast = false;  // for the next restart
};

}  // namespace

TEST_F(SettingsTest, UsKeyPositionsIsOffUntilChosenAndEachChoiceIsWrittenAtOnce) {
    EXPECT_FALSE(usKeysChecked());
    // Starting alone writes nothing: folder and file come with the first choice.
    EXPECT_FALSE(klaviotest::fileExists("config"));

    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    EXPECT_TRUE(usKeysChecked());
    EXPECT_EQ(settingsBytes(), "us-key-positions=1\n");
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask picks the permission bits of group and others: 0700 & 077 is 0, while 0755 & 077
    // would leave 055.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the settings folder is the user's alone";

    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    EXPECT_FALSE(usKeysChecked());
    // Switching off writes a 0 and does not drop the line, so a choice of "off" stays distinct
    // from no choice.
    EXPECT_EQ(settingsBytes(), "us-key-positions=0\n");
    EXPECT_TRUE(headless::messageBoxes().empty());
}

TEST_F(SettingsTest, TheChoiceSurvivesARestartAndStaysOutOfTheStudentFile) {
    // The length 13 is needed because the literal holds zero bytes: ten bytes of header and "Bob".
    // With 28 zeros the file is 41 bytes long; \36 is octal for the threshold 30.
    klaviotest::writeFileBytes("@@BOB001", std::string("\1\0\1\0\6\0\36\0\1\0Bob", 13) + std::string(28, '\0'));
    const std::string student = klaviotest::readFileBytes("@@BOB001");
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    EXPECT_EQ(klaviotest::readFileBytes("@@BOB001"), student);
    restart();
    EXPECT_TRUE(usKeysChecked());

    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    restart();
    EXPECT_FALSE(usKeysChecked());
}

TEST_F(SettingsTest, OnlyAWholeLineOfAKnownKeyAndValueCounts) {
    struct Case {
        const char* bytes;
        bool on;
    };
    const Case cases[] = {
        {"us-key-positions=1\n", true},
        {"us-key-positions=1", true},                       // no line end at the end of the file
        {"# mine\r\nother=1\r\nus-key-positions=1\r\n", true},
        {"us-key-positions=0\n", false},
        {"us-key-positions=yes\n", false},
        {"us-key-positions = 1\n", false},
        {"US-KEY-POSITIONS=1\n", false},
        {"us-key-positions=1\nus-key-positions=0\n", false},  // the last word holds
        {"", false},
    };
    // Each pass replaces the whole file, so no line of one case reaches the next.
    for (const Case& c : cases) {
        writeSettings(c.bytes);
        restart();
        EXPECT_EQ(usKeysChecked(), c.on) << c.bytes;
    }
}

// A line longer than any setting is not taken, not even its start, and the
// reading stops after a bounded number of lines.
TEST_F(SettingsTest, OverlongLinesAndEndlessFilesAreNotTaken) {
    // The first line is 318 characters long and opens with a valid setting, which a reader that
    // cut lines to its buffer might accept. The second has the setting's text after another key,
    // which a search anywhere in the line would find.
    writeSettings("us-key-positions=1" + std::string(300, ' ') + "\nx=us-key-positions=1\n");
    restart();
    EXPECT_FALSE(usKeysChecked());

    std::string endless;
    for (int i = 0; i < 1000; ++i) endless += "note=" + std::to_string(i) + "\n";
    writeSettings(endless + "us-key-positions=1\n");
    restart();
    EXPECT_FALSE(usKeysChecked());
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    // The first save succeeded and left a 1 on disk. The fault and the answer to the box are both
    // set up before the command, since the save and its message happen inside it.
    headless::failFlush();
    headless::answerMessageBox(IDOK);
    headless::chooseCommand(IDM_US_KEY_POSITIONS);

    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].text, "Error writing to file " + folder + "/klavio.conf");
    EXPECT_EQ(headless::messageBoxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(settingsBytes(), "us-key-positions=1\n");
    EXPECT_FALSE(usKeysChecked()) << "the choice holds for this run";
    // is_regular_file adds 0 or 1 for each entry, so a total of 1 means klavio.conf alone.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1) << "no new file is left behind";
}

TEST_F(SettingsTest, OldLeftoversOfCutShortSavesGoAtTheNextSaveAndNothingElse) {
    writeSettings("us-key-positions=0\n");
    // Plants a ten-byte beginning of a settings line under the given name. The time is set back
    // after the writing, which would otherwise stamp the file as new.
    auto put = [&](const std::string& name, int ageSeconds) {
        std::ofstream(folder + "/" + name, std::ios::binary) << "us-key-pos";
        std::filesystem::last_write_time(folder + "/" + name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    put("klavio-004242", 2 * 60);
    put("klavio-a04242", 24 * 60 * 60);
    put("klavio-b04242", 30);        // another copy's save, still at work
    // "backup" has six places like "004242", so length alone cannot decide what is deleted.
    put("klavio-backup", 2 * 60);    // not a name a save makes
    put("klavio-0a4242", 2 * 60);    // nor this
    put("klavio-00424", 2 * 60);     // one place short
    put("notes.txt", 2 * 60);
    // The target is relative to the link's own folder, so it means the notes.txt planted above.
    // The link bears a name like a save's and its target is two minutes old, so judging the
    // target's age would make the link look ripe for deletion.
    std::filesystem::create_symlink("notes.txt", folder + "/klavio-c04242");

    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    EXPECT_TRUE(headless::messageBoxes().empty());
    EXPECT_EQ(settingsBytes(), "us-key-positions=1\n");
    // A set, because a directory is listed in no fixed order. Of nine entries two go, 004242 and
    // a04242; the 30-second file stays, so the age limit lies somewhere between 30 seconds and two
    // minutes.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"klavio-00424", "klavio-0a4242", "klavio-b04242", "klavio-backup",
                                            "klavio-c04242", "klavio.conf", "notes.txt"}));
    EXPECT_TRUE(std::filesystem::exists(folder + "/notes.txt")) << "a link is never followed";
}

TEST_F(SettingsTest, WithNoSettingsFolderTheChoiceHoldsForTheRunAlone) {
    setSettingsFolder("");
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    EXPECT_TRUE(usKeysChecked());
    // Having nowhere to save is quiet, unlike a write that fails.
    EXPECT_TRUE(headless::messageBoxes().empty());
    EXPECT_FALSE(klaviotest::fileExists("config"));
}

TEST_F(SettingsTest, HighContrastFollowsTheDesktopUntilTheUserChooses) {
    struct Case {
        bool desktop;
        const char* bytes;
        bool on;
    };
    const Case cases[] = {
        {false, "", false},
        {true, "", true},
        {true, "us-key-positions=1\n", true},  // another choice is none of this one
        {true, "high-contrast=0\n", false},
        {false, "high-contrast=1\n", true},
        {true, "high-contrast=maybe\n", true},
    };
    for (const Case& c : cases) {
        writeSettings(c.bytes);
        // Set before restart, which hands it to the desktop ahead of the start. A value that is
        // not understood, such as "maybe", falls back to the desktop's setting and not to off.
        desktopHighContrast = c.desktop;
        restart();
        EXPECT_EQ(checked(IDM_HIGH_CONTRAST), c.on) << c.desktop << " " << c.bytes;
        // The menu's mark and the colours used for drawing must agree.
        EXPECT_EQ(isMonochrome(), c.on) << c.desktop << " " << c.bytes;
    }
}

TEST_F(SettingsTest, OnlyTheSettingsChosenAreWrittenSoTheRestKeepFollowing) {
    desktopHighContrast = true;
    restart();
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    // High contrast is on here, but only by the desktop's wish, so it gets no line.
    EXPECT_EQ(settingsBytes(), "us-key-positions=1\n");

    // The command reverses the state shown, so the first choice made from a desktop-given "on" is
    // written as 0.
    headless::chooseCommand(IDM_HIGH_CONTRAST);
    EXPECT_FALSE(checked(IDM_HIGH_CONTRAST));
    EXPECT_EQ(settingsBytes(), "us-key-positions=1\nhigh-contrast=0\n");
    restart();
    EXPECT_FALSE(checked(IDM_HIGH_CONTRAST)) << "the user's choice outweighs the desktop";
    EXPECT_TRUE(checked(IDM_US_KEY_POSITIONS));
}

TEST_F(SettingsTest, LargeTextIsOneOfThreeSizesTakenAtTheNextStart) {
    const uint16_t sizes[] = {IDM_TEXT_SIZE_NORMAL, IDM_TEXT_SIZE_150, IDM_TEXT_SIZE_200};
    // One character for each size in the order 100, 150, 200; comparing the whole string also
    // proves that no second size is marked.
    auto checkedSizes = [&] {
        std::string marks;
        for (uint16_t id : sizes) marks += checked(id) ? '*' : '-';
        return marks;
    };
    EXPECT_EQ(checkedSizes(), "*--");
    EXPECT_EQ(klavioTextScale(), 100);

    headless::answerMessageBox(IDOK);
    headless::chooseCommand(IDM_TEXT_SIZE_200);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].text, "Klavio shows its text at the new size the next time it starts.");
    EXPECT_EQ(headless::messageBoxes()[0].caption, "Large text");
    EXPECT_EQ(headless::messageBoxes()[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(checkedSizes(), "--*");
    EXPECT_EQ(settingsBytes(), "large-text=200\n");
    // The scale follows the saved setting at once, although the message promises the new size only
    // for the next start.
    EXPECT_EQ(klavioTextScale(), 200);

    headless::chooseCommand(IDM_TEXT_SIZE_200);  // the size already chosen: nothing to say
    EXPECT_EQ(headless::messageBoxes().size(), 1u);

    restart();
    EXPECT_EQ(checkedSizes(), "--*");
    EXPECT_TRUE(headless::messageBoxes().empty()) << "the size in force at start is not news";

    struct Case {
        const char* bytes;
        int percent;
        const char* marks;
    };
    const Case cases[] = {
        {"large-text=150\n", 150, "-*-"},
        {"large-text=100\n", 100, "*--"},
        {"large-text=120\n", 100, "*--"},
        {"large-text=2\n", 100, "*--"},
        {"large-text=200\nlarge-text=150\n", 150, "-*-"},
    };
    for (const Case& c : cases) {
        writeSettings(c.bytes);
        // Read before the restart on purpose: the scale comes from the file as it now stands. 120
        // and 2 are not among the three sizes and give 100, and of two lines the last one holds.
        EXPECT_EQ(klavioTextScale(), c.percent) << c.bytes;
        restart();
        EXPECT_EQ(checkedSizes(), c.marks) << c.bytes;
    }
}
