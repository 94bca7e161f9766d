// Toggle, slider, text input and animation behaviour.
#include <algorithm>

#include "engine/animation.h"
#include "engine/group.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/runtime.h"
#include "engine/slider.h"
#include "engine/text_input.h"
#include "engine/toggle.h"

namespace engine {
namespace {

// Counts UTF-8 code points and cuts after `limit` of them.
std::string cutToCodePoints(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a code point.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Tested before counting, so the last allowed character keeps all its bytes: "aéb"
            // with limit 2 is cut at byte 3, giving "aé".
            if (count == limit) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

}  // namespace

void Toggle::SetIsOn(bool on, bool notify) {
    if (on_ == on) return;
    on_ = on;
    if (notify) {
        // Iterates over a copy, so a listener may add or clear listeners while it runs.
        auto copy = listeners_;
        for (auto& fn : copy) fn(on_);
    }
}

bool Toggle::Click() {
    if (!interactable || !isActiveAndEnabled() || !ReceivesInput(*node())) return false;
    SetIsOn(!on_);
    return true;
}

void Slider::SetValue(float v, bool notify) {
    // std::clamp needs its lower bound first, so the ends are ordered in case minValue is above
    // maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    // Compared after clamping: pushing past an end already reached notifies nobody.
    if (v == value_) return;
    value_ = v;
    if (notify) {
        auto copy = listeners_;
        for (auto& fn : copy) fn(value_);
    }
}

float Slider::normalized() const {
    // Equal ends would divide by zero.
    if (maxValue == minValue) return 0.f;
    // From 10 to 30, a value of 15 gives 0.25. The ends are public and may move after the value
    // was set, hence the clamp.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void TextInput::SetText(std::string text, bool notify) {
    // Cut before the comparison, so typing at the limit changes nothing and calls no listener.
    text = cutToCodePoints(text, characterLimit);
    if (text == text_) return;
    text_ = std::move(text);
    if (notify) {
        auto copy = onChange_;
        for (auto& fn : copy) fn(text_);
    }
}

void TextInput::Type(const std::string& more) {
    if (!interactable) return;
    SetText(text_ + more);
}

void TextInput::Backspace() {
    if (!interactable || text_.empty()) return;
    // Steps back over continuation bytes to the start of the last code point, so no partial
    // character is left.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

void TextInput::EndEdit() {
    focused = false;
    auto copy = onEnd_;
    for (auto& fn : copy) fn(text_);
}

void Animation::Play(const std::string& name) {
    // An unknown name leaves the current clip as it was; the lookups with at() rely on current_
    // being a known clip.
    if (!clips_.contains(name)) {
        Log::Once("anim:" + name, "no animation clip named " + name);
        return;
    }
    current_ = last_ = name;
    startedAt_ = Runtime::HasCurrent() ? Runtime::Current().time().time() : 0.0;
}

void Animation::Stop() {
    current_.clear();
}

double Animation::Elapsed() const {
    return Runtime::HasCurrent() ? Runtime::Current().time().time() - startedAt_ : 0.0;
}

bool Animation::isPlaying() const {
    // A clip ends by the clock alone; current_ keeps its name until Stop or another Play.
    return !current_.empty() && Elapsed() < clips_.at(current_);
}

const std::string& Animation::current() const {
    // Static, so the returned reference stays valid.
    static const std::string none;
    return isPlaying() ? current_ : none;
}

float Animation::progress() const {
    // A finished clip reports 0, not 1: a 2 second clip gives 0.5 after 1 second and 0 from 2
    // seconds on.
    if (!isPlaying()) return 0.f;
    const double len = clips_.at(current_);
    return len <= 0 ? 1.f : static_cast<float>(std::min(1.0, Elapsed() / len));
}

}  // namespace engine
