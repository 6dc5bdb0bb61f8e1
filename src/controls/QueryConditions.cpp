/*
 * Turns rows that describe query conditions into labelled input controls, laid out line by line on
 * a panel. InitDynamicControlSql runs the query, binds the ControlItems and hands the open
 * recordset to InitControlsEx, which walks it once and adds the controls of each row. The mode
 * ties the two together: it picks the query, the caption column and the sizes, so a change to one
 * has to keep the others in step. Both catch and log their exceptions, so a caller gets no sign of
 * a failure.
 */
#include "QueryConditions.h"

#include "controls/ControlItems.h"
#include "controls/DefinitionValues.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "core/FieldCmb.h"

#include <QSignalBlocker>

namespace mdlControl {

namespace {

namespace kind = controls::ctlkind;
using controls::defrow::Checked;

const QString kAll = QStringLiteral("所有");
const QString kTo = QStringLiteral("至");

enum class ConditionKind { ValueList, NumberRange, DateRange };

// The kind also decides the room a condition takes: a value list moves the layout on by two half
// columns, either range by four.
ConditionKind KindOf(int dataType) {
    if (dataType == 3 || dataType == 5)
        return ConditionKind::NumberRange;
    if (dataType == 7)
        return ConditionKind::DateRange;
    return ConditionKind::ValueList;
}

// The initial values are the layout of mode 2: pitch 2000 + 1300 + 100 = 3400, input width 2000 +
// 100 = 2100. The sums are taken in double so that they cannot overflow an int before Checked sees
// them.
struct PanelSizes {
    int label = 1300;  // L
    int column = 2000; // C
    int line = 300;    // H
    int colGap = 100;  // S
    int lineGap = 100; // G
    int capacity = 6;  // half columns a line

