#pragma once
#include <QApplication>

namespace vantor::testing {

// The one QApplication of a test binary, created on first use (offscreen under CTest).
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "vantor_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace vantor::testing
