#pragma once

#include "core/SqlLookupFixture.h"

#include "controls/ControlItems.h"
#include "core/MemberCaches.h"
#include "rules/aftersave/AfterSave.h"

#include <QStringList>
#include <QWidget>

#include <memory>

// The after-save updates on a fresh account set of either engine, with a
// saving form's inputs where a case reads them. The rows a test adds carry
// IDs from 9000 up, clear of the template's demonstration rows.
class AfterSaveTest : public LookupAccountSetTest {
protected:
    void TearDown() override {
        rules::ResetMemberCaches();
        LookupAccountSetTest::TearDown();
    }

    // An input panel with text inputs for the fields, holding the texts.
    ControlItems* Inputs(const QStringList& fieldsAndTexts);

    void Save(const QString& table, long objID, long id, ControlItems* items = nullptr) {
        mdlControl::UpdateAfterSave(items, table, objID, id);
    }
    double Number(const QString& sql) { return Scalar(sql).toDouble(); }
    QString Text(const QString& sql) {
        const QVariant value = Scalar(sql);
        return value.isNull() ? QString() : value.toString();
    }
    // The values of the columns of one row, as texts joined by "|" (numbers
    // in their shortest form, dates as yyyy-MM-dd).
    QString RowTexts(const QString& sql);

private:
    std::unique_ptr<QWidget> mWindow;
    std::unique_ptr<ControlItems> mItems;
};
