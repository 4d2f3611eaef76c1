// Files for both backends over POSIX: names found among the directory's
// entries without regard to case, full paths recorded for reopens, text-mode
// line reading, the wildcard search, deletion, renaming, unique names and
// flushing; only regular files open, and no open waits.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/crt.h"

// What openFile returns for OF_EXIST: success, but never a real descriptor,
// so a stray closeFile on it cannot close anything.
constexpr FileHandle EXIST_ONLY = 0x7FFFFFFF;

static const FileFaultHooks* faultHooks = nullptr;
static bool (*deleteFault)(const char* name) = nullptr;
static char dataFolderPath[FILE_PATH_SIZE];
static char settingsFolderPath[FILE_PATH_SIZE];

void setFileFaultHooks(const FileFaultHooks* hooks) { faultHooks = hooks; }
void setDeleteFaultHook(bool (*failDelete)(const char* name)) { deleteFault = failDelete; }

void setDataFolder(const char* folder) {
    dataFolderPath[0] = '\0';
    if (folder && std::strlen(folder) < sizeof dataFolderPath) std::strcpy(dataFolderPath, folder);
}

const char* dataFolder() { return dataFolderPath; }

void setSettingsFolder(const char* folder) {
    settingsFolderPath[0] = '\0';
    if (folder && std::strlen(folder) < sizeof settingsFolderPath) std::strcpy(settingsFolderPath, folder);
}

const char* settingsFolder() { return settingsFolderPath; }

bool createFolders(const char* path) {
    if (!path || path[0] != '/' || std::strlen(path) >= FILE_PATH_SIZE) return false;
    char part[FILE_PATH_SIZE];
    std::strcpy(part, path);
    for (char* slash = std::strchr(part + 1, '/');; slash = std::strchr(slash + 1, '/')) {
        if (slash) *slash = '\0';
        if (mkdir(part, 0700) != 0 && errno != EEXIST) return false;
        if (!slash) break;
        *slash = '/';
        if (slash[1] == '\0') break;
    }
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static bool injectedOpenFailure(const char* name) {
    return faultHooks && faultHooks->failOpen && faultHooks->failOpen(name);
}

static const char* lastComponent(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Puts folder + "/" + name into out; false when it does not fit.
static bool joinPath(char* out, const char* folder, const char* name) {
    int written = std::snprintf(out, FILE_PATH_SIZE, "%s%s%s", folder,
                                (folder[0] && folder[std::strlen(folder) - 1] != '/') ? "/" : "", name);
    return written >= 0 && written < FILE_PATH_SIZE;
}

// Puts into folder the folder that the first count characters of name
// (a relative path) name under base (null: the current directory), ending in
// "/"; false when it cannot be had or does not fit.
static bool folderUnder(const char* base, const char* name, size_t count, char folder[FILE_PATH_SIZE]) {
    char root[FILE_PATH_SIZE];
    if (base) {
        if (std::strlen(base) >= sizeof root) return false;
        std::strcpy(root, base);
    } else if (!getcwd(root, sizeof root)) {
        return false;
    }
    int written = std::snprintf(folder, FILE_PATH_SIZE, "%s/%.*s", root, static_cast<int>(count), name);
    return written >= 0 && written < FILE_PATH_SIZE;
}

// Finds name among the entries of base (null: the current directory) and
// writes its full path to out. An entry spelled exactly as asked wins over
// one that differs only in case; with none, out names the file as given.
// Returns true when an entry was found.
static bool resolveName(const char* base, const char* name, char* out, bool* fits) {
    *fits = false;
    out[0] = '\0';
    if (!name || !*name) return false;

    char folder[FILE_PATH_SIZE];
    const char* leaf = lastComponent(name);
    size_t folderPart = static_cast<size_t>(leaf - name);
    if (name[0] == '/') {
        if (folderPart >= sizeof folder) return false;
        std::memcpy(folder, name, folderPart);
        folder[folderPart] = '\0';
    } else if (!folderUnder(base, name, folderPart, folder)) {
        return false;
    }
    if (!*leaf) return false;

    // The exact spelling wins, so when it exists there is no need to read
    // the directory: this keeps opening many files in turn linear.
    char exactPath[FILE_PATH_SIZE];
    struct stat exactInfo {};
    if (joinPath(exactPath, folder, leaf) && lstat(exactPath, &exactInfo) == 0) {
        std::strcpy(out, exactPath);
        *fits = true;
        return true;
    }

    char found[256] = "";
    bool exact = false;
    if (DIR* dir = opendir(folder)) {
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, leaf) == 0) {
                exact = true;
                break;
            }
            if (!found[0] && compareNoCase(entry->d_name, leaf) == 0 && std::strlen(entry->d_name) < sizeof found)
                std::strcpy(found, entry->d_name);
        }
        closedir(dir);
    }
    const char* chosen = exact ? leaf : (found[0] ? found : leaf);
    *fits = joinPath(out, folder, chosen);
    return *fits && (exact || found[0]);
}

