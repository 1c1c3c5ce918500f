#include "tests/support/ScratchSettings.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The editors are widgets: they need a widget application, on the
// offscreen platform. Settings go to a scratch folder.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellum Editor Tests"));
    const vltest::ScratchSettings settings;
    return RUN_ALL_TESTS();
}
