#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

namespace testsupport {

// A fresh program folder in a temporary directory, for as long as the object
// lives: its data folder "Data" holds the databases made from data/ (qvcfg.sys,
// qvtmp.sys, dbmng.sys, ...) and a qvsys.ini that puts the data folder under
// the program folder and skips the first-run handling. While it lives,
// QV_PROGRAM_DIR names it, so the code under test takes it as its program
// folder; the previous value comes back afterwards.
//
// Every fixture has its own copies: tests never share a database file.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    // False when the folder could not be made (the test has already failed).
    bool IsValid() const { return mError.isEmpty(); }
    const QString& ErrorText() const { return mError; }

    QString Path() const;                         // the program folder
    QString DataPath() const;                     // <program folder>/Data
    QString DataFile(const QString& name) const;  // <program folder>/Data/<name>
    QString SysIniPath() const;                   // <program folder>/qvsys.ini

    // Sets one key of qvsys.ini and writes the file again (ASCII values).
    void SetSysIniValue(const QString& section, const QString& key, const QString& value);

private:
    void WriteSysIni();

    QTemporaryDir mDir;
    QString mError;
    QByteArray mPreviousProgramDir;
    bool mHadProgramDir = false;
    std::map<QString, std::map<QString, QString>> mSysIni;
};

} // namespace testsupport
