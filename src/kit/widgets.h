// Small helpers that make common widget nodes with their layout hints, and the shared palette.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"

namespace kit {

// Palette shared by all screens.
namespace colors {
inline const engine::Color Text = engine::Color::Hex(0xF3E9D2);
inline const engine::Color Muted = engine::Color::Hex(0xB8A98C);
inline const engine::Color Gold = engine::Color::Hex(0xFFD15C);
inline const engine::Color Silver = engine::Color::Hex(0xD9DEE8);
inline const engine::Color Health = engine::Color::Hex(0xD8433B);
inline const engine::Color Experience = engine::Color::Hex(0x58B4F0);
inline const engine::Color HeroLevel = engine::Color::Hex(0x9B6BE0);
inline const engine::Color Good = engine::Color::Hex(0x6FD16B);
inline const engine::Color Bad = engine::Color::Hex(0xF0605A);
inline const engine::Color Panel = engine::Color::Hex(0x1E1A2B);
inline const engine::Color Card = engine::Color::Hex(0x2B2540);
inline const engine::Color Background = engine::Color::Hex(0x13111C);
}  // namespace colors

engine::Node* Box(engine::Node& parent, const std::string& name,
                  engine::Layout::Kind kind = engine::Layout::Kind::Vertical, const std::string& style = {});
engine::Label* Text(engine::Node& parent, const std::string& name, const std::string& text,
                    engine::FontRole font = engine::FontRole::Body, engine::Color color = colors::Text,
                    engine::TextAlign align = engine::TextAlign::Left);
engine::Label* Term(engine::Node& parent, const std::string& name, const std::string& term,
                    engine::FontRole font = engine::FontRole::Body, engine::Color color = colors::Text,
                    engine::TextAlign align = engine::TextAlign::Left);
engine::Image* Icon(engine::Node& parent, const std::string& name, const std::string& picture, float size);
// A horizontal bar: a dark track with a filled image; returns the fill image.
engine::Image* Bar(engine::Node& parent, const std::string& name, engine::Color fill, float height);
// A button node with a picture and a label of a term; the label node is named "Label".
engine::Button* TermButton(engine::Node& parent, const std::string& name, const std::string& term,
                           const std::string& picture = {}, const std::string& style = "primary");
engine::Group* AddGroup(engine::Node& node, bool visible);
// A card headed by an icon and a title term, over a vertical list; returns the list (the card's
// "List" child; the head is "Title" with "Icon" and "Text").
engine::Node* TitledCard(engine::Node& parent, const std::string& name, const std::string& titleTerm,
                         const std::string& picture, float padding, float listSpacing);

}  // namespace kit