// The path a read of name uses: the current directory's file, else the
// delivered one in the data folder.
static bool resolveForReading(const char* name, char* path) {
    bool fits = false;
    if (resolveName(nullptr, name, path, &fits)) return true;
    if (!fits || name[0] == '/' || !dataFolderPath[0]) return fits;
    char delivered[FILE_PATH_SIZE];
    bool deliveredFits = false;
    if (resolveName(dataFolderPath, name, delivered, &deliveredFits)) std::strcpy(path, delivered);
    return true;
}

static bool isFolder(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static bool isRegularFile(const char* path, bool followLinks) {
    struct stat info {};
    return (followLinks ? stat(path, &info) : lstat(path, &info)) == 0 && S_ISREG(info.st_mode);
}

static bool injectedFlushFailure() { return faultHooks && faultHooks->failFlush && faultHooks->failFlush(); }

static bool syncDescriptor(int fd) {
    int result;
    do {
        result = fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// The folder holds the entry of a new or renamed file; until the folder
// itself is on the disk, a power cut can take the entry away.
static bool flushFolderOf(const char* path) {
    if (injectedFlushFailure()) return false;
    char folder[FILE_PATH_SIZE];
    size_t length = static_cast<size_t>(lastComponent(path) - path);
    if (length == 0) {
        std::strcpy(folder, ".");
    } else {
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool flushed = syncDescriptor(fd);
    close(fd);
    return flushed;
}

// Opens path (relative to folder, a descriptor or AT_FDCWD) without waiting
// (a FIFO with no writer would block a plain open for ever) and keeps the
// descriptor only when it is a regular file; reads and writes then block as
// usual. Nothing is truncated here: emptying a file waits until it is known
// to be a regular one. With O_NOFOLLOW in flags a link under the name fails
// (ELOOP) instead of being followed.
static int openDescriptorAt(int folder, const char* path, int flags) {
    int fd;
    do {
        fd = openat(folder, path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return FILE_ERROR;
    struct stat info {};
    // flags hold none of the status flags F_SETFL changes, so setting them
    // as they are takes O_NONBLOCK off and leaves the rest as opened.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return FILE_ERROR;
    }
    return fd;
}

static int openDescriptor(const char* path, int flags) { return openDescriptorAt(AT_FDCWD, path, flags); }

// Creates path exclusively (never through an existing entry or a link) and
// flushes the folder that now holds it; the entry is taken away again when
// that flush fails. errno is EEXIST when the name was taken.
static int createExclusively(const char* path, int access) {
    int fd = openDescriptor(path, access | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd == FILE_ERROR) return FILE_ERROR;
    if (!flushFolderOf(path)) {
        close(fd);
        unlink(path);
        errno = EIO;
        return FILE_ERROR;
    }
    return fd;
}

// Create, or empty an existing regular file. A name that is missing is
// created exclusively, so that a file another program made meanwhile is
// emptied rather than replaced, and a dangling link is never followed.
static int openForCreate(const char* path, int access, bool keep) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = openDescriptor(path, access);
        if (fd != FILE_ERROR) {
            if (!keep && ftruncate(fd, 0) != 0) {
                close(fd);
                return FILE_ERROR;
            }
            return fd;
        }
        if (errno != ENOENT) return FILE_ERROR;
        fd = createExclusively(path, access & ~O_NOFOLLOW);
        if (fd != FILE_ERROR || errno != EEXIST) return fd;
    }
    return FILE_ERROR;
}

bool findFullPath(const char* name, FileRef* ref) {
    if (!ref) return false;
    bool fits = false;
    resolveName(nullptr, name, ref->path, &fits);
    if (!fits) ref->path[0] = '\0';
    return fits;
}

// Delivered texts may be links (a class folder sharing one copy); what the
// program writes, and what it reads of its own, never is.
static bool followsLinks(uint16_t mode) {
    return !(mode & (OF_WRITE | OF_READWRITE | OF_CREATE | OF_REOPEN | OF_NOLINK));
}

static int openFlags(uint16_t mode) {
    int flags = (mode & OF_READWRITE) ? O_RDWR : (mode & OF_WRITE) ? O_WRONLY : O_RDONLY;
    return followsLinks(mode) ? flags : flags | O_NOFOLLOW;
}

FileHandle openFile(const char* name, FileRef* ref, uint16_t mode) {
    char path[FILE_PATH_SIZE];
    const char* askedName = name;
    if (mode & OF_REOPEN) {
        if (!ref || !ref->path[0]) return FILE_ERROR;
        std::memcpy(path, ref->path, sizeof path);
        path[sizeof path - 1] = '\0';
        askedName = lastComponent(path);
    } else {
        if (!name || !*name) return FILE_ERROR;
        bool fits = false;
        bool reading = !(mode & (OF_WRITE | OF_READWRITE | OF_CREATE));
        if (reading) {
            fits = resolveForReading(name, path);
        } else {
            resolveName(nullptr, name, path, &fits);
        }
        if (!fits) return FILE_ERROR;
    }
    if (injectedOpenFailure(askedName)) return FILE_ERROR;

    bool followLinks = followsLinks(mode);
    FileHandle result;
    if (mode & OF_EXIST) {
        if (!isRegularFile(path, followLinks)) return FILE_ERROR;
        result = EXIST_ONLY;
    } else {
        int flags = openFlags(mode);
        if (mode & OF_CREATE) {
            if ((flags & O_ACCMODE) == O_RDONLY) flags = (flags & ~O_ACCMODE) | O_RDWR;
            result = openForCreate(path, flags, (mode & OF_KEEP) != 0);
        } else {
            result = openDescriptor(path, flags);
        }
        if (result == FILE_ERROR) return FILE_ERROR;
    }
    if (ref) std::memcpy(ref->path, path, sizeof ref->path);
    return result;
}

bool isLink(const char* name) {
    char path[FILE_PATH_SIZE];
    bool fits = false;
    struct stat info {};
    return resolveName(nullptr, name, path, &fits) && lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}

static bool nameTaken(const char* name);

// The candidates of mktemp: the process number's six digits, then the
// first of the six places as "a" to "z".
constexpr int MKTEMP_CANDIDATES = 27;
// Then, for createNewFile only, the first two places "aa" to "zz".
constexpr int NEW_FILE_CANDIDATES = MKTEMP_CANDIDATES + 26 * 26;

// Puts the candidate of step into places and moves on; false past limit.
static bool nextCandidate(char* places, int* step, int limit) {
    if (*step >= limit) return false;
    if (*step == 0) {
        unsigned number = static_cast<unsigned>(processNumber()) % 1000000u;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06u", number);
        std::memcpy(places, digits, 6);
    } else if (*step < MKTEMP_CANDIDATES) {
        places[0] = static_cast<char>('a' + *step - 1);
    } else {
        int pair = *step - MKTEMP_CANDIDATES;
        places[0] = static_cast<char>('a' + pair / 26);
        places[1] = static_cast<char>('a' + pair % 26);
    }
    ++*step;
    return true;
}

// True when the six places are as nextCandidate makes them: digits, the
// first one or two of them possibly a letter.
static bool placesLookMade(const char* places) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isPlace = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'z'); };
    if (!isPlace(places[0]) || !isPlace(places[1])) return false;
    if (isDigit(places[0]) && !isDigit(places[1])) return false;
    for (int i = 2; i < 6; ++i)
        if (!isDigit(places[i])) return false;
    return true;
}

