/*
 * Gives each test its own program folder and database, a customer group table with seven known
 * rows, and helpers that script the user and turn the results into text. SetUp publishes the
 * connection, the user name and the permissions through globals that the tested code reads, and
 * TearDown has to reset what tests change there, or one test would leak into the next. The dialog
 * helpers install a modal runner that stays in force until another replaces it. Loading goes
 * through the tree's Expand signal, so expanding a node in a test reads its children from the
 * table.
 */
#include "core/FieldCmb.h"
#include "GroupTreeFixture.h"

#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "controls/GroupTreeSearch.h"
#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "platform/sys/CodePage.h"
#include "security/UserPermissions.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <functional>

using platform::tree::Node;

void GroupTreeFixture::SetUp() {
    ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
    // LogText reads the error log from this folder.
    ASSERT_TRUE(QDir(folder.Path()).mkdir("Log"));
    core::gDbAdo = std::make_unique<platform::db::DbGate11>();
    core::gDbAdo->DBType = 0;
    core::gDbAdo->DataSource = folder.DataFile("qvtmp.sys");
    ASSERT_TRUE(core::gDbAdo->OpenDB()) << core::gDbAdo->ErrorText().toStdString();
    // Only borrowed: gDbAdo owns the connection, so db must not be used after TearDown has reset
    // the connections.
    db = core::gDbAdo.get();
    // Empties the table first, so that the counts and new IDs the tests expect start from these
    // seven rows alone.
    Exec("Delete From Pub_CusGroup");
    // The values follow the column list of the Insert below: ID, ParentID, Code, Name, OrderNo,
    // IsHide, RelKey.
    const char* rows[] = {
        "1, 0, '', '所有', 1, 0, ',1'",        "2, 1, '01', '华东', 1, 0, ',1,2'",
        "3, 1, '02', '华北', 2, 0, ',1,3'",    "4, 2, '0101', '上海', 1, 0, ',1,2,4'",
        "5, 2, '0102', '杭州', 2, 0, ',1,2,5'", "6, 3, '0201', '北京', 1, 0, ',1,3,6'",
        "7, 1, '03', '华南', 3, 1, ',1,7'",
    };
    for (const char* row : rows)
        Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo, IsHide, RelKey) Values (") +
             QString::fromUtf8(row) + ")");
    tree.SetTag(QString::fromLatin1(kTable));
    security::ResetPermissions();
    core::gUserName = QStringLiteral("张三");
}

void GroupTreeFixture::TearDown() {
    // The installed runner may hold a pointer to this fixture, so it has to go before the fixture
    // does.
    controls::ResetModalRunner();
    mdlIndex::ResetDragSource();
    rules::ResetFieldCmbSources();
    security::ResetPermissions();
    core::ResetConnections();
    EXPECT_EQ(ui.ScriptProblems(), "");
}

// ASSERT_TRUE returns only from this helper: a refused statement marks the test as failed, but the
// test runs on.
void GroupTreeFixture::Exec(const QString& sql) { ASSERT_TRUE(db->ExecSql(sql)) << db->ErrorText().toStdString(); }

QString GroupTreeFixture::Column(const QString& sql) {
    QStringList values;
    auto rs = db->OpenRs(sql);
    // The error text becomes the result, so a failing query shows its reason in the comparison.
    if (!rs) return "failed: " + db->ErrorText();
    for (; !rs->Eof(); rs->MoveNext()) values << rs->Value(0).toString();
    return values.join(',');
}

QString GroupTreeFixture::LogText() const {
    QFile file(folder.Path() + "/Log/ErrorOper.log");
    // With no log file the result is a null string, the same as for an empty log.
    return file.open(QIODevice::ReadOnly) ? platform::sys::DecodeText(file.readAll()) : QString();
}

QString GroupTreeFixture::Outline() const {
    // Walks one level along Next and calls itself for the children, giving for example "2K 华东(4K
    // 上海, 5K 杭州)".
    std::function<QString(const Node&)> level = [&](const Node& first) {
        QStringList parts;
        for (Node node = first; node; node = node.Next()) {
            // Placeholder nodes are known by the end of their key. They stand for children not yet
            // read.
            if (node.Key().endsWith(QStringLiteral("\rT"))) {
                parts << "+";
                continue;
            }
            QString part = node.Key() + ' ' + node.Text();
            if (node.Child()) part += '(' + level(node.Child()) + ')';
            parts << part;
        }
        return parts.join(", ");
    };
    auto& self = const_cast<platform::tree::TreeView&>(tree);
    if (self.Nodes().Count() == 0) return QString();
    // The first node in the collection need not be the first at the top, so the walk climbs to its
    // root and then goes to the first sibling.
    return level(self.Nodes().Item(1).Root().FirstSibling());
}

void GroupTreeFixture::LoadLazily(const QString& extraCondition) {
    QObject::connect(&tree, &platform::tree::TreeView::Expand, &tree, [this, extraCondition](Node node) {
        bool showCode = false;
        // LoadIndex takes the condition by reference and writes it back trimmed, so every
        // expansion works on its own copy.
        QString condition = extraCondition;
        mdlIndex::LoadIndex(tree, db, node, 0, showCode, QString(), condition);
    });
    bool showCode = false;
    QString condition = extraCondition;
    // A null node asks for the top level. The handler is connected by now, so later expansions
    // find it.
    mdlIndex::LoadIndex(tree, db, Node(), 0, showCode, QString(), condition);
}

void GroupTreeFixture::AnswerCodeAndName(const QString& code, const QString& name) {
    controls::SetModalRunner([this, code, name](QDialog& dialog) {
        auto& input = dynamic_cast<dlgInputDB&>(dialog);
        // Recorded before the fields are overwritten: three entries per dialog, namely title,
        // proposed code and proposed name.
        proposed << input.windowTitle() << input.txtCode->text() << input.txtName->text();
        input.txtCode->setText(code);
        input.txtName->setText(name);
        input.cmdOK_Click();
    });
}

void GroupTreeFixture::CancelCodeAndName() {
    controls::SetModalRunner([](QDialog& dialog) { dynamic_cast<dlgInputDB&>(dialog).cmdCancel_Click(); });
}

void GroupTreeFixture::RefuseRight(long command, long operation) {
    security::clsPerm perm;
    perm.UserID = security::gPermUserID;
    perm.MsgID = command;
    perm.PermString = "AAAAA";
    // Operations count from 1, one letter each: refusing operation 2 turns "AAAAA" into "AZAAA".
    // The operation has to lie between 1 and 5.
    perm.PermString[operation - 1] = QLatin1Char('Z');
    security::gDicPerm.insert(security::PermKey(security::gPermUserID, command), perm);
}
