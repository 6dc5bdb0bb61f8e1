/*
 * Builds the form inputs a save reads and turns a stored row into one text, so that a single
 * expectation can check several columns.
 */
#include "AfterSaveFixture.h"

#include "controls/ControlItem.h"
#include "platform/db/DbGate11.h"

#include <QDateTime>

ControlItems* AfterSaveTest::Inputs(const QStringList& fieldsAndTexts) {
    // A second call destroys the items it returned before, so an earlier pointer must not be used
    // again.
    mItems = std::make_unique<ControlItems>();
    mWindow = std::make_unique<QWidget>();
    mItems->SetForm(mWindow.get(), nullptr);
    // A last field without a text is skipped.
    for (int i = 0; i + 1 < fieldsAndTexts.size(); i += 2) {
        const QString field = fieldsAndTexts[i];
        mItems->AddCtrl(controls::ctlkind::TextBox, field, field, 100, 100 + 400 * mItems->Count(), 1500, 300);
        mItems->GetItem(field)->SetText(fieldsAndTexts[i + 1]);
    }
    return mItems.get();
}

QString AfterSaveTest::RowTexts(const QString& sql) {
    const platform::db::RecordsetPtr rs = Db().OpenRs(sql);
    EXPECT_TRUE(rs) << sql.toStdString() << "\n" << Db().ErrorText().toStdString();
    if (!rs || rs->Eof())
        return QStringLiteral("<no row>");
    QStringList texts;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QVariant value = rs->Value(i);
        if (value.isNull() || !value.isValid())
            texts << QString();
        else if (value.typeId() == QMetaType::QDateTime)
            texts << value.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
        else if (value.typeId() == QMetaType::QDate)
            texts << value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        else {
            // Going through a double makes 150.00 and 150 both read 150; text that looks like a
            // number changes too, so "007" reads 7.
            bool number = false;
            const double d = value.toString().toDouble(&number);
            texts << (number ? QString::number(d, 'g', 15) : value.toString());
        }
    }
    return texts.join(QLatin1Char('|'));
}
