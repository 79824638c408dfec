// The one QApplication of a GUI test program, made on first use (headless under
// QT_QPA_PLATFORM=offscreen), and a per-program temporary folder for the window registry and the
// settings database, so that tests never touch the user's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Ends the application after the last test, before the program's static objects go, as a
// QApplication in main() would.
class QtTestEnvironment : public ::testing::Environment {
public:
    void TearDown() override { App().reset(); }
    static std::unique_ptr<QApplication>& App() {
        static std::unique_ptr<QApplication> app;
        return app;
    }
};
// GoogleTest takes ownership of the environment.
inline ::testing::Environment* const kQtTestEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "tonewright-test";
    static char* argv[] = {name, nullptr};
    auto& app = QtTestEnvironment::App();
    if (!app) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}

// A fresh temporary folder for this test program; the window registry and the settings store point
// into it.
inline const std::filesystem::path& TestFolder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("tonewright-gui-" + std::to_string(getpid()));
        std::filesystem::remove_all(f);
        std::filesystem::create_directories(f / "windows");
        setenv("TONEWRIGHT_WINDOW_REGISTRY", (f / "windows").c_str(), 1);
        setenv("TONEWRIGHT_SETTINGS_DB", (f / "settings.db").c_str(), 1);
        return f;
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } cleanup;
    return folder;
}
