/*
 * Loads Qt's Chinese message file and hands the translator to the application object. The
 * translator's object name is what a repeated call finds it by, so one installed earlier is
 * replaced instead of stacked.
 */
#include "QtTranslations.h"

#include "core/ErrorLog.h"
#include "platform/sys/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace shell {

namespace {

const char* const kTranslatorName = "qtTranslations";
const char* const kTranslationFile = "qtbase_zh_CN";

void LogMissingTranslation(const QString& folder) {
    // This runs before the start-up has made the log folder.
    QDir(platform::sys::ProgramDir()).mkpath(QStringLiteral("Log"));
    mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("Application")), QStringLiteral("InstallQtTranslations"),
                           folder,
                           QStringLiteral("找不到 Qt 的中文翻译文件 %1.qm，Qt 自带的按钮和对话框显示英文")
                               .arg(QDir(folder).filePath(QString::fromLatin1(kTranslationFile))));
}

} // namespace

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtTranslations(const QString& folder) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Destroying a translator also takes it out of the application. This comes before the load, so
    // after a failed load the earlier translation is gone too; when none is found, deleting null
    // does nothing.
    delete app->findChild<QTranslator*>(QString::fromLatin1(kTranslatorName), Qt::FindDirectChildrenOnly);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(kTranslationFile), folder)) {
        LogMissingTranslation(folder);
        return false;
    }
    translator->setObjectName(QString::fromLatin1(kTranslatorName));
    QCoreApplication::installTranslator(translator.get());
    // The application owns it from here, which also makes it the direct child the next call
    // searches for.
    translator.release()->setParent(app);
    return true;
}

} // namespace shell