static char* templatePlaces(char* name) {
    if (!name) return nullptr;
    size_t length = std::strlen(name);
    if (length < 6 || std::strspn(name + length - 6, "X") != 6) return nullptr;
    return name + length - 6;
}

FileHandle createNewFile(char* nameTemplate, FileRef* ref) {
    char* places = templatePlaces(nameTemplate);
    if (!places) return FILE_ERROR;
    int step = 0;
    while (nextCandidate(places, &step, NEW_FILE_CANDIDATES)) {
        if (nameTaken(nameTemplate)) continue;
        if (injectedOpenFailure(nameTemplate)) break;
        char path[FILE_PATH_SIZE];
        bool fits = false;
        resolveName(nullptr, nameTemplate, path, &fits);
        if (!fits) break;
        int fd = createExclusively(path, O_RDWR);
        if (fd != FILE_ERROR) {
            if (ref) std::memcpy(ref->path, path, sizeof ref->path);
            return fd;
        }
        if (errno != EEXIST) break;  // taken meanwhile: try the next name
    }
    std::memset(places, 'X', 6);
    return FILE_ERROR;
}

// Reads from the file's position, or with at >= 0 from that offset and
// leaving the position where it was.
static int32_t readBytes(FileHandle file, int64_t at, void* buffer, uint32_t count) {
    if (file < 0 || file == EXIST_ONLY) return -1;
    if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
    if (faultHooks && faultHooks->readLimit) {
        int32_t limit = faultHooks->readLimit(count);
        if (limit < 0) return -1;
        if (static_cast<uint32_t>(limit) < count) count = static_cast<uint32_t>(limit);
    }
    char* into = static_cast<char*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        ssize_t got = at < 0 ? read(file, into + total, count - total)
                             : pread(file, into + total, count - total, static_cast<off_t>(at + total));
        if (got < 0) {
            if (errno == EINTR) continue;
            return total ? static_cast<int32_t>(total) : -1;
        }
        if (got == 0) break;
        total += static_cast<uint32_t>(got);
    }
    return static_cast<int32_t>(total);
}

