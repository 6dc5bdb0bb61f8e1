#include "dictionaries/dlgImpSet.h"
#include "dictionaries/dlgTypeSet.h"
#include "dictionaries/dlgTypeSetEx.h"

#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QToolBar>

#include <functional>

namespace dictionarytoolbarpicturestests {

// The dictionary windows' toolbars show the program's shared pictures by
// button key, as every other dialog toolbar does.
namespace {

using testsupport::MainWindowSession;

class DictionaryToolBarPictures : public testsupport::MainWindowOnEngines {};

// The listed buttons of the toolbar that have no picture.
QStringList WithoutPicture(const QToolBar& toolbar, std::initializer_list<const char*> keys) {
    QStringList missing;
    for (const char* key : keys) {
        QAction* button = nullptr;
        for (QAction* action : toolbar.actions())
            if (action->objectName() == QLatin1String(key))
                button = action;
        if (!button || button->icon().isNull())
            missing << toolbar.objectName() + QLatin1Char('.') + QString::fromLatin1(key);
    }
    return missing;
}

TEST_P(DictionaryToolBarPictures, EveryDictionaryToolbarShowsItsPictures) {
    QStringList missing;

    // 类别维护: the type-list editor.
    ASSERT_TRUE(session->Pick(shell::Command::SystemSettings));
    auto* editor = MainWindowSession::OpenWindowOf<dlgTypeSet>(QStringLiteral("dlgTypeSet"));
    ASSERT_NE(editor, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
    missing << WithoutPicture(*editor->tbrTop, {"Add", "Edit", "Delete", "Import", "Export", "Up", "Down", "Exit"});
    editor->close();

    // 工资帐套设置: the category-set window with its two toolbars.
    ASSERT_TRUE(session->Pick(shell::Command::SalaryAccountSets));
    auto* sets = MainWindowSession::OpenWindowOf<dlgTypeSetEx>(QStringLiteral("dlgTypeSetEx"));
    ASSERT_NE(sets, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
    missing << WithoutPicture(*sets->tbrGroup, {"Add", "Delete", "Up", "Down", "Exit"});
    missing << WithoutPicture(*sets->tbrTop, {"Add", "AddSame", "Delete", "Export", "Exit"});
    sets->close();

    // The salary import settings.
    dlgImpSet import(&session->Window());
    import.Init(8003);
    import.Form_Load();
    missing << WithoutPicture(*import.tbrTop, {"OK", "Cancel"});

    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

QV_ON_BOTH_ENGINES(Dictionaries, DictionaryToolBarPictures);

} // namespace
} // namespace dictionarytoolbarpicturestests
