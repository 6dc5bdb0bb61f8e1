/*
 * Works out formulas by text replacement: Value puts each parameter's number in place of its name
 * and hands the finished text to the expression evaluator. The parameters live in mParms under
 * their upper-cased name and "K", so "a" and "A" are one entry with the key "AK".
 */
#include "clsCalc.h"

#include "CollectionErrors.h"
#include "core/Numbers.h"
#include "platform/expr/Expression.h"
#include "platform/ui/Dialogs.h"

namespace {

constexpr QChar kDelimiter = QLatin1Char('\r');

} // namespace

void clsCalc::Add(QString& sName, double dValue) {
    clsCalcParm parm;
    // Stored before the caller's string is upper-cased, so the parameter keeps the spelling it was
    // given.
    parm.name = sName;
    parm.Value = dValue;
    sName = sName.toUpper();
    mParms.Remove(KeyOf(sName));
    mParms.Add(KeyOf(sName), std::move(parm));
}

const clsCalcParm* clsCalc::Item(const QString& IndexKey) const { return mParms.Item(KeyOf(IndexKey)); }

bool clsCalc::Exist(const QString& sKey) const {
    const QString wanted = sKey.toLower();
    for (const clsCalcParm& parm : mParms.Items())
        if (parm.name.toLower() == wanted)
            return true;
    return false;
}

double clsCalc::Value(QString& sExpr) const {
    // Returns before the upper-casing and before any parameter is looked at.
    if (sExpr.size() == 1 && !sExpr[0].isDigit())
        return 0;
    sExpr = sExpr.toUpper();
    // Every operator and parenthesis is set apart, so each name, number or
    // other text between them is delimited on both sides.
    QString text = kDelimiter;
    for (const QChar c : sExpr) {
        if (QStringLiteral("+-*/()").contains(c))
            text += QString(kDelimiter) + c + kDelimiter;
        else
            text += c;
    }
    text += kDelimiter;
    for (const clsCalcParm& parm : mParms.Items()) {
        const QString value = core::NumberText(parm.Value.toDouble());
        // With A = 2, "A+A" has become CR A CR + CR A CR and turns into "2+2", while "AB" does not
        // match. The number takes the place of the delimiters too, so a later parameter cannot
        // match it.
        text.replace(kDelimiter + parm.name + kDelimiter, value);
        text.replace(kDelimiter + parm.name.toUpper() + kDelimiter, value);
    }
    text.remove(kDelimiter);
    text.remove(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        return 0;
    const platform::expr::EvalResult result = platform::expr::Evaluate(text);
    if (!result.Ok()) {
        // The evaluator keeps its own error window switched on: the user
        // learns why the formula came to 0.
        platform::ui::MsgBox(result.errorText, platform::ui::vbOKOnly | platform::ui::vbExclamation,
                             QStringLiteral("[逍遥表达式求值控件]发现错误：("));
        return 0;
    }
    return result.value;
}

void clsCalc::Remove(int position) {
    if (position < 1 || position > Count())
        utilities::RaiseNotInCollection();
    mParms.Remove(mParms.Keys()[size_t(position - 1)]);
}

// Takes the full key with its "K", unlike Item, which appends it.
void clsCalc::Remove(const QString& key) {
    if (!mParms.Remove(key))
        utilities::RaiseNotInCollection();
}

std::unique_ptr<clsCalc> clsCalc::Clone() const {
    auto copy = std::make_unique<clsCalc>();
    for (const clsCalcParm& parm : mParms.Items()) {
        // Add upper-cases the string it is given, so it gets a copy and the source's parameter
        // stays unchanged.
        QString name = parm.name;
        copy->Add(name, parm.Value.toDouble());
    }
    return copy;
}
