#pragma once

#include "Workbook.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <vector>

// The shapes of a sheet as a drawing part of an .xlsx package: written into
// a finished package, read back from one.
namespace platform::excel {

// Adds a drawing part for every sheet of the book that has shapes to the
// package at path, which the writer has just made with the sheets in the
// book's order. False when the package could not be changed.
bool AddDrawingParts(const QString& path, const Workbook& book);

// The shapes a drawing part holds, back to front; kinds we do not draw are
// left out.
std::vector<Shape> ReadDrawingPart(QIODevice& part);

} // namespace platform::excel
