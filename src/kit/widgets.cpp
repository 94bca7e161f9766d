// Widget node helpers.
#include "kit/widgets.h"

namespace kit {

// Builds the small node trees that screens are made of. Apart from AddGroup, which puts a
// component on an existing node, each helper adds a named child to the given parent, sets its
// layout hints and returns the part the caller goes on to change. Larger widgets are put together
// from smaller ones: Term goes through Text, and TitledCard through Box, Icon and Term.
engine::Node* Box(engine::Node& parent, const std::string& name, engine::Layout::Kind kind,
                  const std::string& style) {
    auto* n = parent.AddChild(name);
    n->layout.kind = kind;
    n->layout.style = style;
    return n;
}

engine::Label* Text(engine::Node& parent, const std::string& name, const std::string& text,
                    engine::FontRole font, engine::Color color, engine::TextAlign align) {
    auto* l = parent.AddChild(name)->Add<engine::Label>(text);
    l->font = font;
    l->color = color;
    l->align = align;
    return l;
}

engine::Label* Term(engine::Node& parent, const std::string& name, const std::string& term,
                    engine::FontRole font, engine::Color color, engine::TextAlign align) {
    auto* l = Text(parent, name, {}, font, color, align);
    l->SetTerm(term);
    return l;
}

engine::Image* Icon(engine::Node& parent, const std::string& name, const std::string& picture, float size) {
    auto* n = parent.AddChild(name);
    n->layout.width = size;
    n->layout.height = size;
    return n->Add<engine::Image>(picture);
}

// The caller gets the fill so that it can set fillAmount; the track is the parent of the fill's
// node. A new bar is empty until that is done.
engine::Image* Bar(engine::Node& parent, const std::string& name, engine::Color fill, float height) {
    auto* track = parent.AddChild(name);
    track->layout.kind = engine::Layout::Kind::Overlay;
    track->layout.height = height;
    track->layout.background = engine::Color::Hex(0x0B0A10, 0.85f);
    // Half the height as radius gives round ends: a bar 12 high gets 6. The fill uses the same
    // radius so that its corners match the track's.
    track->layout.corner = height / 2;
    track->layout.style = "bar";
    auto* img = track->AddChild("Fill")->Add<engine::Image>();
    img->color = fill;
    img->fillAmount = 0.f;
    img->node()->layout.corner = height / 2;
    return img;
}

engine::Button* TermButton(engine::Node& parent, const std::string& name, const std::string& term,
                           const std::string& picture, const std::string& style) {
    auto* n = parent.AddChild(name);
    n->layout.kind = engine::Layout::Kind::Horizontal;
    n->layout.style = style;
    n->layout.align = engine::Layout::Align::Center;
    n->layout.justify = engine::Layout::Align::Center;
    n->layout.spacing = 6;
    n->layout.padding = 8;
    auto* b = n->Add<engine::Button>();
    // Picture and term are both optional, and an empty string leaves that child out. Code that
    // looks up "Label" must therefore expect none on a button made without a term.
    if (!picture.empty()) Icon(*n, "Icon", picture, 28);
    if (!term.empty())
        Term(*n, "Label", term, engine::FontRole::Body, colors::Text, engine::TextAlign::Center);
    return b;
}

engine::Group* AddGroup(engine::Node& node, bool visible) {
    auto* g = node.Add<engine::Group>();
    // All three values follow `visible`, so a hidden group is transparent and takes no input
    // either. Code that shows it later has to change all three.
    g->alpha = visible ? 1.f : 0.f;
    g->interactable = visible;
    g->blocksRaycasts = visible;
    return g;
}

engine::Node* TitledCard(engine::Node& parent, const std::string& name, const std::string& titleTerm,
                         const std::string& picture, float padding, float listSpacing) {
    auto* card = Box(parent, name, engine::Layout::Kind::Vertical, "card");
    card->layout.padding = padding;
    card->layout.spacing = 8;
    auto* head = Box(*card, "Title", engine::Layout::Kind::Horizontal);
    head->layout.spacing = 8;
    head->layout.align = engine::Layout::Align::Center;
    Icon(*head, "Icon", picture, 26);
    Term(*head, "Text", titleTerm, engine::FontRole::Title, colors::Gold);
    auto* list = Box(*card, "List", engine::Layout::Kind::Vertical);
    // listSpacing parts only the rows the caller adds; the gap between the head and the list is
    // the card's own spacing of 8.
    list->layout.spacing = listSpacing;
    return list;
}

}  // namespace kit
