#pragma once

#include "core/clsCalcParm.h"

#include <QString>

#include <memory>

// A formula in which named parameters stand for numbers: the caller adds
// the parameters, then asks for a formula's value. A name is replaced only
// where it stands alone between operators, parentheses or the ends of the
// formula; names compare without regard to case. Any failure gives 0; the
// evaluator's own (a name that is no parameter, a malformed formula, a
// division by zero) are shown first in its error window.
class clsCalc {
public:
    // Adds the parameter, or replaces the one of that name (which then
    // moves to the end of the order). The caller's name comes back
    // upper-cased.
    void Add(QString& sName, double dValue);
    const clsCalcParm* Item(const QString& IndexKey) const;
    bool Exist(const QString& sKey) const;
    // The formula's value; the caller's formula comes back upper-cased
    // unless it is a single character that is no digit.
    double Value(QString& sExpr) const;
    int Count() const { return mParms.Count(); }
    // By 1-based position or by collection key (the upper-cased name and "K").
    void Remove(int position);
    void Remove(const QString& key);
    void Clear() { mParms.Clear(); }
    const std::vector<clsCalcParm>& Items() const { return mParms.Items(); }
    std::unique_ptr<clsCalc> Clone() const;

private:
    static QString KeyOf(const QString& name) { return name.toUpper() + QLatin1Char('K'); }

    CalcParmDictionary mParms;
};
