#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs inside one QApplication on the offscreen
// platform, so widget tests and database tests share one set-up.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
