// Field buttons: object pickers through the window registry, the dictionary
// window as a picker, the subject tree, and file path buttons.
#include "PanelFixture.h"

#include "controls/dlgTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <any>
#include <gtest/gtest.h>

namespace eventstest {
namespace {

using shell::SetUpCall;
using shell::WindowKind;
using shell::WindowRequest;

// A click on a field button ends in a window request. Record installs an opener that keeps a copy
// of the request instead of showing a window, so the tests below check what the button asked for
// and, with a queued answer, what it did with the choice.
class Buttons : public PanelTest {
protected:
    // Every request of the kind is kept; a dictionary request is answered
    // with the queued choice, if any.
    void Record(WindowKind kindOf) {
        // The opener captures this and writes into requests, so it may run only while the fixture
        // object is alive.
        shell::RegisterWindowOpener(kindOf, [this](const WindowRequest& request) {
            requests.push_back(request);
            if (answer) {
                // any_cast by value needs the exact stored type. The request must hold a
                // ListPickReceiver pointer; a pointer to a derived window class in its place would
                // throw bad_any_cast. The choice is delivered before the opener returns, as a
                // modal window would do it.
                auto* receiver = std::any_cast<shell::ListPickReceiver*>(request.receiver);
                receiver->SetControlText(answer->code, answer->text, answer->id);
            }
            return true;
        });
    }
    // Compares name and arguments together and ignores the position, so use it where a call must
    // be present and its place in the sequence does not matter.
    bool HasCall(const WindowRequest& request, const SetUpCall& call) const {
        return std::find(request.setUp.begin(), request.setUp.end(), call) != request.setUp.end();
    }
    // Keeps the order and drops the arguments. Comparing the result with a full list also proves
    // that no further set-up call was made.
    QStringList CallNames(const WindowRequest& request) const {
        QStringList names;
        for (const SetUpCall& call : request.setUp)
            names << call.name;
        return names;
    }

