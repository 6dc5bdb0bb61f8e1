#pragma once

#include "core/SqlLookupFixture.h"

#include "controls/ControlItems.h"
#include "controls/DateText.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedUi.h"
#include "rules/events/FieldEvents.h"
#include "rules/events/PanelOwner.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <QWidget>

#include <memory>
#include <vector>

namespace eventstest {

namespace kind = controls::ctlkind;

// The window owning a panel, as the input form is seen by the rules: it
// answers the rights command, takes an owning object, gives a relative
// folder, learns the chosen file and receives picked rows.
class OwnerWindow : public QWidget,
                    public shell::ListPickReceiver,
                    public rules::PanelOwner,
                    public rules::RecordPanelOwner {
public:
    long GetMsgID() const override { return 4321; }
    void SetObjID(long lngObjID) override { objID = lngObjID; }
    QString GetRelPath() const override { return relPath; }
    void SetChosenFile(const QString& path) override { chosenFile = path; }
    void SetControlText(const QString& sCode, const QString& sText, long lID) override {
        picked.push_back({sCode, sText, lID});
    }

    struct Pick {
        QString code;
        QString text;
        long id = 0;
    };
    long objID = 0;
    QString relPath;
    QString chosenFile = QStringLiteral("<none>");
    std::vector<Pick> picked;
};

// A panel on an owner window, and ways to build and click it.
class PanelHelpers {
protected:
    PanelHelpers() { NewPanel(); }
    // An empty panel on a new window.
    void NewPanel() {
        items.reset();
        owner = std::make_unique<OwnerWindow>();
        owner->setObjectName(QStringLiteral("frmTest"));
        items = std::make_unique<ControlItems>();
        items->SetForm(owner.get(), owner.get());
    }
    ~PanelHelpers() {
        items.reset();
        owner.reset();
    }

    // One field of the panel; for a button, the button.
    ControlItem* Add(long kindCode, const char* field) {
        const QString code = QString::fromLatin1(field);
        items->AddCtrl(kindCode, code, code, 0, 0, 1200, 300);
        return Of(kindCode, field);
    }
    // An input with its button; the button.
    ControlItem* AddWithButton(long inputKind, const char* field) {
        Add(inputKind, field);
        return Add(kind::CommandButton, field);
    }
    ControlItem* Of(long kindCode, const char* field) const {
        for (ControlItem* item : items->Inputs())
            if (item->FieldName == QLatin1String(field) && item->ControlType == kindCode)
                return item;
        return nullptr;
    }
    ControlItem* Field(const char* field) const { return items->GetItem(QString::fromLatin1(field)); }
    QString Text(const char* field) const { return Field(field)->Text(); }
    bool Enabled(const char* field) const { return Field(field)->Enabled(); }

    // A combo box with entries (text, item data), the chosen one by index.
    ControlItem* Combo(const char* field, const std::vector<std::pair<QString, qlonglong>>& entries, int chosen) {
        ControlItem* item = Add(kind::ComboBox, field);
        if (!item) {
            ADD_FAILURE() << "a second field " << field;
            return nullptr;
        }
        for (const auto& [text, data] : entries)
            item->cmbBox->addItem(text, data);
        item->cmbBox->setCurrentIndex(chosen);
        return item;
    }
    void Click(ControlItem* item) {
        if (item)
            mdlControl::CtrlItems_Click(*items, *item);
    }
    QStringList Entries(const char* field) const {
        QStringList texts;
        QComboBox* box = Field(field)->cmbBox;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    std::unique_ptr<OwnerWindow> owner;
    std::unique_ptr<ControlItems> items;
};

// The account-set options the rules read, back to their defaults.
inline void ResetRuleOptions() {
    startup::gUseGroup = 0;
    startup::gUseSysUGruopDept = 0;
    startup::gUseServerShare = QStringLiteral("0");
    startup::gServerSharePath.clear();
    shell::ResetWindowOpeners();
    controls::ResetModalRunner();
}

// A panel over a fresh account set on each engine, with the configuration
// database of the test's program folder as gDbSys.
class PanelTest : public LookupAccountSetTest, public PanelHelpers {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        auto sys = std::make_unique<platform::db::DbGate11>();
        sys->DataSource = folder->DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(sys->OpenDB()) << sys->ErrorText().toStdString();
        core::gDbSys = std::move(sys);
        ResetRuleOptions();
    }
    void TearDown() override {
        ResetRuleOptions();
        LookupAccountSetTest::TearDown();
    }
};

} // namespace eventstest
