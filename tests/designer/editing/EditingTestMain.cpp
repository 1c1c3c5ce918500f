#include "tests/support/ScratchSettings.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The toolbars and dialogs are widgets: the tests run in a widget
// application on the offscreen platform, with settings in a scratch folder.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellum Editing Tests"));
    const vltest::ScratchSettings settings;
    return RUN_ALL_TESTS();
}
