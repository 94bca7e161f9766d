// Scene nodes: hierarchy, activation and deferred destruction.
#include "engine/node.h"

#include <algorithm>

#include "engine/runtime.h"

namespace engine {

// Keeps a tree of nodes and turns changes of activation into component messages. SetActive and
// SetParent first refresh the cached state down the subtree, then send the messages if this node's
// own state flipped. Attach sends the first messages at once when the node is already active.
// Destroy only marks the node and queues it with the runtime, while DestroyNow sends the closing
// messages. Flags on each component record what was sent, so that later passes don't repeat it.
Node::Node(std::string name, Node* parent)
    : name_(std::move(name)), parent_(parent), activeInHierarchy_(!parent || parent->activeInHierarchy_) {}

Node::~Node() {
    // Children first, then this node's components, newest first.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

Node* Node::AddChild(std::string name) {
    children_.push_back(std::make_unique<Node>(std::move(name), this));
    // The parent owns the child; the pointer stays good when the list grows, since only the owning
    // pointers move.
    return children_.back().get();
}

Node* Node::Instantiate(const Template& tmpl) {
    return tmpl ? tmpl(*this) : nullptr;
}

Node* Node::Child(std::string_view name) const {
    // A destroyed child can still be in the list, so it is skipped and a replacement of the same
    // name is found.
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        // Empty parts are skipped, so "/a//b" finds the same node as "a/b", and an empty path
        // gives this node.
        if (!part.empty()) cur = cur->Child(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(cur);
}

std::string Node::Path() const {
    // The root adds nothing, so the result can be handed to the root's Find.
    if (!parent_) return {};
    const std::string up = parent_->Path();
    return up.empty() ? name_ : up + "/" + name_;
}

void Node::RefreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // Descendants depend on this state alone from above, so if it hasn't changed the walk can
    // stop.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // An inactive child stays inactive in either case, and so does its subtree.
    for (auto& ch : children_)
        if (ch->active_) ch->RefreshActiveInHierarchy();
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    // Under an inactive parent active_ can change while the effective state doesn't, and then no
    // message is due.
    const bool before = activeInHierarchy_;
    active_ = active;
    // The whole subtree knows its new state before the first message goes out.
    RefreshActiveInHierarchy();
    const bool after = activeInHierarchy_;
    if (!before && after) HierarchyActivated();
    if (before && !after) HierarchyDeactivated();
}

void Node::HierarchyActivated() {
    // Index loops: an OnEnable may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        Component* c = components_[i].get();
        if (!c->awoken_) {
            // Set before the call, so an activation from inside Awake doesn't run it again.
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
        // Tests enabled_ again because OnEnable may have switched the component off.
        if (c->enabled_ && !c->started_ && Runtime::HasCurrent()) Runtime::Current().RequestStart(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)  // NOLINT(modernize-loop-convert)
        if (children_[i]->active_) children_[i]->HierarchyActivated();
}

void Node::HierarchyDeactivated() {
    // Index loops, as above: an OnDisable may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        Component* c = components_[i].get();
        // Only a component that got OnEnable gets OnDisable, which keeps the two paired.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        // Routines of an object that is hidden end, as a hidden object runs nothing.
        c->StopAllCoroutines();
    }
    for (std::size_t i = 0; i < children_.size(); ++i)  // NOLINT(modernize-loop-convert)
        if (children_[i]->active_) children_[i]->HierarchyDeactivated();
}

void Node::Attach(std::unique_ptr<Component> c, Passes passes) {
    Component* raw = c.get();
    // Set before any message, so Awake can already reach its node. On an inactive node the
    // messages wait for HierarchyActivated.
    raw->node_ = this;
    components_.push_back(std::move(c));
    if (Runtime::HasCurrent())
        Runtime::Current().Register(raw, passes.update, passes.fixedUpdate, passes.lateUpdate);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
            if (Runtime::HasCurrent()) Runtime::Current().RequestStart(raw);
        }
    }
}

void Node::Destroy() {
    // A second call must not queue the node twice.
    if (destroyed_) return;
    destroyed_ = true;
    if (Runtime::HasCurrent()) Runtime::Current().QueueDestroy(this);
}

void Node::DestroyChildren() {
    for (auto& c : children_) c->Destroy();
}

void Node::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    // Moves this node and keeps the others in order: A in A, B, C gives B, C, A.
    if (it != sib.end()) std::rotate(it, it + 1, sib.end());
}

void Node::SetAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it != sib.end()) std::rotate(sib.begin(), it, it + 1);
}

void Node::SetParent(Node& newParent) {
    if (!parent_ || parent_ == &newParent) return;
    // Refuses this node or one of its descendants as the new parent, which would make the tree own
    // itself in a circle.
    for (const Node* n = &newParent; n; n = n->parent_)
        if (n == this) return;
    const bool before = activeInHierarchy_;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it == sib.end()) return;
    // Ownership is taken out before the erase, which would otherwise delete this node in the
    // middle of its own method.
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    RefreshActiveInHierarchy();
    const bool after = activeInHierarchy_;
    if (!before && after) HierarchyActivated();
    if (before && !after) HierarchyDeactivated();
}

void Node::DestroyNow() {
    // Children get their closing messages before their parent. Nothing is freed here.
    for (auto& ch : children_) ch->DestroyNow();
    for (auto& c : components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        c->OnDestroy();
        c->StopAllCoroutines();
    }
}

}  // namespace engine
