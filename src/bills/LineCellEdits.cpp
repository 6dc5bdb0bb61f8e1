/*
 * Takes what a user typed into a goods line grid and turns it into changes of the line object held
 * by the row. ApplyCellEdit picks a setter or field by the column key and then redraws the row
 * from the line, so that the dependent cells follow. A typed goods code goes another way:
 * ResolveTypedCode settles which code is meant, and FillLineByCode replaces the row's line with
 * the goods found under it.
 */
#include "LineCellEdits.h"

#include "core/Numbers.h"
#include "grid/CodeListPopups.h"
#include "mdlMtl.h"
#include "platform/grid/GridControl.h"

using platform::grid::GridControl;

namespace bills {

namespace {

// The line's free text fields by their column key; null for other keys.
QString* CustomText(clsMtl& line, const QString& key)
{
    // The position in this array must match the number in the key: index 0 answers to CusText1,
    // index 4 to CusText5.
    QString* const fields[] = {&line.CusText1, &line.CusText2, &line.CusText3, &line.CusText4, &line.CusText5};
    for (int i = 0; i < 5; ++i)
        if (key == QStringLiteral("CusText%1").arg(i + 1))
            return fields[i];
    return nullptr;
}

} // namespace

void ApplyCellEdit(GridControl& grid, int row, int col)
{
    const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
    if (!line)
        return;
    const QString key = grid.ColKey(col);
    const QString text = grid.TextMatrix(row, col);
    const double number = core::LeadingNumber(text);
    try {
        // The setters carry the change along the price chain. With OriginPrice 100, a typed
        // CJPrice of 80 sets Agio to 0.8; with Cess 13, a typed Price of 113 sets CJPrice to 100.
        if (key == QLatin1String("Amount"))
            line->SetAmount(number);
        else if (key == QLatin1String("OriginPrice"))
            line->SetOriginPrice(number);
        else if (key == QLatin1String("Agio"))
            line->SetAgio(number);
        else if (key == QLatin1String("CJPrice"))
            line->SetCJPrice(number);
        else if (key == QLatin1String("Price"))
            line->UpdatePrice(number);
        else if (key == QLatin1String("Cess"))
            line->Cess = number;
        else if (key == QLatin1String("FZUnit"))
            line->SetFZUnit(text);
        else if (key == QLatin1String("UAmount1"))
            line->SetUAmount1(number);
        else if (key == QLatin1String("UBAmount"))
            line->SetUBAmount(number);
        else if (key == QLatin1String("UAmount2"))
            line->SetUAmount2(number);
        else if (key == QLatin1String("Remark"))
            line->Remark = text;
        else if (key == QLatin1String("PiHao"))
            line->PiHao = text;
        else if (QString* custom = CustomText(*line, key))
            *custom = text;
    } catch (...) {
        // A value the price chain cannot take leaves the line as it was left.
    }
    // Runs after a caught failure too, so the row is redrawn from the line's own values.
    mdlMtl::UpdateMtlToGrid(grid, line, row, true);
}

std::optional<QString> ResolveTypedCode(GridControl& grid, int row, int col)
{
    QString code = grid.TextMatrix(row, col).trimmed();
    // An emptied cell returns an empty text, which differs from the empty optional below: the
    // first is an answer, the second means no code was chosen.
    if (code.isEmpty() || mdlMtl::IsExistMtl(code))
        return code;
    if (mdlGridEx::ShowPopCodeList(grid, code, QString()))
        return code;
    grid.SetTextMatrix(row, col, code);
    return std::nullopt;
}

clsMtlPtr FillLineByCode(GridControl& grid, int row, const QString& code, long businessType, const QString& partner)
{
    for (int col = 1; col < grid.Cols(); ++col)
        grid.SetTextMatrix(row, col, QString());
    // The old line is detached before the lookup, so an unknown code cannot leave cleared cells
    // over a line that is still there.
    grid.SetRowData(row, QVariant());
    if (code.isEmpty())
        return nullptr;
    const clsMtlPtr line = mdlMtl::GetMtlFromDBByCode(code, businessType, partner, QStringLiteral("Code"));
    if (!line || line->Code.isEmpty())
        return nullptr;
    // Set before the row is drawn, so that the amount and the totals in the cells already count
    // one piece.
    line->SetAmount(1);
    mdlMtl::UpdateMtlToGrid(grid, line, row, true);
    return line;
}

} // namespace bills
