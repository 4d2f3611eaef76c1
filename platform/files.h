// Files in the current directory, shared by both backends: names resolved
// without regard to case, a recorded full path for later reopens, binary
// reads and writes, flushing, text-mode line reading, wildcard search and deletion.
#pragma once

#include <cstdint>

constexpr int FILE_PATH_SIZE = 512;

// The record an open or create leaves behind: the full path of the file, so
// that later reopens find the same file whatever the current directory.
struct FileRef {
    char path[FILE_PATH_SIZE];
};

using FileHandle = int;
constexpr FileHandle FILE_ERROR = -1;

constexpr uint16_t OF_READ = 0x0000;
constexpr uint16_t OF_WRITE = 0x0001;
constexpr uint16_t OF_READWRITE = 0x0002;
constexpr uint16_t OF_CREATE = 0x1000;  // create, or empty an existing file
constexpr uint16_t OF_REOPEN = 0x8000;  // use ref->path instead of name
constexpr uint16_t OF_EXIST = 0x4000;   // only resolve and record; nothing stays open (the result is no handle)
constexpr uint16_t OF_NOLINK = 0x0100;  // a read that does not follow a link either
constexpr uint16_t OF_KEEP = 0x0200;    // with OF_CREATE: a file already there is opened as it is, not emptied

// Resolves name against the current directory's entries without regard to
// case (a new file keeps the name as given), records the full path in ref
// (ref may be null) and opens it. Returns FILE_ERROR on failure.
// Only regular files open, and an open never waits: a FIFO, device, socket
// or folder under the name fails like a missing file. A create that makes a
// new entry flushes the folder, so the entry survives a power cut.
// A link under the name is never followed by a write, a create or a reopen
// (nor by a read with OF_NOLINK): the program's own files are written only
// where they are, never into a file a link elsewhere names.
FileHandle openFile(const char* name, FileRef* ref, uint16_t mode);
// Resolves name as a write would (without regard to case, against the
// current directory unless it is a full path) and records the full path in
// ref, whether or not the file is there. False when it does not fit.
bool findFullPath(const char* name, FileRef* ref);
// True when name (resolved without regard to case) is a symbolic link.
bool isLink(const char* name);
// mkstemp: the trailing six X of nameTemplate become a name that no entry
// of the current directory has (as makeUniqueName), and that file is created
// there exclusively, never through an existing entry or link. The name is
// left in nameTemplate and the path in ref (may be null). Past "z" the first
// two places run "aa" to "zz", so that leftovers of one name never stop a
// save; FILE_ERROR only after those.
FileHandle createNewFile(char* nameTemplate, FileRef* ref);
// Removes what interrupted saves left of nameTemplate (trailing six X) in the
// current folder, or the folder the template names: regular files, not links, whose six places are as
// createNewFile makes them, last changed more than LEFTOVER_AGE_SECONDS ago
// (so that another copy's save in progress is left alone), and, with
// onlyEmpty, only those that hold no byte. Returns how many went.
constexpr int LEFTOVER_AGE_SECONDS = 60;
int removeLeftovers(const char* nameTemplate, bool onlyEmpty);
int32_t readFile(FileHandle file, void* buffer, uint32_t count);         // bytes read, -1 on error
// pread: the same from offset, leaving the file's position where it was.
int32_t readFileAt(FileHandle file, int64_t offset, void* buffer, uint32_t count);
int32_t writeFile(FileHandle file, const void* buffer, uint32_t count);  // bytes written, -1 on error
constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;
constexpr int SEEK_FROM_END = 2;
int64_t seekFile(FileHandle file, int64_t offset, int origin);  // new position, -1 on error
bool truncateFile(FileHandle file, int64_t length);
// A write lock on the whole file (fcntl F_SETLKW, which network folders
// honour), waited for: copies of the program sharing a folder take it for
// each append or header write, so that no write lands inside another's.
// Closing the file releases it. False when the file system keeps no locks;
// the write then goes ahead as a lone copy's would.
bool lockFile(FileHandle file);
// fsync: what was written is on the disk when this returns true.
bool flushFile(FileHandle file);
int closeFile(FileHandle file);  // 0 on success
// True when name is a file that this program may not change: it has no
// write permission at all, or the process may not write it.
bool isReadOnlyFile(const char* name);

