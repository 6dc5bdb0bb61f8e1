/*
 * Redirects the process-wide configuration database, report folder and print output for a test and
 * puts them back afterwards. SetUp builds on the base fixture, printing then writes a PDF, and
 * PrintedPages reads that file. TearDown releases its own parts before the base class does.
 */
#include "PrintFixture.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/report/ReportControl.h"
#include "support/SourceFolder.h"

#include <QFile>
#include <QRegularExpression>

void PrintTest::SetUp() {
    LookupAccountSetTest::SetUp();
    // A skip or failed assertion in the base returns from the base alone, so this method must stop
    // itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    auto sys = std::make_unique<platform::db::DbGate11>();
    sys->DBType = 0;
    sys->DataSource = folder->DataFile(QStringLiteral("qvcfg.sys"));
    ASSERT_TRUE(sys->OpenDB()) << sys->ErrorText().toStdString();
    // Handed over once open, so a failed opening leaves the global untouched.
    core::gDbSys = std::move(sys);
    mSavedReportFolder = core::gDftPathRpt;
    core::gDftPathRpt = testsupport::SourcePath(QStringLiteral("data/Report"));
    ui = std::make_unique<platform::ui::ScriptedUi>();
    pdf = out.filePath(QStringLiteral("printed.pdf"));
    platform::report::SetPrintToFile(pdf);
    // The report control's own dialogs (print, page set-up) are accepted.
    platform::report::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
}

void PrintTest::TearDown() {
    platform::report::SetPrintToFile(QString());
    platform::report::SetDialogRunner({});
    controls::ResetModalRunner();
    ui.reset();
    core::gDftPathRpt = mSavedReportFolder;
    core::gDbSys.reset();
    LookupAccountSetTest::TearDown();
}

void PrintTest::ExecSys(const QString& sql) {
    ASSERT_TRUE(core::gDbSys->ExecSql(sql)) << core::gDbSys->ErrorText().toStdString() << "\n" << sql.toStdString();
}

QString PrintTest::Template(const QString& folder, const QString& name) const {
    return core::gDftPathRpt + QLatin1Char('/') + folder + QLatin1Char('/') + name + QStringLiteral(".tab");
}

int PrintTest::PrintedPages() const {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    // The last character class keeps the page tree's /Type /Pages out of the count.
    return int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}
