// The multi-line edit control's text as the program reads and writes it: CR
// LF at the user's line ends and, once EM_FMTLINES(1) is in force, CR CR LF
// wherever the control wrapped a line, read from each block's text layout.
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/qt/backend.h"

namespace qtb {

// positions (optional) receives, for each byte of the text, the document
// position it stands for, and one more for the end.
std::string editText(QWidget* widget, bool formatLines, std::vector<int>* positions) {
    auto* edit = static_cast<QPlainTextEdit*>(widget);
    QTextDocument* document = edit->document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
    std::string text;
    if (positions) positions->clear();
    auto put = [&text, positions](char c, int position) {
        text.push_back(c);
        if (positions) positions->push_back(position);
    };
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        int start = block.position();
        if (block != document->begin()) {
            put('\r', start - 1);
            put('\n', start);
        }
        QString line = block.text();
        struct Piece {
            int start, length;
        };
        std::vector<Piece> pieces;
        if (formatLines && layout) {
            // Through its size, as Qt itself looks at a block: the control's
            // own line limit applies there (see CappedLayout).
            layout->blockBoundingRect(block);
            QTextLayout* lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i)
                pieces.push_back(Piece{lines->lineAt(i).textStart(), lines->lineAt(i).textLength()});
        }
        if (pieces.empty()) pieces.push_back(Piece{0, static_cast<int>(line.size())});
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (p > 0) {
                int at = start + pieces[p].start;
                put('\r', at);
                put('\r', at);
                put('\n', at);
            }
            int end = std::min(static_cast<int>(line.size()), pieces[p].start + pieces[p].length);
            for (int k = pieces[p].start; k < end; ++k) {
                char16_t c = line[k].unicode();
                put(c <= 0xFF ? static_cast<char>(c) : '?', start + k);
            }
        }
    }
    if (positions) positions->push_back(std::max(0, document->characterCount() - 1));
    return text;
}

void editSetText(QWidget* widget, const char* text) {
    QString plain;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\r' && p[1] == '\r' && p[2] == '\n') {
            p += 2;  // a soft break: the control wraps the text itself
            continue;
        }
        if (p[0] == '\r' && p[1] == '\n') ++p;
        if (*p == '\r') continue;
        // A bare LF (a file from another system) ends a line as CR LF does.
        plain += QChar(static_cast<unsigned char>(*p));
    }
    static_cast<QPlainTextEdit*>(widget)->setPlainText(plain);
}

}  // namespace qtb
