#pragma once

#include <QHash>
#include <QString>

class QObject;

// The language layer: the texts a user sees on windows and controls,
// recorded into the language file (tables FrmList and FrmDetail of gDbLan,
// one FrmList row per stored form, one FrmDetail row per element) and
// replaced by the Title texts edited there. The system INI's language flags
// steer it: recording runs when LanDebug and LanKind are 1, applying when
// LanMul and LanKind are 1, both in that order when both hold; otherwise a
// call does nothing. Without an open language file nothing happens either.
// Which elements each kind of object has is told in CaptionElements.h.
//
// Every window, command bar, toolbar and its buttons and menu entries, tree,
// tab control and grid has its designed control name as its objectName
// (frmGoods, cmdOK, lblName, tbrTop, treeGroup, TabProp ...): the recorded
// keys are those names, so a window that renames its controls loses its
// translations.
namespace mdlReg {

// The single entry point; code: the stored form's code; name: the caption a
// new stored form is recorded with.
void SetLanCtrl(QObject& obj, const QString& code, const QString& name);

// One pass: applyCaptions false records, true applies. Finds (or, when
// recording, makes) the stored form of the code and walks the object.
void SerialLan(QObject& obj, const QString& code, const QString& name, bool applyCaptions);

// The walk of one object over the stored form formID.
void SerialLanCtrl(QObject& obj, int formID, bool applyCaptions);

// Records one element when the stored form has no row for its key; recorded
// rows are never changed.
void SetLanCtrlCaption(int formID, const QString& key, const QString& text, const QString& title);

// Code -> Title of the stored form's elements (the first row of a code wins).
QHash<QString, QString> GetLanCaptions(int formID);

} // namespace mdlReg