int32_t readFile(FileHandle file, void* buffer, uint32_t count) { return readBytes(file, -1, buffer, count); }

int32_t readFileAt(FileHandle file, int64_t offset, void* buffer, uint32_t count) {
    return offset < 0 ? -1 : readBytes(file, offset, buffer, count);
}

int32_t writeFile(FileHandle file, const void* buffer, uint32_t count) {
    if (file < 0 || file == EXIST_ONLY) return -1;
    uint32_t allowed = count;
    if (faultHooks && faultHooks->writeLimit) {
        int32_t limit = faultHooks->writeLimit(count);
        if (limit < 0) return -1;
        if (static_cast<uint32_t>(limit) < allowed) allowed = static_cast<uint32_t>(limit);
    }
    if (allowed > 0x7FFFFFFF) allowed = 0x7FFFFFFF;
    const char* from = static_cast<const char*>(buffer);
    uint32_t total = 0;
    while (total < allowed) {
        ssize_t put = write(file, from + total, allowed - total);
        if (put < 0) {
            if (errno == EINTR) continue;
            return total ? static_cast<int32_t>(total) : -1;
        }
        total += static_cast<uint32_t>(put);
    }
    return static_cast<int32_t>(total);
}

int64_t seekFile(FileHandle file, int64_t offset, int origin) {
    static_assert(sizeof(off_t) == 8, "file offsets are 64-bit");
    if (file < 0 || file == EXIST_ONLY) return -1;
    int whence = origin == SEEK_FROM_CURRENT ? SEEK_CUR : origin == SEEK_FROM_END ? SEEK_END : SEEK_SET;
    off_t position = lseek(file, static_cast<off_t>(offset), whence);
    return position < 0 ? -1 : static_cast<int64_t>(position);
}

