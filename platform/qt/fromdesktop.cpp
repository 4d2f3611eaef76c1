// Text that comes from the desktop into the edit controls (typed, pasted,
// dropped): converted by the shared table in platform/desktoptext, and what
// still has no place said in a message, never lost unseen.
#include <vector>

#include "platform/desktoptext.h"
#include "platform/qt/backend.h"

namespace qtb {

DesktopText fromDesktop(const QString& text) {
    std::u32string wide = text.toStdU32String();
    std::vector<char> bytes(wide.size() * 3 + 1);  // "..." is the longest substitute
    DesktopTextResult result =
        convertDesktopText(wide.data(), static_cast<int>(wide.size()), bytes.data(), static_cast<int>(bytes.size()));
    DesktopText converted{QString::fromLatin1(bytes.data(), result.length), QString()};
    for (int i = 0; i < result.distinctRefused; ++i) converted.refused += QString::fromUcs4(&result.refused[i], 1);
    return converted;
}

void reportRefusedPaste(Window* control, const QString& refused) {
    QStringList shown;
    for (char32_t c : refused.toStdU32String()) shown << QString::fromUcs4(&c, 1);
    QString message = QStringLiteral("Klavio's texts hold the letters of Western European languages only, so these "
                                     "characters were left out of what was pasted:\n\n%1")
                          .arg(shown.join(QStringLiteral("  ")));
    QByteArray hookText = message.toUtf8();
    showMessageBox(control && control->parent ? control->parent : control, message, QStringLiteral("Paste"),
                   MB_OK | MB_ICONEXCLAMATION, hookText.constData());
}

}  // namespace qtb
