#pragma once

#include <QString>

class QWidget;

// The language layer of a window: the window's caption and the captions of
// its labels, check boxes, buttons and frames, recorded into the language
// database (FrmList / FrmDetail of gDbLan) and replaced by the texts stored
// there. The system INI's language flags steer it: recording runs when
// LanDebug and LanKind are 1, applying when LanMul and LanKind are 1, both
// in that order when both hold; otherwise a call does nothing. Without an
// open language database nothing happens either.
namespace mdlReg {

// key: the stored form's code (the window's name, a suffix, or both); name:
// the caption recorded with a new stored form.
void SetLanCtrl(QWidget& obj, const QString& key, const QString& name);

} // namespace mdlReg
