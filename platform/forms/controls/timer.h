// The timer.
#pragma once

#include "platform/forms/control.h"

namespace forms {

// Ticks every Interval ms while Enabled and Interval > 0 (on the window layer's timers).
class Timer : public Control {
  public:
    Timer(Form* form, std::string name, int16_t index = -1);
    ~Timer() override;
    FORMS_PROPERTY(Timer, int32_t, Interval);
    Event<> Tick;  // the Timer event: `Timer1.Tick = [this] { Timer1_Timer(); };`

    bool invisible_at_run_time() const override { return true; }
    bool windowless() const override { return true; }
    bool can_take_focus() const override { return false; }
    void reset() override;
    void copy_design_from(const Control& other) override;
    // Runs the Timer event once (the timer service calls this). A tick that comes while
    // the handler still runs (it pumps events) is dropped, so the handler is never
    // entered twice; the interval may be changed inside the handler.
    void fire();
    bool running() const { return timer_id_ != 0; }
    bool firing() const { return firing_; }

  protected:
    void on_enabled_changed() override;

  private:
    friend class Form;
    void restart();
    void stop();
    int32_t interval_ = 0;
    uintptr_t timer_id_ = 0;
    bool firing_ = false;
};

}  // namespace forms
