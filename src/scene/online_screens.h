// Builds the online screens: the sign-in, the ranking screen (daily board and milestones) in
// LogCanvas, the guild panel in FameCanvas, and on the world map the fame board and the buttons
// that open the other two.
//
// Node paths:
//   MainCanvas/Screen/LogCanvas/{Header/Close, Status, Tabs/<Daily, Milestones>,
//     Pages/Daily/{Info/Title, Info/Desc, Info/Today, Info/Timer/Value, Rows/Row_N},
//     Pages/Milestones/{Counter, List/<id>/{Req, Gold, Claim}}}
//   MainCanvas/Screen/FameCanvas/{Header/Close, Status, Message, Body/MyGuild/{Name, Role, Members,
//     Applicants/List, Leave}, Body/Join/{Create/Name, Create/Found, Directory/List, Directory/Refresh}}
//   MainCanvas/Screen/WorldLog/{Header/Ranking, Header/Guild, FameBoard/{Header/Toggle, Status, Rows}}
//   row of a guild list: Row_N/{Name, Detail, Action}
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace OnlineScreens {

// Reads content/leaderboards.json; returns its fault, or empty. The world map must be built.
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace OnlineScreens
