#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <memory>

#include "shell/main_window.h"
#include "shell/window_model.h"

namespace vantor::shell::testing {

// Twips of a widget's place and size, as the window model states them.
inline int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Waits until the window has taken the size asked for (the platform reports it back).
inline void resizeAndSettle(QWidget& window, int width, int height) {
    window.resize(width, height);
    for (int i = 0; i < 50 && window.size() != QSize(width, height); ++i)
        QApplication::processEvents();
    QApplication::processEvents();
}

// A started window with its skin choice file in a temporary program folder; skins are recorded
// instead of applied.
class StartedWindow : public ::testing::Test {
  protected:
    void start(bool withSkinFile = true) {
        window = std::make_unique<FrmTest>();
        window->setEndAction([this] { ++ends; });
        StartUpOptions options;
        if (withSkinFile) options.skinFile = SkinChoiceFile(programDir.path(), configDir.path());
        options.applySkin = [this](const QString& name) { applied << name; };
        startUp(*window, options);
    }

    template <class T>
    T* find(const char* name) const {
        T* w = window->control<T>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QTemporaryDir programDir;
    QTemporaryDir configDir;
    std::unique_ptr<FrmTest> window;
    QStringList applied;
    int ends = 0;
};

}  // namespace vantor::shell::testing
