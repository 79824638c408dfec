/*
 * Joins a window's fields with backslashes into one text and saves it under the window's handle,
 * so storing the same handle again replaces the earlier text.
 */
#include "voice/WindowStatus.h"

#include "platform/settings/Settings.h"

std::string WindowStatusRecord::Text() const {
    return std::to_string(Handle) + "\\" + std::to_string(Left) + "\\" + std::to_string(Top) + "\\" + State +
           "\\" + Kind + "\\" + std::to_string(Done) + "\\" + std::to_string(Progress) + "\\" + JobFolder;
}

void WindowStatusRecord::Store() const {
    vb::SaveSetting("Talmor", "HLManagerKx", std::to_string(Handle), Text());
}
