#include "InputBoxFixture.h"

#include "core/Twips.h"
#include "platform/base/AppError.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTest>

namespace dlginputcontracttests {

namespace {

using admintest::Engine;
using admintest::InputBoxTest;

class InputBoxContract : public InputBoxTest {
protected:
    QVariant Stored(const QString& name) { return mdlReg::GetRegSetting(name, QStringLiteral("none")); }
    void FillFields(dlgInput& box, const QStringList& entries) {
        box.cmbField->clear();
        for (const QString& entry : entries)
            box.cmbField->addItem(entry);
    }
    // The user types a character no key code names.
    static void Type(QWidget* widget, const QString& text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
    }
    const QStringList kFields{"Tech|职称", "GroupID|分组", "HeadShip|职务"};
};

// OK sets 1 and only hides the box, so what was entered stays readable;
// Cancel sets 2; a new box reads 0 and Init leaves the result alone; closing
// from the title bar or pressing Esc changes nothing. OK never refuses and
// says nothing, whatever was left empty.
TEST_P(InputBoxContract, OkCancelAndTheResult) {
    {
        dlgInput box;
        EXPECT_EQ(box.mRet, 0);
        box.Init(dlgInput::kModeQuantity, QStringLiteral("3"), QString());
        box.txtEdit->setText(QStringLiteral("5"));
        box.cmdOK_Click();
        EXPECT_EQ(box.mRet, 1);
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_EQ(box.txtEdit->text(), QStringLiteral("5"));
        box.Init(dlgInput::kModeText, QString(), QString());
        EXPECT_EQ(box.mRet, 1) << "Init leaves the result alone";
        box.cmdCancel_Click();
        EXPECT_EQ(box.mRet, 2);
        EXPECT_EQ(box.result(), QDialog::Rejected);
    }
    {
        dlgInput box;
        box.Init(dlgInput::kModeText, QString(), QString());
        box.show();
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << "Esc does not press Cancel";
        box.close();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.mRet, 0) << "closed from the title bar";
    }
    for (long mode = -1; mode <= 23; ++mode) {
        if (mode == dlgInput::kModeFont)
            continue; // needs a widget as its message
        dlgInput box;
        box.Init(mode, QString(), QString());
        box.cmdOK_Click();
        EXPECT_EQ(box.mRet, 1) << mode;
    }
    EXPECT_TRUE(ui.Messages().isEmpty());
}

// A double click on the list acts as OK; the caller reads the current item.
TEST_P(InputBoxContract, ADoubleClickOnTheListConfirms) {
    dlgInput box;
    box.Init(dlgInput::kModeColor, QStringLiteral("请为商品[A01 螺丝] 选定颜色"), QString());
    for (const auto& [name, id] : {std::pair{"红", 11}, std::pair{"蓝", 12}}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(name), box.lstBox);
        item->setData(Qt::UserRole, id);
    }
    box.lstBox->setCurrentRow(1);
    emit box.lstBox->itemDoubleClicked(box.lstBox->item(1));
    EXPECT_EQ(box.mRet, 1);
    EXPECT_EQ(box.lstBox->currentItem()->text(), QStringLiteral("蓝"));
    EXPECT_EQ(box.lstBox->currentItem()->data(Qt::UserRole).toInt(), 12);
}

// The chosen field is remembered per grid type at OK and chosen again by
// RegLoadCmbField, which then offers that field's values; a position the
// list does not have, or none, changes nothing; with an empty field combo OK
// stores nothing.
TEST_P(InputBoxContract, TheChosenFieldIsRememberedPerGridType) {
    {
        dlgInput box;
        box.Init(dlgInput::kModeBatchEdit, QStringLiteral("12"), QString());
        FillFields(box, kFields);
        box.RegLoadCmbField();
        EXPECT_EQ(box.cmbField->currentIndex(), 0);
        EXPECT_EQ(box.cmbEdit->count(), 6) << "the titles of the first field";
        box.cmbField->setCurrentIndex(2);
        box.cmdOK_Click();
    }
    EXPECT_EQ(Stored(QStringLiteral("dlgInputcmbField12")).toInt(), 2);
    {
        dlgInput box;
        box.Init(dlgInput::kModeBatchEdit, QStringLiteral("12"), QString());
        FillFields(box, kFields);
        box.RegLoadCmbField();
        EXPECT_EQ(box.cmbField->currentIndex(), 2);
        EXPECT_EQ(box.cmbEdit->itemText(0), QStringLiteral("总经理"));
    }
    {
        dlgInput box; // another grid type keeps its own
        box.Init(dlgInput::kModeExportColumns, QStringLiteral("13"), QString());
        FillFields(box, kFields);
        box.RegLoadCmbField();
        EXPECT_EQ(box.cmbField->currentIndex(), 0);
    }
    {
        dlgInput box; // a shorter list than the stored position
        box.Init(dlgInput::kModeBatchEdit, QStringLiteral("12"), QString());
        FillFields(box, kFields.mid(0, 2));
        box.cmbField->setCurrentIndex(1);
        box.RegLoadCmbField();
        EXPECT_EQ(box.cmbField->currentIndex(), 1);
        EXPECT_EQ(box.cmbEdit->count(), 0) << "no field was chosen, so no values were loaded";
        box.cmbField->setCurrentIndex(-1);
        box.cmdOK_Click();
    }
    EXPECT_EQ(Stored(QStringLiteral("dlgInputcmbField12")).toInt(), -1);
    {
        dlgInput box;
        box.Init(dlgInput::kModeBatchEdit, QStringLiteral("12"), QString());
        FillFields(box, kFields);
        box.cmbField->setCurrentIndex(1);
        box.RegLoadCmbField();
        EXPECT_EQ(box.cmbField->currentIndex(), 1) << "none stored";
    }
    {
        dlgInput box;
        box.SetGridType(14);
        box.Init(dlgInput::kModeText, QString(), QString());
        box.cmdOK_Click();
    }
    EXPECT_EQ(Stored(QStringLiteral("dlgInputcmbField14")), QVariant(QStringLiteral("none")));
}