// What stands at path (taken as given) where a file is to be written by
// putting a new one in its place: nothing, or a plain file that may be
// changed, is WRITE_TARGET_FREE; anything else refuses the write.
enum WriteTarget {
    WRITE_TARGET_FREE = 0,
    WRITE_TARGET_LINK,       // a link, wherever it leads
    WRITE_TARGET_FOLDER,
    WRITE_TARGET_SPECIAL,    // a device, FIFO or socket
    WRITE_TARGET_READ_ONLY,  // as isReadOnlyFile
};
int checkWriteTarget(const char* path);

// Deletes by name (resolved without regard to case) or by recorded path.
int deleteFile(const char* name);  // 0 on success
int deleteFileRef(const FileRef* ref);
// Renames within the current directory; false when the target exists or the move fails.
bool renameFile(const char* from, const char* to);
// Moves from over to in one step, replacing the file that to names (found
// without regard to case, and keeping that spelling); either the old or the
// new file is there at every moment. The moved file takes the permissions of
// the one it replaces, and the folder is flushed after the move. False when
// the move fails (or its flush: the new file may then be in place).
bool replaceFile(const char* from, const char* to);

// Text mode: CR LF or LF ends a line (returned as LF), byte 26 ends the text,
// and so does the TEXT_READ_LIMIT-th byte: no text file, however long,
// keeps a reader busy for long.
constexpr int64_t TEXT_READ_LIMIT = 4 << 20;
struct TextFile;
TextFile* openTextFile(const char* name);  // resolved without regard to case; null on failure
// fgets: reads up to size - 1 bytes, stopping after a line end; returns
// buffer, or null at the end of the text with nothing read.
char* readTextLine(TextFile* file, char* buffer, int size);
// The same, returning how many bytes went into buffer (zero bytes of the
// text among them, so strlen cannot tell); 0 at the end of the text.
int readTextBytes(TextFile* file, char* buffer, int size);
void closeTextFile(TextFile* file);

// Wildcard search in the current directory over ordinary files only (no
// directories, hidden or special entries): "?" matches one character, "*"
// any run; matching ignores case.
struct FindData {
    char name[260];
    void* state;  // owned by the search
};
bool findFirstFile(const char* pattern, FindData* data);  // false: no match
bool findNextFile(FindData* data);                         // false: no more
// Opens the file the search has just found as openFile(data->name, ref, mode)
// would, with the same rules for links, special files and injected faults,
// but through the searched folder itself: the entry is spelled as the folder
// spells it, so there is no name to resolve. For reads and writes of the
// file as it is; OF_CREATE, OF_REOPEN and OF_EXIST fail here.
FileHandle openFoundFile(const FindData* data, FileRef* ref, uint16_t mode);
void findClose(FindData* data);

// mktemp: the trailing six X of name take the six decimal digits of the
// process number; while a file of that name exists, the first of the six
// places is tried as "a" to "z" in turn. Returns name, or null after "z".
char* makeUniqueName(char* name);

// Backend hook for injected faults (headless tests). failOpen returns true
// to make the open of that name fail; writeLimit returns how many of count
// bytes the next write may write (count for all, -1 to fail outright);
// failFlush returns true to make the next flush, of a file or of a folder,
// fail; readLimit, as writeLimit, how many bytes the next readFile may read.
struct FileFaultHooks {
    bool (*failOpen)(const char* name);
    int32_t (*writeLimit)(uint32_t count);
    bool (*failFlush)();
    int32_t (*readLimit)(uint32_t count);
};
void setFileFaultHooks(const FileFaultHooks* hooks);  // null: no faults
// The same for deletions: failDelete returns true to make deleteFile or
// deleteFileRef of that name (for a ref, the last part of its path) fail,
// and replaceFile over an existing file of that name.
void setDeleteFaultHook(bool (*failDelete)(const char* name));  // null: no faults

// Where delivered data files are looked for when the current directory has
// none: the folder of the installed program (set by the backend at start).
void setDataFolder(const char* folder);
const char* dataFolder();
// The folder of the program's own settings file ($XDG_CONFIG_HOME/klavio,
// set by the backend at start); empty when the settings are not kept.
void setSettingsFolder(const char* folder);
const char* settingsFolder();
// mkdir -p with the user's rights alone: the folders of a full path that are
// missing. True when the folder is there afterwards.
bool createFolders(const char* path);
