// Scene dump of the active node tree.
#include "scene/scene_dump.h"

#include <fstream>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "engine/node.h"
#include "engine/slider.h"
#include "engine/text_input.h"
#include "engine/toggle.h"

namespace scene {
namespace {

// Turns the live node tree into JSON and writes it to a file. ToJson starts a recursive walk at
// the root; walk appends an entry for each live node to one flat array and asks widget to describe
// its components. WriteFile serialises that result. The tree is only read, and nothing is kept
// between calls.
nlohmann::json widget(const engine::Component& c) {
    nlohmann::json w{{"kind", c.kindName()}};
    if (!c.enabled()) w["enabled"] = false;
    // The first matching cast decides which fields are written; a component of none of these kinds
    // keeps just "kind" and perhaps "enabled".
    if (const auto* l = dynamic_cast<const engine::Label*>(&c)) {
        w["text"] = l->text();
        // A localized label without a term reports its raw text as the term.
        if (l->localize()) w["term"] = l->term().empty() ? l->rawText() : l->term();
    } else if (const auto* i = dynamic_cast<const engine::Image*>(&c)) {
        w["picture"] = i->picture;
        w["fill"] = i->fillAmount;
    } else if (const auto* b = dynamic_cast<const engine::Button*>(&c)) {
        w["interactable"] = b->interactable;
        w["clickable"] = b->CanClick();
    } else if (const auto* t = dynamic_cast<const engine::Toggle*>(&c)) {
        w["interactable"] = t->interactable;
        w["isOn"] = t->isOn();
    } else if (const auto* s = dynamic_cast<const engine::Slider*>(&c)) {
        w["interactable"] = s->interactable;
        w["value"] = s->value();
        w["fill"] = s->normalized();
    } else if (const auto* in = dynamic_cast<const engine::TextInput*>(&c)) {
        w["interactable"] = in->interactable;
        w["text"] = in->text();
        if (!in->placeholderTerm.empty())
            w["placeholder"] = engine::Localization::Instance().Translate(in->placeholderTerm);
    } else if (const auto* g = dynamic_cast<const engine::Group*>(&c)) {
        w["alpha"] = g->alpha;
        w["interactable"] = g->interactable;
        w["blocksRaycasts"] = g->blocksRaycasts;
    }
    return w;
}

void walk(const engine::Node& node, nlohmann::json& out) {
    // Stopping here drops the whole subtree, including children that are themselves active.
    if (!node.activeSelf() || node.destroyed()) return;
    nlohmann::json n{{"path", node.Path()},
                     {"alpha", engine::EffectiveAlpha(node)},
                     {"input", engine::ReceivesInput(node)}};
    auto widgets = nlohmann::json::array();
    for (const auto& c : node.components()) widgets.push_back(widget(*c));
    n["widgets"] = std::move(widgets);
    if (node.layout.popup) n["popup"] = true;
    // The entry goes out before the recursion so that parents come first; it is moved, so every
    // field must be set above.
    out.push_back(std::move(n));
    for (const auto& child : node.children()) walk(*child, out);
}

}  // namespace

nlohmann::json SceneDump::ToJson(const engine::Node& root) {
    auto nodes = nlohmann::json::array();
    walk(root, nodes);
    return {{"nodes", std::move(nodes)}};
}

std::string SceneDump::WriteFile(const engine::Node& root, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write the scene dump to " + file.string();
    // With "replace", invalid UTF-8 in a text becomes a replacement character instead of making
    // dump() throw.
    out << ToJson(root).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing first brings buffered write errors, such as a full disk, to light for the check
    // below.
    out.flush();
    if (!out) return "cannot write the scene dump to " + file.string();
    return {};
}

}  // namespace scene
