/*
 * Turns an error number and a path into the ExcelFailure that readers and writers return, its text
 * naming the action, the file without its folder, and either the caller's own problem text or the
 * standard one for the number.
 */
#include "ExcelFiles.h"

#include <QFileInfo>

namespace platform::excel {

namespace {

QString ProblemText(ExcelError number) {
    switch (number) {
    case ExcelError::NotFound: return QStringLiteral("文件不存在或无法读取。");
    case ExcelError::UnknownFormat: return QStringLiteral("不是可以导入的电子表格、数据库或文本文件。");
    case ExcelError::Damaged: return QStringLiteral("文件已损坏或不完整。");
    case ExcelError::Encrypted: return QStringLiteral("文件有密码保护，请先取消密码再导入。");
    case ExcelError::MissingPart: return QStringLiteral("文件缺少工作表内容。");
    case ExcelError::TooLarge: return QStringLiteral("文件内容超出可以读取的大小。");
    case ExcelError::BadEncoding: return QStringLiteral("文本编码无法识别，请存为UTF-8或GB18030编码。");
    case ExcelError::BadQuoting: return QStringLiteral("文本中的引号没有结束。");
    case ExcelError::WriteFailed: return QStringLiteral("文件无法写入。");
    // None has no wording and falls out to the empty text.
    case ExcelError::None: break;
    }
    return {};
}

} // namespace

ExcelFailure Failure(ExcelError number, const QString& path, const QString& problem) {
    const QString verb = number == ExcelError::WriteFailed ? QStringLiteral("无法保存文件") : QStringLiteral("无法打开文件");
    // One arg() call fills all three places in a single pass, so a "%3" inside a file name stays
    // as it is.
    return {number, QStringLiteral("%1“%2”：%3")
                        .arg(verb, QFileInfo(path).fileName(), problem.isEmpty() ? ProblemText(number) : problem)};
}

} // namespace platform::excel
