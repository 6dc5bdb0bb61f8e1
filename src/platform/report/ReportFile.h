#pragma once

#include "ReportSheet.h"

#include <QByteArray>
#include <QString>

// The report template file: our own format under the ".tab" name every caller
// builds. A UTF-8 JSON document:
//
//   { "format": "qvreport", "version": 1,
//     "rows": n, "cols": n, "colWidths": [px...], "rowHeights": [px...],
//     "fixedHeaderRows": n, "detailRowsPerPage": n, "footerRows": n, "preFooterRows": n,
//     "font": {"name": "...", "size": pt},
//     "page": {"paper": QPageSize id, "landscape": bool, "margins": [l, t, r, b] mm},
//     "merges": [[row1, col1, row2, col2]...],
//     "cells": [{"r": row, "c": col, "text": "...", "formula": "...", "picture": "...",
//                "userValue": n, "userString": "...", "format": {...}}...] }
//
// Only cells that differ from an empty one are written; a format holds only
// what differs from the default format (numberKind, decimals, dateFormat,
// fontName, fontSize, bold, italic, underline, hAlign, vAlign, wrap,
// foreColor, backColor as "#rrggbb", borders as [style, "#rrggbb"] per edge
// left, top, right, bottom, slash, financeType, barcodeType). A reader
// refuses a document of another format or of a newer version than its own;
// later versions only add keys, so an older file always reads.
namespace platform::report {

constexpr int TemplateFormatVersion = 1;

QByteArray WriteTemplate(const Sheet& sheet);
// False (sheet unchanged, error set) when the bytes are no template of ours.
bool ReadTemplate(const QByteArray& bytes, Sheet& sheet, QString* error = nullptr);

} // namespace platform::report
