/*
 * Maps a requested font family to one that is installed, guessing the style from the name when it
 * is missing. The result is cached per name under a mutex.
 */
#include "FontFamilies.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace platform::ui {

namespace {

bool IsSerifFace(const QString& family) {
    static const QStringList serifParts = {QStringLiteral("宋"),       QStringLiteral("仿宋"),   QStringLiteral("楷"),
                                           QStringLiteral("song"),     QStringLiteral("fangsong"), QStringLiteral("kai"),
                                           QStringLiteral("ming"),     QStringLiteral("serif")};
    const QString lower = family.toLower();
    // Must come before the list below: "MS Sans Serif" contains "serif" but is a sans-serif face.
    if (lower.contains(QStringLiteral("sans")))
        return false;
    for (const QString& part : serifParts)
        if (lower.contains(part))
            return true;
    return false;
}

// The order of the list is the order of preference; an empty result means none is installed.
QString FirstInstalled(const QStringList& families) {
    for (const QString& family : families)
        if (QFontDatabase::hasFamily(family))
            return family;
    return {};
}

// Falls back in steps: the wanted style, then the other style, then the first family the font
// database lists for Simplified Chinese. Writing Chinese at all matters more than matching the
// style.
QString ChineseFamily(bool serif) {
    const QString sans = FirstInstalled({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                         QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")});
    const QString serifFace = FirstInstalled({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
                                              QStringLiteral("AR PL UMing CN")});
    QString chosen = serif ? (serifFace.isEmpty() ? sans : serifFace) : (sans.isEmpty() ? serifFace : sans);
    if (chosen.isEmpty()) {
        const QStringList writing = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        if (!writing.isEmpty())
            chosen = writing.front();
    }
    return chosen;
}

} // namespace

QString InstalledFontFamily(const QString& family) {
    // Asked for every cell drawn: the answers are kept.
    static QMutex mutex;
    // Answers last as long as the process, so fonts loaded by the application should be registered
    // before the names that need them are first asked for.
    static QHash<QString, QString> answers;
    const QMutexLocker lock(&mutex);
    const auto known = answers.constFind(family);
    if (known != answers.constEnd())
        return *known;
    QString answer = family;
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
        const QString chinese = ChineseFamily(IsSerifFace(family));
        if (!chinese.isEmpty())
            answer = chinese;
    }
    answers.insert(family, answer);
    return answer;
}

} // namespace platform::ui