    int Pitch() const { return Checked(static_cast<double>(column) + label + colGap); }
    int InputWidth() const { return Checked(static_cast<double>(column) + colGap); }
};

// The DBTblList sizes of the first row; each must be there.
PanelSizes ListSizes(platform::db::Recordset& rs) {
    PanelSizes sizes;
    const auto read = [&rs](const char* column, int& value) {
        // A missing column throws here, before the first control is added; InitControlsEx logs it
        // and builds nothing.
        if (!rs.HasField(QString::fromLatin1(column)))
            throw platform::AppError(platform::errnum::ItemNotFound,
                                     QStringLiteral("在对应所需名称或序数的集合中，未找到项目。"));
        controls::defrow::ReadVal(rs, QString::fromLatin1(column), value);
    };
    read("lblWidth", sizes.label);
    read("ColWidth", sizes.column);
    read("RowHeight", sizes.line);
    read("SpaceColWidth", sizes.colGap);
    read("SpaceRowHeight", sizes.lineGap);
    // Four half columns hold two value lists; unlike the other sizes this one is not read from the
    // row.
    sizes.capacity = 4;
    return sizes;
}

// The null check lets the result of AddCtrl be passed straight in.
void SetTag(QWidget* control, const QString& key) {
    if (control)
        control->setProperty("Tag", key);
}

} // namespace

void InitControlsEx(ControlItems* ctrlItems, platform::db::Recordset& rs, long lMode) {
    try {
        if (!ctrlItems)
            return;
        const PanelSizes sizes = lMode == 2 ? PanelSizes() : ListSizes(rs);
        const int pitch = sizes.Pitch();
        const int width = sizes.InputWidth();
        const int height = sizes.line;
        // Position counts half columns from the left edge. The previous height starts at 0, so the
        // first line adds only the gap: with mode 2 sizes it lies at 120 + 100 = 220, the next at
        // 220 + 100 + 300 = 620.
        int position = 0;
        int top = 120;
        int previousHeight = 0;
        QString key;
        QString caption;
        int dataType = 0;
        while (!rs.Eof()) {
            controls::defrow::ReadText(rs, QStringLiteral("Key"), key);
            controls::defrow::ReadText(rs, lMode == 2 ? QStringLiteral("Caption") : QStringLiteral("Title"), caption);
            controls::defrow::ReadVal(rs, QStringLiteral("DataType"), dataType);
            const ConditionKind conditionKind = KindOf(dataType);

            // A range needs four half columns and cannot start at 4 in a line of six; 6 forces the
            // break below. With a capacity of 4 the line breaks either way.
            if (conditionKind != ConditionKind::ValueList && position == 4)
                position = 6;
            // Position 0 leaves no remainder, so the first row passes through here too. The upper
            // bound catches a line that was overrun: a value list and then a range end at 6, and
            // with capacity 4 the remainder 2 alone would look like the middle of a line.
            if (!(position % sizes.capacity > 0 && position <= sizes.capacity)) {
                position = 0;
                top = Checked(static_cast<double>(top) + sizes.lineGap + previousHeight);
            }
            // With mode 2 sizes, positions 0, 2 and 4 give 120, 3520 and 6920. The first input
            // then starts at 120 + 1300 - 100 = 1320 and ends at 3420, 100 short of the next
            // column.
            const int left = Checked(core::RoundHalfEven(position / 2.0 * pitch + 120));
            previousHeight = height;
            const int inputLeft = Checked(static_cast<double>(left) + sizes.label - sizes.colGap);

            ctrlItems->AddCtrl(kind::Label, key, caption, left, Checked(top + 50.0), sizes.label, height);
            switch (conditionKind) {
            case ConditionKind::ValueList: {
                auto* combo = qobject_cast<QComboBox*>(
                    ctrlItems->AddCtrl(kind::ComboBox, key, QString(), inputLeft, top, width, height));
                if (combo) {
                    const QSignalBlocker quiet(combo); // filling the list is no user's choice
                    combo->addItem(kAll);
                    // Qt selects the first entry added to an empty combo box; this takes the
                    // selection back.
                    combo->setCurrentIndex(-1);
                    mdlJxc::InitFieldCmb(combo, key);
                }
                position += 2;
                break;
            }
            // The second label and box stand one pitch to the right, where the next condition
            // would begin, hence the step of four. The suffixes keep the two boxes apart, while
            // the shared Tag leads back to the one condition.
            case ConditionKind::NumberRange:
                SetTag(ctrlItems->AddCtrl(kind::TextBox, key + QStringLiteral("start"), QString(), inputLeft, top,
                                          width, height, 0, dataType),
                       key);
                ctrlItems->AddCtrl(kind::Label, key + QStringLiteral("end"), kTo, Checked(left + 1.0 * pitch), top,
                                   sizes.label, height);
                SetTag(ctrlItems->AddCtrl(kind::TextBox, key + QStringLiteral("end"), QString(),
                                          Checked(left + 1.0 * pitch + sizes.label - sizes.colGap), top, width, height,
                                          0, dataType),
                       key);
                position += 4;
                break;
            case ConditionKind::DateRange: {
                // With mode 2 sizes at position 0 the period list spans 1320 to 2520, the start
                // picker 2620 to 4120 and the end picker 4720 to 6220. The 1200, 1300, 600 and 900
                // are fixed and do not follow the sizes read from the row.
                QWidget* period = ctrlItems->AddCtrl(kind::ComboBox, key, QString(), inputLeft, top, 1200, height);
                SetTag(period, key);
                if (auto* combo = qobject_cast<QComboBox*>(period))
                    combo->setEditText(kAll);
                auto* start = qobject_cast<QDateTimeEdit*>(ctrlItems->AddCtrl(
                    kind::DatePicker, key + QStringLiteral("start"), QString(), Checked(inputLeft + 1300.0), top,
                    width - 600, height, 0, dataType));
                if (start) {
                    start->setDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
                    SetTag(start, key);
                }
                ctrlItems->AddCtrl(kind::Label, key + QStringLiteral("end"), kTo, Checked(left + 1.0 * pitch + 900),
                                   top, sizes.label, height);
                auto* end = qobject_cast<QDateTimeEdit*>(ctrlItems->AddCtrl(
                    kind::DatePicker, key + QStringLiteral("end"), QString(),
                    Checked(left + 1.0 * pitch + sizes.label - sizes.colGap), top, width - 600, height, 0, dataType));
                if (end) {
                    // Midnight at the start of tomorrow, so the initial period takes in the whole
                    // of today.
                    end->setDateTime(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
                    SetTag(end, key);
                }
                position += 4;
                break;
            }
            }
            rs.MoveNext();
        }
    } catch (...) {
        // Nothing is undone here: controls added before the failure stay, and the caller carries
        // on as after a success.
        mdlFile::WriteErrorLog("mdlControl", "InitControlsEx", QString(), core::CurrentError().Description);
    }
}

void InitDynamicControlSql(ControlItems* ctrlItems, QWidget* frm, QWidget* frameP, long lGridType, long lMode) {
    try {
        if (!ctrlItems || !core::gDbSys)
            return;
        const QString gridType = QString::number(lGridType);
        // Every mode but 2 takes the join, whose alias Title is the caption column InitControlsEx
        // reads for it. Being an inner join, it gives no rows, and so no panel, for a grid type
        // without a DBTblList row. OrderNo sets the order of the conditions on the panel.
        const QString sql =
            lMode == 2 ? QStringLiteral("SELECT * From GridDisp Where GridType =") + gridType +
                             QStringLiteral("  And SQLFlag=1 Order By OrderNo")
                       : QStringLiteral("SELECT DBTblList.*, GridDisp.*,GridDisp.Caption AS Title") +
                             QStringLiteral(" FROM DBTblList INNER JOIN GridDisp ON DBTblList.GridType = "
                                            "GridDisp.GridType ") +
                             QStringLiteral(" Where GridDisp.GridType=") + gridType +
                             QStringLiteral(" And SQLFlag=1 Order By GridDisp.OrderNo");
        const platform::db::RecordsetPtr rs = core::gDbSys->OpenRs(sql, 2, 3, 3, 300);
        // A failed query is raised so that its error text reaches the log; an empty result is
        // normal and ends quietly below.
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, core::gDbSys->ErrorText());
        if (rs->RecordCount() <= 0)
            return;
        ctrlItems->SetForm(frm, frameP);
        if (lMode == 0)
            ctrlItems->SetRemarkTextBox(frm, 3);
        InitControlsEx(ctrlItems, *rs, lMode);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlControl", "InitDynamicControlSql", QString(), core::CurrentError().Description);
    }
}

} // namespace mdlControl