// Each mode keeps its own window placement.
TEST_P(InputBoxContract, EachModeKeepsItsOwnPlacement) {
    {
        dlgInput box;
        box.Init(dlgInput::kModeText, QString(), QString());
        EXPECT_EQ(box.size(), QSize(377, 161)) << "the designed size at first";
        box.move(30, 40);
        box.resize(400, 200);
        box.cmdCancel_Click();
    }
    {
        dlgInput box;
        box.Init(dlgInput::kModeText, QString(), QString());
        EXPECT_EQ(box.geometry(), QRect(30, 40, 400, 200));
        box.resize(420, 210);
        box.cmdOK_Click(); // OK hides; the box is let go afterwards
    }
    dlgInput same;
    same.Init(dlgInput::kModeText, QString(), QString());
    EXPECT_EQ(same.size(), QSize(420, 210));
    dlgInput other;
    other.Init(dlgInput::kModePassword, QStringLiteral("密码"), QString());
    EXPECT_EQ(other.size(), QSize(377, 161));
    EXPECT_EQ(core::gDbSys->OpenRs(QStringLiteral("Select Count(*) From RegPostion Where Name Like 'dlgInput%'"))
                  ->Value(0)
                  .toInt(),
              2);
}

// A box never placed in its mode opens where the screen's centre puts it,
// not at the screen's corner, and keeps that place for the next time.
TEST_P(InputBoxContract, ABoxNeverPlacedOpensCentredAndKeepsThatPlace) {
    QPoint centre;
    {
        dlgInput box;
        box.Init(dlgInput::kModePassword, QStringLiteral("密码"), QString());
        box.show();
        QCoreApplication::processEvents();
        const QRect area = box.screen()->availableGeometry();
        centre = QPoint(area.x() + (area.width() - box.width()) / 2, area.y() + (area.height() - box.height()) / 2);
        ASSERT_NE(centre, QPoint(0, 0));
        EXPECT_EQ(box.pos(), centre);
        box.cmdOK_Click();
    }
    dlgInput again;
    again.Init(dlgInput::kModePassword, QStringLiteral("密码"), QString());
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.pos(), centre);
    EXPECT_EQ(core::gDbSys
                  ->OpenRs(QStringLiteral("Select [Left] From RegPostion Where Name Like 'dlgInput%2'"))
                  ->Value(0)
                  .toInt(),
              core::PixelsToTwips(centre.x()))
        << "the place stored is the centre";
    again.cmdCancel_Click();
}

// The chosen entry of a value combo follows what the user types: a text no
// entry holds chooses none, so its item data is never read for it.
TEST_P(InputBoxContract, TypingOverTheChoiceChoosesTheEntryThatMatches) {
    dlgInput box;
    box.Init(dlgInput::kModePermTemplate, QString(), QString());
    box.cmbEdit->setCurrentIndex(0);
    EXPECT_EQ(box.SelectedID(), 4);
    QLineEdit* edit = box.cmbEdit->lineEdit();
    edit->selectAll();
    Type(edit, QStringLiteral("王"));
    EXPECT_EQ(box.cmbEdit->currentIndex(), -1);
    EXPECT_EQ(box.cmbEdit->currentText(), QStringLiteral("王"));
    EXPECT_EQ(box.SelectedID(), 0);
    Type(edit, QStringLiteral("五"));
    EXPECT_EQ(box.cmbEdit->currentIndex(), 0);
    EXPECT_EQ(box.SelectedID(), 4);
    EXPECT_EQ(box.cmbEdit->count(), 1) << "typing adds no entry";
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(box.cmbEdit->count(), 1);
}

// A list that cannot be loaded ends Init with its error for the caller's
// trap: the account set's lists without an account set, the configuration's
// without the configuration.
TEST_P(InputBoxContract, AListWithoutItsDatabaseEndsInitWithTheError) {
    auto raises = [](long mode) {
        dlgInput box;
        box.SetGridType(9001);
        try {
            box.Init(mode, QString(), QString());
        } catch (const platform::AppError& error) {
            return error.Number();
        }
        return 0L;
    };
    auto configuration = std::move(core::gDbSys);
    for (long mode : {14, 15, 19, 20})
        EXPECT_EQ(raises(mode), 91) << mode;
    core::gDbSys = std::move(configuration);
    mdlReg::SetRegDB(core::gDbSys.get());
    core::gDbAdo.reset();
    for (long mode : {10, 11, 17, 21, 22})
        EXPECT_EQ(raises(mode), 91) << mode;
    for (long mode : {4, 18})
        EXPECT_EQ(raises(mode), 0) << mode << ": the drop-down lists pass over a missing account set";
}

INSTANTIATE_TEST_SUITE_P(Engines, InputBoxContract, ::testing::Values(Engine::File, Engine::Server),
                         admintest::EngineName);

} // namespace

} // namespace dlginputcontracttests
