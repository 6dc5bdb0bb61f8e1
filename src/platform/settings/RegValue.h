#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// A value of the per-user registry store and its kind.
namespace platform::settings {

// The kinds keep the Windows numbers (REG_SZ 1, REG_EXPAND_SZ 2,
// REG_BINARY 3, REG_DWORD 4). The system writes text and numbers; the other
// two exist so that a value of a kind the system does not read can be told
// apart from a missing one.
enum class RegValueKind { String = 1, ExpandString = 2, Binary = 3, DWord = 4 };

struct RegValue {
    RegValueKind kind = RegValueKind::String;
    QVariant data; // QString for the text kinds, QByteArray for Binary, qint32 for DWord

    static RegValue String(const QString& text) { return {RegValueKind::String, text}; }
    static RegValue ExpandString(const QString& text) { return {RegValueKind::ExpandString, text}; }
    static RegValue Binary(const QByteArray& bytes) { return {RegValueKind::Binary, bytes}; }
    static RegValue DWord(qint32 number) { return {RegValueKind::DWord, number}; }

    friend bool operator==(const RegValue&, const RegValue&) = default;
};

} // namespace platform::settings
