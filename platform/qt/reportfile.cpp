// The report's file: created exclusively as "<name>.XXXXXX" in the target's
// folder, so that the final rename is one step within one file system.
#include "platform/qt/reportfile.h"

#include <algorithm>

namespace qtb {

bool ReportFile::open(OpenMode mode) {
    if (file_ != FILE_ERROR || (mode & ReadOnly) || !(mode & WriteOnly)) return false;
    QByteArray name = target_ + ".XXXXXX";
    if (name.size() >= FILE_PATH_SIZE) return false;
    // What reports cut short by a crash or a power cut left goes first.
    removeLeftovers(name.constData(), false);
    file_ = createNewFile(name.data(), nullptr);
    if (file_ == FILE_ERROR) return false;
    newName_ = name;
    failed_ = false;
    return QIODevice::open(mode | Unbuffered);
}

qint64 ReportFile::writeData(const char* data, qint64 size) {
    if (file_ == FILE_ERROR || failed_) return -1;
    qint64 done = 0;
    while (done < size) {
        uint32_t piece = static_cast<uint32_t>(std::min<qint64>(size - done, 1 << 30));
        // A short write is a full disk: nothing later may make it whole.
        if (writeFile(file_, data + done, piece) != static_cast<int32_t>(piece)) {
            failed_ = true;
            return -1;
        }
        done += piece;
    }
    return done;
}

bool ReportFile::commit() {
    if (file_ == FILE_ERROR) return false;
    bool written = !failed_ && flushFile(file_);
    written = closeFile(file_) == 0 && written;
    file_ = FILE_ERROR;
    QIODevice::close();
    if (written && replaceFile(newName_.constData(), target_.constData())) {
        newName_.clear();
        return true;
    }
    deleteFile(newName_.constData());
    newName_.clear();
    return false;
}

void ReportFile::cancel() {
    if (file_ != FILE_ERROR) closeFile(file_);
    file_ = FILE_ERROR;
    if (!newName_.isEmpty()) deleteFile(newName_.constData());
    newName_.clear();
    if (isOpen()) QIODevice::close();
}

}  // namespace qtb
