#include "platform/forms/controls/timer.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

Timer::Timer(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Timer::reset();
}
Timer::~Timer() {
    stop();
}
void Timer::reset() {
    stop();
    Control::reset();
    interval_ = 0;
}
int32_t Timer::get_Interval() const {
    return interval_;
}
void Timer::set_Interval(int32_t v) {
    if (v < 0 || v > 65535) invalid_value();
    interval_ = v;
    restart();
}
void Timer::on_enabled_changed() {
    restart();
}
void Timer::restart() {
    stop();
    if (enabled_ && interval_ > 0 && form_ && form_->loaded())
        timer_id_ = detail::start_timer(*this, interval_);
}
void Timer::stop() {
    if (timer_id_) detail::stop_timer(timer_id_);
    timer_id_ = 0;
}
void Timer::fire() {
    if (!enabled_ || interval_ <= 0 || firing_) return;
    struct Firing {
        bool& flag;
        explicit Firing(bool& f) : flag(f) { flag = true; }
        ~Firing() { flag = false; }
    } guard(firing_);
    Tick();
}
void Timer::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Timer*>(&other)) interval_ = o->interval_;
    restart();
}

}  // namespace forms
