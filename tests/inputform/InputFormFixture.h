#pragma once

#include "security/AccountSetFixture.h"

#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "inputform/dlgInputEx.h"
#include "startup/mdlSoftParm.h"
#include "support/ScopedEnv.h"
#include "support/SourceFolder.h"

#include "dataset/TableLoader.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace inputformtest {

using securitytest::Engine;

using securitytest::EngineName;

// The input form over a fresh account set made from the template on either
// engine, with the parties and contracts of the tests' own rows (rows/) in
// place of the template's demonstration ones and its equipment, the
// configuration database with the edition's record types, Admin logged in
// with every right, and the options in a registry of the test's own.
class InputFormTest : public securitytest::AccountSetWithOptionsTest {
protected:
    void SetUp() override {
        OpenWithOptions();
        if (HasFatalFailure() || IsSkipped())
            return;
        LoadOwnRows();
        core::gSysVer = 5;
        core::gUserName = QStringLiteral("Admin");
        core::gUserID = 2;
    }
    void TearDown() override {
        controls::ResetModalRunner();
        startup::ResetSoftParm();
        AccountSetWithOptionsTest::TearDown();
    }

    // The tables the tests read by ID and count hold exactly the rows of
    // tests/inputform/rows, whatever the template ships.
    void LoadOwnRows() {
        for (const char* table : {"HTB", "HT_Group", "Pub_CusGroup", "Pub_Customer", "Pub_VenGroup", "Pub_Vender",
                                  "RS_EmpGroup", "RS_Employee"})
            Exec(QStringLiteral("Delete From ") + QLatin1String(table));
        QString error;
        ASSERT_TRUE(dataset::LoadRowsFolder(Db(), testsupport::SourcePath(QStringLiteral("tests/inputform/rows")), &error))
            << error.toStdString();
    }

    // The record of the table with that ID (no rows when there is none).
    platform::db::RecordsetPtr Record(const QString& table, long id) {
        return Db().OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                 {qlonglong(id)});
    }

    // The first value of a query on the configuration database.
    static QVariant ScalarSys(const QString& sql) {
        const auto rs = core::gDbSys->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }

    // A form set up as the record operations set it up and loaded.
    std::unique_ptr<dlgInputEx> Open(long operation, long gridType, const QString& table, long recordID = 0,
                                     long owner = 0) {
        auto form = std::make_unique<dlgInputEx>();
        form->Init(operation, gridType, owner, nullptr, Record(table, recordID), QString(), nullptr, QString(), 0);
        form->Form_Load();
        return form;
    }

    static ControlItem* Input(const dlgInputEx& form, const char* field) {
        return form.CtrlItems() ? form.CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
    }
    static void Type(const dlgInputEx& form, const char* field, const QString& text) {
        ControlItem* item = Input(form, field);
        ASSERT_NE(item, nullptr) << field;
        item->SetText(text);
    }
    static void ChooseGroup(const dlgInputEx& form, long groupID) {
        ControlItem* group = Input(form, "GroupID");
        ASSERT_TRUE(group && group->cmbBox);
        const int index = group->cmbBox->findData(qlonglong(groupID));
        ASSERT_GE(index, 0);
        group->cmbBox->setCurrentIndex(index);
    }
};

} // namespace inputformtest
