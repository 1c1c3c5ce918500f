#include "tests/support/ScratchSettings.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Windows need a widget application; tests run it on the offscreen platform
// and keep their settings in a folder of their own.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tool window tests"));
    const vltest::ScratchSettings settings;
    return RUN_ALL_TESTS();
}
