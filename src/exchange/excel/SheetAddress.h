#pragma once

#include "platform/excel/Workbook.h"

#include <QString>

#include <optional>

// Cell addresses, workbook names and sheet names as a workbook takes them.
namespace exchange::workbook {

inline constexpr int kLastRow = 1'048'575; // 0-based
inline constexpr int kLastCol = 16'383;

// "B5", "A1:C9", "C:C", "B:D", "1:5" (with or without "$") as a block.
std::optional<platform::excel::CellRange> ParseAddress(QString text);
// The sheet a reference names ("'My sheet'!$A$1" gives My sheet), cut off
// the reference; empty when it names none.
QString TakeSheetName(QString& reference);
// A name a workbook can define: a letter, "_" or "\" first, then letters,
// digits, "_", "." and "\", and nothing a cell address could be.
bool IsNameText(const QString& name);
// A sheet name a workbook takes beside the names it has.
bool IsFreeSheetName(const platform::excel::Workbook& book, const QString& name);
// The sheet name as a reference writes it: 'My sheet'.
QString QuotedSheet(const QString& name);
// The name a copy takes: its own when free, else "Name (2)", "Name (3)", ...
QString CopyName(const platform::excel::Workbook& book, const QString& name);

} // namespace exchange::workbook
