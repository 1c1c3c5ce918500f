#include "tests/support/ScratchSettings.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The window needs a widget application, on the offscreen platform;
// settings go to a scratch folder.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vellum"));
    QCoreApplication::setApplicationName(QStringLiteral("Print Preview Tests"));
    const vltest::ScratchSettings settings;
    return RUN_ALL_TESTS();
}
