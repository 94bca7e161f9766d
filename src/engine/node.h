// Scene node: a named object with an active flag, children, components and layout hints.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/layout.h"

namespace engine {

class Node;
// A template builds a node subtree under a parent and returns its root.
using Template = std::function<Node*(Node& parent)>;

class Node {
  public:
    explicit Node(std::string name, Node* parent = nullptr);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    Node* AddChild(std::string name);
    // Builds `tmpl` under this node.
    Node* Instantiate(const Template& tmpl);
    // The direct child with this name, or null.
    Node* Child(std::string_view name) const;
    // A descendant by path of names separated by "/", or null.
    Node* Find(std::string_view path) const;
    // The path of names from the root, without the root's own name.
    std::string Path() const;

    void SetActive(bool active);
    bool activeSelf() const { return active_; }
    // Kept up to date by SetActive and SetParent, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    // Removed at the end of the frame, with its subtree; its components' routines end with it.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    void DestroyChildren();
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves this node to the end of `newParent`'s children, keeping its subtree and components;
    // activation follows the new place. Does nothing for the root or a move under its own subtree.
    void SetParent(Node& newParent);

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        // The frame loop visits only the components that have an Update, FixedUpdate or LateUpdate
        // of their own.
        using Pass = void (Component::*)();
        const Passes passes{!std::is_same_v<decltype(&T::Update), Pass>,
                            !std::is_same_v<decltype(&T::FixedUpdate), Pass>,
                            !std::is_same_v<decltype(&T::LateUpdate), Pass>};
        Attach(std::move(c), passes);
        return raw;
    }

    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // The first component of type T in this subtree, depth first.
    template <class T>
    T* FindInChildren(bool includeInactive = true) const {
        if (!includeInactive && !active_) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->FindInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Layout layout;

  private:
    friend class Runtime;
    // Which of the frame loop's passes a component takes part in.
    struct Passes {
        bool update, fixedUpdate, lateUpdate;
    };
    void Attach(std::unique_ptr<Component> c, Passes passes);
    // Sets activeInHierarchy_ of this node and of the active part of its subtree.
    void RefreshActiveInHierarchy();
    void HierarchyActivated();
    void HierarchyDeactivated();
    void DestroyNow();

    std::string name_;
    Node* parent_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
