// The trainer display.
#include "progression/trainer_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string TrainerData::MinutesAndSeconds(float seconds) {
    // A content or countdown value outside the clock's reach shows its nearest end.
    const double s = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, 5999999.0) : 0.0;
    const long long minutes = static_cast<long long>(std::floor(s / 60.0));
    const long long rest = static_cast<long long>(std::fmod(s, 60.0));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, rest);
    return buf;
}

void TrainerData::OnShow() {
    if (Timer) Timer->SetText(RefreshTimer());
    if (ChanceOnLearn) ChanceOnLearn->SetParameter("CHANCE", std::to_string(ChanceParameter));
}

std::string TrainerData::RefreshTimer() const {
    return MinutesAndSeconds(StartTimeOfTraining);
}
