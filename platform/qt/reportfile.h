// The file a PDF report is written to: a new file beside the one named,
// written through the shared file layer, that takes the named file's place
// only when every byte went out and was flushed; otherwise the old file stays.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include "platform/files.h"

namespace qtb {

class ReportFile : public QIODevice {
public:
    explicit ReportFile(const QByteArray& path) : target_(path) {}
    ~ReportFile() override { cancel(); }
    // Creates the new file beside the target; write-only.
    bool open(OpenMode mode) override;
    // Flushes the new file and puts it in the target's place; false, with
    // the new file gone and the old one kept, when anything failed.
    bool commit();
    // Takes the new file away; the old one stays.
    void cancel();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QByteArray target_;
    QByteArray newName_;
    FileHandle file_ = FILE_ERROR;
    bool failed_ = false;
};

}  // namespace qtb