bool truncateFile(FileHandle file, int64_t length) {
    if (file < 0 || file == EXIST_ONLY || length < 0) return false;
    return ftruncate(file, static_cast<off_t>(length)) == 0;
}

bool lockFile(FileHandle file) {
    if (file < 0 || file == EXIST_ONLY) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // from 0 to the end, however far the file grows
    int result;
    do {
        result = fcntl(file, F_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool flushFile(FileHandle file) {
    if (file < 0 || file == EXIST_ONLY) return false;
    if (injectedFlushFailure()) return false;
    return syncDescriptor(file);
}

bool isReadOnlyFile(const char* name) {
    char path[FILE_PATH_SIZE];
    bool fits = false;
    if (!resolveName(nullptr, name, path, &fits)) return false;
    struct stat info {};
    if (stat(path, &info) != 0) return false;
    // Permission bits first: the superuser may write anything, and a file
    // its owner made read-only must still not be replaced.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0;
}

int checkWriteTarget(const char* path) {
    struct stat info {};
    if (!path || lstat(path, &info) != 0) return WRITE_TARGET_FREE;
    if (S_ISLNK(info.st_mode)) return WRITE_TARGET_LINK;
    if (S_ISDIR(info.st_mode)) return WRITE_TARGET_FOLDER;
    if (!S_ISREG(info.st_mode)) return WRITE_TARGET_SPECIAL;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0) return WRITE_TARGET_READ_ONLY;
    return WRITE_TARGET_FREE;
}

int closeFile(FileHandle file) {
    if (file < 0 || file == EXIST_ONLY) return -1;
    return close(file) == 0 ? 0 : -1;
}

int deleteFile(const char* name) {
    char path[FILE_PATH_SIZE];
    bool fits = false;
    if (!resolveName(nullptr, name, path, &fits)) return -1;
    if (deleteFault && deleteFault(name)) return -1;
    return unlink(path) == 0 ? 0 : -1;
}

int deleteFileRef(const FileRef* ref) {
    if (!ref || !ref->path[0]) return -1;
    if (deleteFault && deleteFault(lastComponent(ref->path))) return -1;
    return unlink(ref->path) == 0 ? 0 : -1;
}

bool renameFile(const char* from, const char* to) {
    char source[FILE_PATH_SIZE];
    char target[FILE_PATH_SIZE];
    bool fits = false;
    if (!resolveName(nullptr, from, source, &fits)) return false;
    if (resolveName(nullptr, to, target, &fits)) {
        // Only a change of case of the same entry may land on an existing name.
        if (std::strcmp(source, target) != 0) return false;
        char folder[FILE_PATH_SIZE];
        size_t folderLength = static_cast<size_t>(lastComponent(target) - target);
        std::memcpy(folder, target, folderLength);
        folder[folderLength] = '\0';
        if (!joinPath(target, folder, lastComponent(to))) return false;
        return rename(source, target) == 0;
    }
    if (!fits) return false;
    // Never replace a file that appeared meanwhile.
    if (renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (link(source, target) != 0) return false;
    return unlink(source) == 0;
}

bool replaceFile(const char* from, const char* to) {
    char source[FILE_PATH_SIZE];
    char target[FILE_PATH_SIZE];
    bool fits = false;
    if (!resolveName(nullptr, from, source, &fits)) return false;
    bool replacing = resolveName(nullptr, to, target, &fits);
    if (!fits || isFolder(target)) return false;
    // Replacing removes the old file, so an injected deletion fault on it applies.
    if (replacing && deleteFault && deleteFault(to)) return false;
    // The new text keeps the permissions that were given to the old one.
    struct stat old {};
    if (replacing && stat(target, &old) == 0 && S_ISREG(old.st_mode) && chmod(source, old.st_mode & 07777) != 0)
        return false;
    if (rename(source, target) != 0) return false;
    return flushFolderOf(target);
}

// ---------------------------------------------------------------------------
// Text mode.

struct TextFile {
    int fd;
    bool ended;  // the end of the file, a byte 26 or the read limit was met
    int64_t consumed;  // bytes taken from the file so far
    int position, length;
    unsigned char buffer[4096];
};

TextFile* openTextFile(const char* name) {
    if (!name || !*name) return nullptr;
    char path[FILE_PATH_SIZE];
    if (!resolveForReading(name, path)) return nullptr;
    if (injectedOpenFailure(name)) return nullptr;
    int fd = openDescriptor(path, O_RDONLY);
    if (fd == FILE_ERROR) return nullptr;
    TextFile* file = new TextFile;
    file->fd = fd;
    file->ended = false;
    file->consumed = 0;
    file->position = file->length = 0;
    return file;
}

static int peekByte(TextFile* file) {
    if (file->ended) return -1;
    if (file->position == file->length) {
        int64_t room = TEXT_READ_LIMIT - file->consumed;
        size_t wanted = room < static_cast<int64_t>(sizeof file->buffer) ? static_cast<size_t>(room)
                                                                          : sizeof file->buffer;
        ssize_t got = 0;
        if (wanted > 0) {
            do {
                got = read(file->fd, file->buffer, wanted);
            } while (got < 0 && errno == EINTR);
        }
        if (got <= 0) {
            file->ended = true;
            return -1;
        }
        file->consumed += got;
        file->position = 0;
        file->length = static_cast<int>(got);
    }
    int c = file->buffer[file->position];
    if (c == 26) {
        file->ended = true;
        return -1;
    }
    return c;
}

static int nextByte(TextFile* file) {
    int c = peekByte(file);
    if (c >= 0) ++file->position;
    return c;
}

char* readTextLine(TextFile* file, char* buffer, int size) {
    return readTextBytes(file, buffer, size) > 0 ? buffer : nullptr;
}

int readTextBytes(TextFile* file, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!file || size == 1) return 0;
    int count = 0;
    while (count < size - 1) {
        int c = nextByte(file);
        if (c < 0) break;
        // A CR ends a line only together with its LF; alone it is text.
        if (c == '\r' && peekByte(file) == '\n') c = nextByte(file);
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[count] = '\0';
    return count;
}

void closeTextFile(TextFile* file) {
    if (!file) return;
    close(file->fd);
    delete file;
}

// ---------------------------------------------------------------------------
// Wildcard search.

struct FindState {
    DIR* dir;
    char pattern[260];
    char folder[FILE_PATH_SIZE];  // the searched folder's full path and "/", as resolveName spells it; empty if unknown
};

static int foldCase(char c) {
    int u = static_cast<unsigned char>(c);
    return isUpperAscii(u) ? u - 'A' + 'a' : u;
}

// "?" takes one character, "*" any run; backtracks only to the last "*".
static bool matchesWildcard(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern && (*pattern == '?' || foldCase(*pattern) == foldCase(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

static bool findMatch(FindData* data) {
    FindState* state = static_cast<FindState*>(data->state);
    if (!state) return false;
    while (dirent* entry = readdir(state->dir)) {
        if (entry->d_name[0] == '.') continue;
        if (std::strlen(entry->d_name) >= sizeof data->name) continue;
        if (!matchesWildcard(state->pattern, entry->d_name)) continue;
        // The entry's type, where the folder gives it, is what a stat would
        // say of anything but a link; only links and untyped entries are asked.
        if (entry->d_type != DT_REG) {
            if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
            struct stat info {};
            if (fstatat(dirfd(state->dir), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        }
        std::strcpy(data->name, entry->d_name);
        return true;
    }
    return false;
}

bool findFirstFile(const char* pattern, FindData* data) {
    data->name[0] = '\0';
    data->state = nullptr;
    if (!pattern || std::strlen(pattern) >= sizeof FindState::pattern) return false;
    DIR* dir = opendir(".");
    if (!dir) return false;
    FindState* state = new FindState;
    state->dir = dir;
    std::strcpy(state->pattern, pattern);
    if (!folderUnder(nullptr, "", 0, state->folder)) state->folder[0] = '\0';
    data->state = state;
    if (findMatch(data)) return true;
    findClose(data);
    return false;
}

bool findNextFile(FindData* data) { return findMatch(data); }

FileHandle openFoundFile(const FindData* data, FileRef* ref, uint16_t mode) {
    const FindState* state = static_cast<const FindState*>(data->state);
    if (!state || !state->folder[0] || (mode & (OF_CREATE | OF_REOPEN | OF_EXIST))) return FILE_ERROR;
    char path[FILE_PATH_SIZE];
    if (!joinPath(path, state->folder, data->name)) return FILE_ERROR;
    if (injectedOpenFailure(data->name)) return FILE_ERROR;
    FileHandle file = openDescriptorAt(dirfd(state->dir), data->name, openFlags(mode));
    if (file == FILE_ERROR) return FILE_ERROR;
    if (ref) std::memcpy(ref->path, path, sizeof ref->path);
    return file;
}

void findClose(FindData* data) {
    FindState* state = static_cast<FindState*>(data->state);
    if (!state) return;
    closedir(state->dir);
    delete state;
    data->state = nullptr;
}

// ---------------------------------------------------------------------------
// Unique names.

static bool nameTaken(const char* name) {
    char path[FILE_PATH_SIZE];
    bool fits = false;
    return resolveName(nullptr, name, path, &fits);
}

char* makeUniqueName(char* name) {
    char* places = templatePlaces(name);
    if (!places) return nullptr;
    int step = 0;
    while (nextCandidate(places, &step, MKTEMP_CANDIDATES))
        if (!nameTaken(name)) return name;
    std::memset(places, 'X', 6);
    return nullptr;
}

int removeLeftovers(const char* nameTemplate, bool onlyEmpty) {
    if (!nameTemplate) return 0;
    // A folder part names where to look; without one, the current folder.
    const char* leaf = lastComponent(nameTemplate);
    char folder[FILE_PATH_SIZE] = ".";
    size_t folderLength = static_cast<size_t>(leaf - nameTemplate);
    if (folderLength >= sizeof folder) return 0;
    if (folderLength > 0) {
        std::memcpy(folder, nameTemplate, folderLength);
        folder[folderLength] = '\0';
    }
    nameTemplate = leaf;
    size_t length = std::strlen(nameTemplate);
    if (length < 6 || std::strspn(nameTemplate + length - 6, "X") != 6) return 0;
    size_t prefix = length - 6;
    DIR* dir = opendir(folder);
    if (!dir) return 0;
    time_t now = std::time(nullptr);
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strlen(name) != length || std::strncmp(name, nameTemplate, prefix) != 0) continue;
        if (!placesLookMade(name + prefix)) continue;
        struct stat info {};
        if (fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (onlyEmpty && info.st_size != 0) continue;
        if (now - info.st_mtime <= LEFTOVER_AGE_SECONDS) continue;
        if (deleteFault && deleteFault(name)) continue;
        if (unlinkat(dirfd(dir), name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}
