#pragma once

#include <QStringList>
#include <QTextStream>

// qvdata build <data-source-dir> <output-data-folder>
int RunBuildCommand(const QStringList& args, QTextStream& out, QTextStream& err);
