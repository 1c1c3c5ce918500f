#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace vltest {

// Keeps a test program's settings in a folder of its own, removed when the
// program ends. ctest runs test programs side by side, and windows that
// save their splitters and positions on closing would otherwise overwrite
// each other's settings under the user's configuration folder. Both formats
// are redirected: QSettings(organization, application) always uses the
// native one, whatever the default format is.
class ScratchSettings {
public:
    ScratchSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

private:
    QTemporaryDir folder_;
};

} // namespace vltest
