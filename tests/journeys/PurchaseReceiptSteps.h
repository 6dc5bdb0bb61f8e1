#pragma once

#include "support/journeys/User.h"

#include <QString>

namespace testsupport::journeys {

// 单据/采购入库单 opened with its supplier picked (Enter takes the match) and
// the warehouse 总仓 filled; the new bill's number.
inline QString OpenPurchaseReceipt(User& user, const QString& supplier) {
    user.Menu(QStringLiteral("单据/采购入库单"));
    user.WaitForWindow(QStringLiteral("采购入库单"));
    const QString code = user.FieldText(QStringLiteral("单据编号"));
    user.Fill(QStringLiteral("供应商"), supplier);
    user.Key(Qt::Key_Return);
    user.Fill(QStringLiteral("入库仓库"), QStringLiteral("总仓"));
    return code;
}

} // namespace testsupport::journeys
