/*
 * Maps a short key to the title, filter and starting folder of a file dialog, from one table for
 * opening and another for saving. Both tables are built on first use and never change afterwards.
 * They therefore hold a folder as an enumerator, and DialogFolderPath turns it into a path only
 * when a dialog needs one. Keys are compared exactly, so callers must lower-case them first.
 */
#include "FileDialogKinds.h"

#include "UserOptions.h"

#include <map>

namespace core {

namespace {

using Folder = DialogFolder;

const QString kOpen = QStringLiteral("打开");
// The leading bar lets this be appended to a finished filter: "A|*.a" becomes
// "A|*.a|所有文件(*.*)|*.*", still pairs of description and pattern. It must stand before the two
// filters below, which are initialised from it in order of definition.
const QString kAllFiles = QStringLiteral("|所有文件(*.*)|*.*");
const QString kReportFilter = QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt") + kAllFiles;
const QString kPictureFilter =
    QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;") + kAllFiles;

// An entry lists title, filter, folder and, where given, the report flag; entries that omit the
// flag keep false. "bmp" and "xls_mdb" offer no all-files choice. "picex" differs from "pic" only
// in having no default folder, so the dialog gets an empty one when the caller names none.
const std::map<QString, FileDialogKind>& OpenKinds() {
    static const std::map<QString, FileDialogKind> kinds = {
        {"grd", {kOpen, QStringLiteral("设计样式文件(*.grd)|*.grd") + kAllFiles, Folder::Work}},
        {"bmp", {kOpen, QStringLiteral("位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg"), Folder::Work}},
        {"mdb", {QStringLiteral("Access数据库"), QStringLiteral("Access数据库(*.mdb)|*.mdb") + kAllFiles, Folder::Work}},
        {"lb_mdb",
         {QStringLiteral("鲁班算量接口"), QStringLiteral("鲁班算量接口(*.mdb)|*.mdb") + kAllFiles, Folder::Output}},
        {"yd_mdb",
         {QStringLiteral("易达招投标接口"), QStringLiteral("易达招投标接口(*.mdb)|*.mdb") + kAllFiles, Folder::Output}},
        {"xls", {QStringLiteral("电子表格文件"), QStringLiteral("电子表格文件(*.xls)|*.xls") + kAllFiles, Folder::Work}},
        {"sys", {kOpen, QStringLiteral("系统文件(*.sys)|*.sys") + kAllFiles, Folder::Work}},
        {"mtl", {QStringLiteral("商品价格文件"), QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAllFiles, Folder::Price}},
        {"ini", {kOpen, QStringLiteral("INI文件(*.ini)|*.ini") + kAllFiles, Folder::Work}},
        // The all-files entry stands twice, as users have always seen it.
        {"txt",
         {QStringLiteral("文本文件"), QStringLiteral("文本文件(*.txt)|*.txt") + kAllFiles + kAllFiles, Folder::Backup}},
        {"rtf", {kOpen, QStringLiteral("RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") + kAllFiles, Folder::Work}},
        {"doc",
         {kOpen, QStringLiteral("Word 文档(*.doc)|*.doc|RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") + kAllFiles,
          Folder::Work}},
        {"xls_mdb", {kOpen, QStringLiteral("电子表格文件(*.xls)|*.xls|Access数据库(*.mdb)|*.mdb"), Folder::Work}},
        {"rpt", {kOpen, kReportFilter, Folder::Report, true}},
        {"tab", {kOpen, kReportFilter, Folder::Report, true}},
        {"fmt", {kOpen, kReportFilter, Folder::Report, true}},
        {"bak", {QStringLiteral("选用备份文件"), QStringLiteral("备份文件(*.bak)|*.bak") + kAllFiles, Folder::Backup}},
        {"jpg", {QStringLiteral("选用图片文件"), QStringLiteral("图片文件(*.jpg)|*.jpg") + kAllFiles, Folder::Photo}},
        {"pic", {QStringLiteral("选用图片文件"), kPictureFilter, Folder::Photo}},
        {"picex", {QStringLiteral("选用图片文件"), kPictureFilter, Folder::None}},
    };
    return kinds;
}

// Titles stay empty because the Save dialog takes its title from the caller. The folders are not a
// copy of the Open table: "xls" opens in Work but saves to Output, and "bmp" opens in Work but
// saves to Backup. Change a kind in both tables where both have it.
const std::map<QString, FileDialogKind>& SaveKinds() {
    static const std::map<QString, FileDialogKind> kinds = {
        {"grd", {{}, QStringLiteral("设计样式文件(*.grd)|*.grd") + kAllFiles, Folder::Work}},
        {"mdb", {{}, QStringLiteral("Access数据库(*.mdb)|*.mdb") + kAllFiles, Folder::Work}},
        {"csv", {{}, QStringLiteral("电子表格文件(*.csv)|*.csv") + kAllFiles, Folder::Output}},
        {"xls", {{}, QStringLiteral("电子表格文件(*.xls)|*.xls") + kAllFiles, Folder::Output}},
        {"rpt", {{}, kReportFilter, Folder::Report}},
        {"tab", {{}, kReportFilter, Folder::Report}},
        {"bak", {{}, QStringLiteral("备份文件(*.bak)|*.bak") + kAllFiles, Folder::Backup}},
        {"bmp", {{}, QStringLiteral("位图文件(*.bmp)|*.bmp") + kAllFiles, Folder::Backup}},
        {"txt", {{}, QStringLiteral("文本文件(*.txt)|*.txt") + kAllFiles, Folder::Backup}},
        {"mtl", {{}, QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAllFiles, Folder::Price}},
    };
    return kinds;
}

FileDialogKind Lookup(const std::map<QString, FileDialogKind>& kinds, const QString& lowerKey,
                      const FileDialogKind& otherwise) {
    // find() is used because the tables are const and an unknown key must not add an entry. The
    // result is a copy, so the temporary passed as the fallback may end with the call.
    const auto found = kinds.find(lowerKey);
    return found == kinds.end() ? otherwise : found->second;
}

} // namespace

FileDialogKind OpenDialogKind(const QString& lowerKey) {
    return Lookup(OpenKinds(), lowerKey, {kOpen, {}, Folder::None});
}

FileDialogKind SaveDialogKind(const QString& lowerKey) {
    return Lookup(SaveKinds(), lowerKey, {});
}

// Reads the option variables at each call, so a folder changed in the user options counts from the
// next dialog on. The switch has no default branch, which lets a compiler warn when a new folder
// is added without a path.
QString DialogFolderPath(DialogFolder folder) {
    switch (folder) {
    case Folder::Work: return gDftPathWork;
    case Folder::Output: return gDftPathOutput;
    case Folder::Backup: return gDftPathBackup;
    case Folder::Report: return gDftPathRpt;
    case Folder::Photo: return gDftPathPhoto;
    case Folder::Price: return gDftPathMtl;
    case Folder::None: break;
    }
    return {};
}

} // namespace core