    // Grows with each recorded click. A test either clears it first and reads index 0, or reads
    // back() for the latest click.
    std::vector<WindowRequest> requests;
    // Stays queued after a click and is delivered again by the next one. Reset it to play a window
    // that closes without a choice.
    std::optional<OwnerWindow::Pick> answer;
};

TEST_P(Buttons, ObjectButtonsOpenTheirPickerForTheOwningWindow) {
    Record(WindowKind::ListWindow);
    Record(WindowKind::GoodsWindow);
    // The captions of these labels must come back as the SetParm argument: the customer label
    // serves the field customer, the vender label serves both Y_CorpName and fbvender. The
    // j_corpname row opens with the same Init 2 as customer but expects no caption.
    items->AddCtrl(kind::Label, QStringLiteral("customer"), QStringLiteral("签约客户"), 0, 0, 900, 300);
    items->AddCtrl(kind::Label, QStringLiteral("vender"), QStringLiteral("承包单位"), 0, 0, 900, 300);
    struct Case {
        const char* field;
        WindowKind kindOf;
        // Compared with setUp[0], so this call has to come before any other set-up call, SetParm
        // included.
        SetUpCall first;
        QString caption; // empty: no caption given
    };
    const Case cases[] = {
        {"customer", WindowKind::ListWindow, {QStringLiteral("Init"), {2}}, QStringLiteral("签约客户")},
        {"Y_CorpName", WindowKind::ListWindow, {QStringLiteral("Init"), {1}}, QStringLiteral("承包单位")},
        {"fbvender", WindowKind::ListWindow, {QStringLiteral("Init"), {1}}, QStringLiteral("承包单位")},
        {"j_corpname", WindowKind::ListWindow, {QStringLiteral("Init"), {2}}, QString()},
        {"XMName", WindowKind::ListWindow, {QStringLiteral("InitEx"), {4139, QStringLiteral("DBTblList")}}, QString()},
        {"ZLName", WindowKind::ListWindow, {QStringLiteral("InitEx"), {4018, QStringLiteral("DBTblList")}}, QString()},
        {"wxman", WindowKind::ListWindow, {QStringLiteral("Init"), {7}}, QString()},
        {"userlistsee", WindowKind::ListWindow, {QStringLiteral("Init"), {7}}, QString()},
        {"CLCode", WindowKind::GoodsWindow, {QStringLiteral("Init"), {1}}, QString()},
    };
    for (const Case& c : cases) {
        // Without the clear, the size check below would count the windows of earlier rows too.
        requests.clear();
        Click(AddWithButton(kind::TextBox, c.field));
        ASSERT_EQ(requests.size(), 1u) << c.field;
        const WindowRequest& request = requests[0];
        EXPECT_EQ(request.kind, c.kindOf) << c.field;
        EXPECT_EQ(request.show, shell::WindowShow::Modal) << c.field;
        ASSERT_FALSE(request.setUp.empty());
        EXPECT_EQ(request.setUp[0], c.first) << c.field;
        // Both directions are checked: a row with a caption needs the SetParm call, and a row
        // without one must not have SetParm with an empty string.
        EXPECT_EQ(HasCall(request, {QStringLiteral("SetParm"), {c.caption}}), !c.caption.isEmpty()) << c.field;
        // The cast turns the owner's address into that of its ListPickReceiver base, the type the
        // request carries, so the two pointers can be compared.
        EXPECT_EQ(std::any_cast<shell::ListPickReceiver*>(request.receiver),
                  static_cast<shell::ListPickReceiver*>(owner.get()))
            << c.field;
    }
    // After the loop requests holds just the last row's click, so this checks the goods window
    // opened for CLCode.
    EXPECT_TRUE(HasCall(requests[0], {QStringLiteral("SetEditTextBox"), {}}));
}

TEST_P(Buttons, AButtonWithoutARuleOpensTheFieldsDictionary) {
    Record(WindowKind::Dictionary);
    ControlItem* button = AddWithButton(kind::ComboBox, "HeadShip");
    // AddWithButton returns the button. The field that receives text and Tag is a separate item,
    // found by its name.
    ControlItem* input = Field("HeadShip");
    answer = OwnerWindow::Pick{QStringLiteral("01"), QStringLiteral("经理"), 0};
    Click(button);
    ASSERT_EQ(requests.size(), 1u);
    // The list id travels with a K behind it: list 52 is passed as 52K, while the Tag checked
    // below keeps the bare 52.
    EXPECT_EQ(requests[0].setUp[0], (SetUpCall{QStringLiteral("Init"), {QStringLiteral("52K"), QStringLiteral("gDbAdo"),
                                                                        QStringLiteral("Pub_TypeDetail"), false}}));
    EXPECT_EQ(CallNames(requests[0]), QStringList{QStringLiteral("Init")});
    EXPECT_EQ(input->Tag().toString(), QStringLiteral("52"));
    EXPECT_EQ(input->Text(), QStringLiteral("经理"));

    // The list id stays in the Tag: a second click does not look it up again.
    Exec(QStringLiteral("Delete From Pub_TypeList Where ID=52"));
    // With no choice queued, the second click must leave the text from the first one in place.
    answer.reset();
    platform::ui::ScriptedUi ui;
    Click(button);
    // The row of list 52 is gone by now, so 52K can come only from the Tag.
    EXPECT_EQ(requests.back().setUp[0].args[0], QStringLiteral("52K"));
    EXPECT_EQ(ui.ScriptProblems(), QString());
    EXPECT_EQ(input->Text(), QStringLiteral("经理"));

    // Read-only lists and tree-shaped fields.
    ControlItem* fixed = AddWithButton(kind::TextBox, "Fixed");
    // Presetting the Tag gives the field its list id directly, so the test needs no Pub_TypeList
    // row for a field of this name.
    Field("Fixed")->SetTag(QStringLiteral("197"));
    Click(fixed);
    EXPECT_EQ(CallNames(requests.back()), (QStringList{QStringLiteral("Init"), QStringLiteral("SetReadMode")}));
    ControlItem* address = AddWithButton(kind::TextBox, "Address");
    Field("Address")->SetTag(QStringLiteral("88"));
    // A chosen node loses what stands before its first bar and keeps later bars: A01|北京路|1号
    // becomes 北京路|1号. A node without a bar is shown whole.
    const std::pair<QString, QString> nodes[] = {{QStringLiteral("A01|北京路|1号"), QStringLiteral("北京路|1号")},
                                                 {QStringLiteral("南京路"), QStringLiteral("南京路")}};
    for (const auto& [node, shown] : nodes) {
        answer = OwnerWindow::Pick{QString(), node, 0};
        Click(address);
        EXPECT_TRUE(HasCall(requests.back(), {QStringLiteral("SetGridShowTree"), {1}}));
        EXPECT_EQ(Text("Address"), shown);
    }
}

TEST_P(Buttons, AChosenSealMustBeFreeAndADepartmentFillsItsCode) {
    Record(WindowKind::Dictionary);
    // Just the first seal is free: its state is 正常 and its ProjName is empty. The second is lent
    // to a project, and the third is both void and lent.
    Exec(QStringLiteral("Insert Into HT_YZB (ID, Code, Name, YZState, ProjName) Values (9001, 'YZ1', '合同章', '正常', '')"));
    Exec(QStringLiteral("Insert Into HT_YZB (ID, Code, Name, YZState, ProjName) Values (9002, 'YZ2', '公章', '正常', '东湖大桥')"));
    Exec(QStringLiteral("Insert Into HT_YZB (ID, Code, Name, YZState, ProjName) Values (9003, 'YZ3', '旧章', '作废', '东湖大桥')"));
    // ObjID 51 puts this entry into the list named by the department field's Tag below.
    Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (9004, 51, 'D04', '材料部')"));
    ControlItem* seal = AddWithButton(kind::TextBox, "YZName");
    Field("YZName")->SetTag(QStringLiteral("90"));
    Add(kind::TextBox, "YZCode");
    ControlItem* department = AddWithButton(kind::TextBox, "DepartMent");
    Field("DepartMent")->SetTag(QStringLiteral("51"));
    Add(kind::TextBox, "DeptCode");

    platform::ui::ScriptedUi ui;
    // One OK for each of the two refusals. The free seal must be accepted without a message, so it
    // gets no answer.
    ui.AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    // Seal 9003 fails both conditions, yet its expected message speaks of the state, which fixes
    // the order of the checks: state first, then project. The free seal comes last, so the empty
    // fields after the first two clicks show a refusal and not an earlier value being kept.
    const struct {
        long id;
        QString name;
        QString shown;
        QString code;
        QString message;
    } seals[] = {
        {9003, QStringLiteral("旧章"), QString(), QString(), QStringLiteral("印章【YZ3】不是正常状态,请选择正常状态印章！")},
        {9002, QStringLiteral("公章"), QString(), QString(),
         QStringLiteral("印章【YZ2】已经借出工程【东湖大桥】了,请选择还未使用的工程！")},
        {9001, QStringLiteral("合同章"), QStringLiteral("合同章"), QStringLiteral("YZ1"), QString()},
    };
    for (const auto& s : seals) {
        // The pick carries an empty code, so the YZ1 expected in YZCode has to be read from the
        // seal's row through its id.
        answer = OwnerWindow::Pick{QString(), s.name, s.id};
        Click(seal);
        EXPECT_EQ(Text("YZName"), s.shown) << s.id;
        EXPECT_EQ(Text("YZCode"), s.code) << s.id;
    }
    // The comparison covers the whole list, so a third message for the accepted seal would fail
    // it.
    EXPECT_EQ(ui.Messages(), (QStringList{seals[0].message, seals[1].message}));

    answer = OwnerWindow::Pick{QString(), QStringLiteral("材料部"), 9004};
    Click(department);
    EXPECT_EQ(Text("DeptCode"), QStringLiteral("D04"));
    EXPECT_EQ(Text("DepartMent"), QStringLiteral("材料部"));
    // A department whose entry was deleted meanwhile is refused.
    answer = OwnerWindow::Pick{QString(), QStringLiteral("已删"), 9999};
    // No entry has id 9999. The field must go on showing 材料部 and not take the text of the pick.
    Click(department);
    EXPECT_EQ(Text("DepartMent"), QStringLiteral("材料部"));
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

TEST_P(Buttons, SubjectsComeFromTheSubjectTreeAndAMissingWindowChangesNothing) {
    ControlItem* subject = AddWithButton(kind::TextBox, "SubName");
    {
        // The braces end this scripted UI before the second half. Up to here the test has
        // registered no dictionary opener, so the click finds nothing to open and must stay
        // silent.
        platform::ui::ScriptedUi ui;
        Click(subject);
        EXPECT_TRUE(ui.Messages().isEmpty());
        EXPECT_EQ(Text("SubName"), QString());
    }
    Record(WindowKind::Dictionary);
    answer = OwnerWindow::Pick{QString(), QStringLiteral("1001|库存现金"), 0};
    Click(subject);
    // The whole sequence is compared: Init with the list id 191 and the subject table, then the
    // tree switch, and nothing after it.
    EXPECT_EQ(requests[0].setUp,
              (std::vector<SetUpCall>{{QStringLiteral("Init"), {QStringLiteral("191K"), QStringLiteral("gDbAdo"),
                                                                QStringLiteral("CW_SubjectNew"), false}},
                                      {QStringLiteral("SetGridShowTree"), {1}}}));
    // The code before the bar is cut off, so 1001|库存现金 shows as 库存现金.
    EXPECT_EQ(Text("SubName"), QStringLiteral("库存现金"));
}

TEST_P(Buttons, DepartmentsThatAreUserGroupsArePickedInTheGroupTree) {
    startup::gUseSysUGruopDept = 1;
    ControlItem* button = AddWithButton(kind::ComboBox, "UseDepartMent");
    // No group has the id -1 here, so the value still standing after the click means that no tree
    // was shown.
    long shownGroup = -1;
    // The runner stands in for running a dialog. It returns at once without choosing anything, and
    // the cast lets it react to the group tree alone.
    controls::SetModalRunner([&](QDialog& dialog) {
        if (qobject_cast<dlgTree*>(&dialog))
            shownGroup = 0;
    });
    Click(button);
    EXPECT_EQ(shownGroup, 0);
    // Not user groups: the dictionary.
    startup::gUseSysUGruopDept = 0;
    // Registered only after the tree part, so the single request counted below belongs to the
    // second click.
    Record(WindowKind::Dictionary);
    Click(button);
    EXPECT_EQ(requests.size(), 1u);
}

// A list reloaded by a button keeps what the field showed unless a choice
// replaces it: a refused entry, a group tree closed without a choice, a text
// no entry matches.
TEST_P(Buttons, AReloadedListKeepsTheFieldsTextUnlessAChoiceReplacesIt) {
    Record(WindowKind::Dictionary);
    // This row plays two parts: an entry of dictionary list 51 now, and further down the group 材料部
    // whose id 9004 the tree must open on.
    Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (9004, 51, 'D04', '材料部')"));
    ControlItem* department = AddWithButton(kind::ComboBox, "DepartMent");
    Field("DepartMent")->SetTag(QStringLiteral("51"));
    // The text is set before the list has been loaded, so the click has to reload the entries
    // around it without losing it.
    Field("DepartMent")->SetText(QStringLiteral("材料部"));
    answer = OwnerWindow::Pick{QString(), QStringLiteral("已删"), 9999};
    Click(department);
    EXPECT_EQ(Text("DepartMent"), QStringLiteral("材料部"));
    // Proves that the reload took place. Without this check the unchanged text could also mean
    // that the click did nothing.
    EXPECT_TRUE(Entries("DepartMent").contains(QStringLiteral("材料部")));

    // Departments that are user groups: a text no group has opens the tree
    // on group 0, and closing it leaves the text as it was.
    startup::gUseSysUGruopDept = 1;
    ControlItem* group = AddWithButton(kind::ComboBox, "UseDepartMent");
    Field("UseDepartMent")->SetText(QStringLiteral("无此部门"));
    // Starts at -1 so that group 0, the result for an unknown name, can be told apart from a tree
    // that was not shown.
    long shownGroup = -1;
    controls::SetModalRunner([&](QDialog& dialog) {
        if (auto* tree = qobject_cast<dlgTree*>(&dialog))
            shownGroup = tree->GroupID();
    });
    Click(group);
    EXPECT_EQ(shownGroup, 0);
    EXPECT_EQ(Text("UseDepartMent"), QStringLiteral("无此部门"));
    // A group's name opens the tree on it; typing over the chosen entry
    // names no group any more.
    QComboBox* box = Field("UseDepartMent")->cmbBox;
    box->setCurrentIndex(box->findText(QStringLiteral("材料部")));
    // findText gives -1 when the entry is missing, and the box would then have no selection.
    // Stopping here, with the loaded entries in the message, keeps the checks below from failing
    // for that reason.
    ASSERT_GE(box->currentIndex(), 0) << Entries("UseDepartMent").join(QLatin1Char(',')).toStdString();
    Click(group);
    EXPECT_EQ(shownGroup, 9004);
    // setEditText changes the text but leaves the current index on 材料部. The expected 0 therefore
    // rules out taking the group from the index alone; the text has to match as well.
    box->setEditText(QStringLiteral("材料"));
    Click(group);
    EXPECT_EQ(shownGroup, 0);
    EXPECT_EQ(Text("UseDepartMent"), QStringLiteral("材料"));
}

// Adds real files to the button tests: source plays the user's disk, share the server's folder.
// The file dialog is answered through ScriptedUi, and the copies are then read back from disk.
class FileButtons : public Buttons {
protected:
    void SetUp() override {
        Buttons::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it has
        // to be checked here before the panel is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(QDir(source.path()).mkpath(QStringLiteral("docs")));
        // The name has two dots on purpose. The extension starts at the last one, which gives doc
        // and leaves report.final as the name.
        chosen = source.path() + QStringLiteral("/docs/report.final.doc");
        WriteFile(chosen, "new");
        button = AddWithButton(kind::TextBox, "FilePath");
        for (const char* field : {"FileName", "FileExt", "RelPath"})
            Add(kind::TextBox, field);
    }
    // ASSERT macros return from the function they stand in, so this must be void, and a failed
    // open does not stop the calling test.
    static void WriteFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        // WriteOnly empties an existing file, so writing to the same path again replaces its
        // content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A missing or unreadable file gives an empty array, which fails a comparison with the
    // expected content and needs no separate existence check.
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // QTemporaryDir removes its folder when destroyed, and a new fixture object is made for each
    // test, so no test finds files left by another.
    QTemporaryDir source;
    QTemporaryDir share;
    QString chosen;
    ControlItem* button = nullptr;
};

TEST_P(FileButtons, AChosenFileFillsThePathNameAndExtension) {
    platform::ui::ScriptedUi ui;
    ui.AnswerOpenFile(chosen);
    Click(button);
    // With no shared folder set in this test, the field keeps the full path of the file.
    EXPECT_EQ(Text("FilePath"), chosen);
    EXPECT_EQ(Text("FileExt"), QStringLiteral("doc"));
    EXPECT_EQ(Text("FileName"), QStringLiteral("report.final"));
    EXPECT_EQ(owner->chosenFile, chosen);
    ASSERT_FALSE(ui.ShownOf(platform::ui::DialogKind::OpenFile).empty());
    EXPECT_TRUE(ui.ShownOf(platform::ui::DialogKind::OpenFile)[0].filter.startsWith(QStringLiteral("Word 文档(*.doc)")));
    // Cancelling clears the chosen file and keeps the fields.
    ui.CancelOpenFile();
    Click(button);
    EXPECT_EQ(owner->chosenFile, QString());
    EXPECT_EQ(Text("FilePath"), chosen);
}

TEST_P(FileButtons, ASharedFolderTakesACopyInsideItselfOnly) {
    startup::gUseServerShare = QStringLiteral("1");
    startup::gServerSharePath = share.path();
    // A record code that climbs out of the shared folder stays inside it.
    owner->relPath = QStringLiteral("合同\\..\\..\\逃出");
    platform::ui::ScriptedUi ui;
    ui.AnswerOpenFile(chosen);
    Click(button);
    // The parent steps are dropped and not followed: 合同, two steps up and 逃出 leave 合同/逃出 below the
    // share.
    const QString copy = share.path() + QStringLiteral("/合同/逃出/report.final.doc");
    EXPECT_EQ(ReadFile(copy), QByteArray("new"));
    EXPECT_EQ(Text("FilePath"), QStringLiteral("report.final.doc"));
    // RelPath holds the cleaned folder with backslashes, and FilePath just the file name. Together
    // they locate the copy inside the share.
    EXPECT_EQ(Text("RelPath"), QStringLiteral("合同\\逃出"));
    EXPECT_EQ(Text("FileName"), QStringLiteral("report.final"));

    EXPECT_EQ(owner->chosenFile, chosen);

    // Another record's file of the same name is replaced only when the user
    // agrees; declined, neither the field nor the form's save gets the file.
    WriteFile(copy, "other record");
    Field("FilePath")->SetText(QString());
    // A marker no dialog could return. Finding it again after the refusal proves that chosenFile
    // was not written, neither with the new file nor with an empty text.
    owner->chosenFile = QStringLiteral("<earlier choice>");
    // Answers are queued in the order the click asks for them: first the file, then whether to
    // replace.
    ui.AnswerOpenFile(chosen).AnswerMsgBox(platform::ui::vbNo);
    Click(button);
    EXPECT_EQ(ReadFile(copy), QByteArray("other record"));
    EXPECT_EQ(Text("FilePath"), QString());
    EXPECT_EQ(owner->chosenFile, QStringLiteral("<earlier choice>"));
    ui.AnswerOpenFile(chosen).AnswerMsgBox(platform::ui::vbYes);
    Click(button);
    EXPECT_EQ(ReadFile(copy), QByteArray("new"));
    EXPECT_EQ(Text("FilePath"), QStringLiteral("report.final.doc"));
    EXPECT_EQ(owner->chosenFile, chosen);
    EXPECT_EQ(ui.ScriptProblems(), QString());
}

TEST_P(FileButtons, AListWindowsFileGoesStraightIntoTheSharedFolderMadeWhenMissing) {
    QWidget listWindow;
    // The panel now belongs to a plain widget instead of the owner window, so there is no relPath
    // to take a subfolder from, and the copy lands directly in the share.
    items->SetForm(&listWindow, &listWindow);
    // A leftover folder that the click must clear, since the copy is not in any subfolder.
    Field("RelPath")->SetText(QStringLiteral("旧目录"));
    startup::gUseServerShare = QStringLiteral("1");
    // This subfolder does not exist yet, so the copy can succeed only if the click creates it.
    startup::gServerSharePath = share.path() + QStringLiteral("/附件");
    platform::ui::ScriptedUi ui;
    ui.AnswerOpenFile(chosen);
    Click(button);
    EXPECT_EQ(ReadFile(startup::gServerSharePath + QStringLiteral("/report.final.doc")), QByteArray("new"));
    EXPECT_EQ(Text("FilePath"), QStringLiteral("report.final.doc"));
    EXPECT_EQ(Text("RelPath"), QString());
    EXPECT_EQ(ui.ScriptProblems(), QString());
    // listWindow is destroyed at the end of the test while the panel lives on in the fixture. The
    // form is set back first so that the panel keeps no pointer to it.
    items->SetForm(owner.get(), owner.get());
}

TEST_P(FileButtons, AnUnreachableSharedFolderIsReportedAndNothingChanges) {
    startup::gUseServerShare = QStringLiteral("1");
    startup::gServerSharePath = share.path() + QStringLiteral("/a-file");
    // An ordinary file now sits where the shared folder should be, so no folder can be created at
    // or below that path.
    WriteFile(startup::gServerSharePath, "not a folder");
    owner->relPath = QStringLiteral("合同");
    platform::ui::ScriptedUi ui;
    ui.AnswerOpenFile(chosen).AnswerMsgBox(platform::ui::vbOK);
    Click(button);
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！")});
    EXPECT_EQ(Text("FilePath"), QString());
    EXPECT_EQ(Text("FileExt"), QString());
    // The value the owner had before the click, as nothing in this test sets chosenFile.
    EXPECT_EQ(owner->chosenFile, QStringLiteral("<none>")) << "the save is not handed a file the field lacks";
}

QV_LOOKUP_ON_BOTH_ENGINES(Buttons);
// googletest runs TEST_P cases for suites instantiated by name. Deriving from Buttons does not
// include this one, and a new fixture class needs a line of its own.
QV_LOOKUP_ON_BOTH_ENGINES(FileButtons);

} // namespace
} // namespace eventstest
