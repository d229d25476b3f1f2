// Stand-in until the media players are built: the media-window control (file name, the
// command strings "play", "stop" and "close", the mode) that the main window's page-sound
// and music players and the message box's sound use. It plays nothing; it keeps the file,
// reports "playing" after "play" until "stop" or "close", and "close" empties the file.
#pragma once

#include <string>

#include "platform/forms/control.h"

namespace media {

class MCIWnd : public forms::Control {
  public:
    MCIWnd(forms::Form* form, std::string name, int16_t index = -1)
        : forms::Control(form, std::move(name), index) {}

    std::string FileName;

    // Sends a command string.
    void Command(const std::string& command) {
        if (command == "play") {
            if (!FileName.empty()) mode_ = "playing";
        } else if (command == "stop") {
            if (!FileName.empty()) mode_ = "stopped";
        } else if (command == "close") {
            FileName.clear();
            mode_ = "not ready";
        }
        last_command_ = command;
    }
    std::string Mode() const { return mode_; }
    const std::string& last_command() const { return last_command_; }

    bool windowless() const override { return true; }
    bool invisible_at_run_time() const override { return true; }
    bool can_take_focus() const override { return false; }
    void reset() override {
        forms::Control::reset();
        FileName.clear();
        mode_ = "not ready";
        last_command_.clear();
    }

  private:
    std::string mode_ = "not ready";
    std::string last_command_;
};

}  // namespace media
