// The bar-code box over the detail lines: Enter turns a scanned goods code
// into a goods line (a code already listed counts one more), and equipment
// codes, one per line with an optional ",quantity", into stock-take counts.
#include "InputFormState.h"

#include "bills/mdlMtl.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QLineEdit>
#include <QRegularExpression>

void dlgInputEx::ProcBarCode() {
    if (d->mlngPropType == 1)
        InsertMtlByCode();
    else if (d->mlngPropType == 6)
        InsertSBByBarCode();
}

void dlgInputEx::InsertMtlByCode() {
    try {
        const QString code = txtBarCode->text();
        // An empty box names no goods; it would match every line without a
        // bar code.
        if (code.trimmed().isEmpty())
            return;
        platform::grid::GridControl& grid = *grdPage;
        const int barCol = grid.ColIndex(QStringLiteral("BarCode"));
        const int found = barCol >= 0 ? grid.FindRow(code, grid.FixedRows(), barCol, true) : -1;
        if (found > 0) {
            if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, found)) {
                line->SetAmount(line->Amount() + 1);
                mdlMtl::UpdateMtlToGrid(grid, line, found, true);
            }
        } else {
            clsMtlPtr line = mdlMtl::GetMtlFromDBByCode(code, 2, QString(), QStringLiteral("BarCode"));
            if (!line || line->Code.isEmpty())
                line = mdlMtl::GetMtlFromDBByCode(code, 2, QString(), QStringLiteral("Code"));
            if (!line || line->Code.isEmpty())
                return; // unknown goods: the text stays for the user to correct
            line->SetAmount(1);
            // Added as every other goods line is: priced at cost, once per goods.
            InsertMtl(*line, true);
        }
        txtBarCode->clear();
        CalcPropTotal();
        OnInputChanged();
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlByCode"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgInputEx::InsertSBByBarCode() {
    try {
        const QStringList pieces = txtBarCode->text().split(QRegularExpression(QStringLiteral("\r\n|\n")));
        for (const QString& piece : pieces) {
            if (piece.trimmed().isEmpty())
                continue;
            const int comma = piece.indexOf(QLatin1Char(','));
            double amount = 1;
            if (comma >= 0) {
                bool ok = false;
                amount = piece.mid(comma + 1).trimmed().toDouble(&ok);
                if (!ok)
                    throw platform::AppError(platform::errnum::TypeMismatch,
                                             QStringLiteral("数量不是数字：") + piece.mid(comma + 1));
            }
            InsertSBBarCodeEx(comma >= 0 ? piece.left(comma) : piece, amount);
        }
        txtBarCode->clear();
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertSBByBarCode"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgInputEx::InsertSBBarCodeEx(const QString& sBarCode, double dAmount) {
    platform::grid::GridControl& grid = *grdPage;
    const int barCol = grid.ColIndex(QStringLiteral("BarCode"));
    const int found = barCol >= 0 ? grid.FindRow(sBarCode, grid.FixedRows(), barCol, true) : -1;
    if (found <= 0) {
        platform::db::DbGate11* db = inputform::AccountSet();
        const auto rs = db ? db->OpenRsParams(QStringLiteral("Select * From EquipMent Where BarCode=?"), {sBarCode})
                           : nullptr;
        // Equipment that cannot be added leaves the lines as they were; nothing is stored until the form is saved.
        core::PassOver([&] { InsertSBByRs(rs, dAmount); });
        return;
    }
    const auto put = [&](const char* key, double value) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        if (col > 0)
            grid.SetTextMatrix(found, col, inputform::ShortText(value));
    };
    const int bookCol = grid.ColIndex(QStringLiteral("AmountEx"));
    const double book = bookCol > 0 ? core::LeadingNumber(grid.TextMatrix(found, bookCol)) : 0;
    put("PDAmount", dAmount);
    put("AmountDiff", dAmount - book);
    // A value that cannot be worked out leaves the counted quantities already written in the line.
    core::PassOver([&] { CalcEquipAmount(found); });
    CalcPropTotal();
    OnInputChanged();
}
