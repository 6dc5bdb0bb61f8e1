#include "support/OwnFolders.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// Every test executable runs inside one QApplication on the offscreen
// platform, so widget tests and database tests share one set-up, and in
// folders of its own (see OwnFolders.h), set before anything reads them.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const testsupport::OwnFolders folders;
    if (!folders.IsValid()) {
        std::fputs("the test process could not make its own folders\n", stderr);
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
