#pragma once

#include <QString>
#include <QVariant>

// The system's one way into an INI file: an object bound to one file that
// reads and writes keys of its sections with the private-profile rules, adds
// a uniform failure text (ErrorMsg) and a few rules for missing keys and
// defaults. It knows nothing of the sections and keys it is given and holds
// no file open between calls, so a value written by one object is seen at
// once by any other object on the same file.
//
// Values are cut the way the fixed byte buffers of the profile functions cut
// them: ReadString to 255 bytes, ReadStringEx to 511 bytes of the text as the
// system writes it.
class clsIniFile {
public:
    // The text of the last failure noticed; emptied by every ReadString,
    // ReadStringEx and WriteString on a bound object, never by ReadInt.
    QString ErrorMsg;

    // Binds the object to a file (blanks around the path removed). With
    // bForce, WriteString writes even when the path is empty.
    void SpecifyIni(const QVariant& FilePathName, bool bForce);

    // True when written; the file and the section are created when missing.
    // Fails with "没有指定 INI 文件" (no path, not forced) or "写入失败".
    bool WriteString(const QString& Section, const QString& KeyName, const QString& Value);

    // The value as stored; the empty text when the file, section or key is
    // missing, or when no path is set.
    QString ReadString(const QString& Section, const QString& KeyName);

    // The value with blanks around it removed; Default unchanged (in its own
    // type) when the value is missing or empty; the empty text when no path
    // is set, whatever Default is.
    QVariant ReadStringEx(const QString& Section, const QString& KeyName, const QVariant& Default);

    // The whole number at the start of the value (0 for a value that holds
    // none). A missing key answers 0 and sets "不能读取". Works without a
    // path check: an unbound object reads every key as missing.
    long ReadInt(const QString& Section, const QString& KeyName);

    const QString& FilePath() const { return mFilePath; }

private:
    // True, with ErrorMsg set, when no path is set; otherwise clears ErrorMsg.
    bool NoIniFile();

    QString mFilePath;
    bool mForce = false;
};
