// The temporary-folder fixture of the file and run-time tests.
#include "platform_fixture.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/crt.h"
#include "platform/files.h"

// The old folder is noted before the change so that TearDown can return to it. The hooks and the
// data folder are shared by all tests in the process, so both ends of a test reset them.
void TempFolder::SetUp() {
    char buffer[4096];
    previous = getcwd(buffer, sizeof buffer) ? buffer : "/";
    char pattern[] = "/tmp/klavio-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    setFileFaultHooks(nullptr);
    setDeleteFaultHook(nullptr);
    setClockHooks(nullptr);
    setDataFolder("");
}

void TempFolder::TearDown() {
    setFileFaultHooks(nullptr);
    setDeleteFaultHook(nullptr);
    setClockHooks(nullptr);
    setDataFolder("");
    // Leaves the folder before it is removed.
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void TempFolder::writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Ends only this helper; the calling test runs on.
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string TempFolder::readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Lists the current folder, unsorted, and leaves out every name with a leading dot.
std::vector<std::string> TempFolder::entries() {
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    while (dirent* entry = dir ? readdir(dir) : nullptr)
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    if (dir) closedir(dir);
    return names;
}
