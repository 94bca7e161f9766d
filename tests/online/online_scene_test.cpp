// Online play through the whole scene against a real service: sign-in, the daily and fame boards,
// milestones, guilds, and a service that goes away and comes back.
#ifdef WAYFARER_SERVER_BINARY

#include <algorithm>

#include "online/guild_controller.h"
#include "online/guild_parent.h"
#include "online/leaderbord_reward.h"
#include "online/player_score_prefab.h"
#include "online/playfab_leaderboard_manager.h"
#include "online/world_explore_manager.h"
#include "online_fixture.h"
#include "scene/game_settings.h"

namespace online_test {
namespace {

// Plays the whole game against a real service by pressing buttons and reading labels through node
// paths, and often asks the service through a second account whether it holds what the screen
// shows. Requests are answered while frames run, so a press or a direct call has to be settled
// before its result is read. The fake clock, the data folder and the backend belong to the fixture
// and outlive a restart, which lets a test change the date while the game is closed. The smaller
// fixtures set their address or offline flag before the base SetUp, since that launches the game.
constexpr const char* kMapButton =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Map";
// Both prefixes end in a slash, so a child path is appended directly.
constexpr const char* kBoard = "MainCanvas/Screen/LogCanvas/";
constexpr const char* kGuild = "MainCanvas/Screen/FameCanvas/";

// A copy of what a board row shows, which stays valid when the board rebuilds its nodes. The
// reward label can hold text while hidden, so its visibility is kept apart from its text.
struct Row {
    std::string place, name, score, fame;
    bool fameShown;
};

struct OnlineScene : OnlineGame {
    // The ranking button sits on the world log, so the map has to be opened first. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    void OpenBoard() {
        ASSERT_TRUE(Press(kMapButton));
        ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/Header/Ranking"));
        Settle();
    }
    void OpenGuild() {
        ASSERT_TRUE(Press(kMapButton));
        ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/Header/Guild"));
        Settle();
    }
    // Looked up on each call because a restart destroys the old game and its components with it.
    PlayfabLeaderboardManager* Board() {
        return app->runtime().FindObjectOfType<PlayfabLeaderboardManager>();
    }
    // Keeps the order of the board. The nodes must carry a PlayerScorePrefab, as there is no null
    // check.
    std::vector<Row> Rows(const std::vector<engine::Node*>& scores) {
        std::vector<Row> out;
        for (engine::Node* n : scores) {
            auto* p = n->Get<PlayerScorePrefab>();
            out.push_back({p->PlayerPlace->text(), p->PlayerName->text(), p->PlayerScore->text(),
                           p->PlayerReward->text(), p->PlayerReward->node()->activeSelf()});
        }
        return out;
    }
    // A guild row's name and action buttons of a list.
    std::vector<std::string> Names(const std::string& list) {
        std::vector<std::string> out;
        // A destroyed row can still be among the children, so it is skipped here and in RowNamed;
        // otherwise a removed member would seem to be still listed.
        for (auto& c : Find(list)->children())
            if (!c->destroyed()) out.push_back(c->Find("Text/Name")->Get<engine::Label>()->text());
        return out;
    }
    // Returns the first match, or null when no row has the name, which the tests also use to prove
    // a removal. The list owns the node, so look it up again after a refresh.
    engine::Node* RowNamed(const std::string& list, const std::string& name) {
        for (auto& c : Find(list)->children())
            if (!c->destroyed() && c->Find("Text/Name")->Get<engine::Label>()->text() == name) return c.get();
        return nullptr;
    }
    // Works like Press, but starts from a row found by its label instead of a full path. A null
    // row is recorded as a failure, so the result of RowNamed can be passed straight in.
    bool PressIn(engine::Node* row, const std::string& child) {
        if (!row) {
            ADD_FAILURE() << "no row";
            return false;
        }
        const bool pressed = row->Find(child)->Get<engine::Button>()->Click();
        app->Advance(0.05);
        Settle();
        return pressed;
    }
};

TEST_F(OnlineScene, SignsInOnceAndTheSameDeviceKeepsItsAccount) {
    ASSERT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    ASSERT_TRUE(Player::entityId.has_value());
    // Copied, because the restart below signs in again and sets the static field anew.
    const std::string entity = *Player::entityId;
    EXPECT_EQ(Player::entityType, "player");
    const std::string player = Login()->PlayerId();
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::SignedIn);

    // Other players read the portrait and the entity key.
    OtherPlayer other(backend.address(), "device-other-0001");
    // No keys are named in the request, and the answer has to contain both entries read below;
    // at() throws if one is missing.
    auto data = other.Call<online::GetPlayerDataResult>(&online::BackendClient::get_player_data,
                                                        online::GetPlayerDataRequest{player, {}});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data.at("ProfilePictureID").value, std::to_string(Player::PortraitID));
    EXPECT_EQ(data->data.at("EntityId").value, entity);

    // The data folder and the service both survive the restart, so the same device has to come
    // back to the same account.
    Restart();
    ASSERT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    EXPECT_EQ(Login()->PlayerId(), player);
    EXPECT_EQ(*Player::entityId, entity);
}

TEST_F(OnlineScene, TheDailyBoardRanksEveryPlayerWithTiesAndTheKillsOfThisGame) {
    // Three other players; two tie, one has no portrait data.
    OtherPlayer ana(backend.address(), "device-ana-000001"), bo(backend.address(), "device-bo-0000001"),
        cy(backend.address(), "device-cy-0000001");
    ana.Name("Ana");
    ana.Publish({{"ProfilePictureID", "2"}});
    ana.Stat("MonsterKilled", 60);
    bo.Name("Bo the Bold");
    bo.Publish({{"ProfilePictureID", "not a number"}});
    bo.Stat("MonsterKilled", 12);
    cy.Stat("MonsterKilled", 12);

    Kill(1);
    // Read after the fight, since one step of play may bring more than one kill. It has to stay
    // below 12 for this player to come last.
    const int mine = Player::todayMonsterKilled;
    ASSERT_LT(mine, 12);
    OpenBoard();
    auto* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->LeaderboardCanvas->alpha, 1.f);
    EXPECT_FALSE(Shown(std::string(kBoard) + "Status")) << "signed in: no notice";
    const auto rows = Rows(board->Scores);
    ASSERT_EQ(rows.size(), 4u);
    // The service counts positions from 0 and the board shows them from 1. Scores of 60, 12, 12
    // and this game's few kills give places 1, 2, 2 and 4: the place after a tie is skipped.
    EXPECT_EQ(rows[0].place, "1");
    EXPECT_EQ(rows[0].name, "Ana");
    EXPECT_EQ(rows[0].score, "60");
    EXPECT_EQ(rows[0].fame, "+15 fame") << "tiers of 10 and 50 kills";
    // The tie shares place 2; the player without a portrait shows under a stand-in name.
    EXPECT_EQ(rows[1].place, "2");
    EXPECT_EQ(rows[2].place, "2");
    const auto& bots = board->PlayerBots;
    // The order within a tie is not relied on, so the two rows are told apart by name.
    const bool boFirst = rows[1].name == "Bo the Bold";
    const Row& boRow = boFirst ? rows[1] : rows[2];
    const Row& cyRow = boFirst ? rows[2] : rows[1];
    EXPECT_EQ(boRow.name, "Bo the Bold");
    EXPECT_EQ(boRow.fame, "+5 fame");
    EXPECT_NE(std::find(bots.begin(), bots.end(), cyRow.name), bots.end()) << cyRow.name;
    // Without player data the row keeps its place but shows no score and no fame, although the
    // account has 12 kills on the service.
    EXPECT_EQ(cyRow.score, "");
    EXPECT_EQ(cyRow.fame, "+0 fame");
    EXPECT_EQ(rows[3].place, "4");
    EXPECT_EQ(rows[3].score, std::to_string(mine)) << "this game's kills reached the board";

    // The next tier and the countdown.
    EXPECT_EQ(TextOf(std::string(kBoard) + "Pages/Daily/Info/Desc"),
              "Defeat " + std::to_string(10 - mine) + " more monster" + (10 - mine == 1 ? "" : "s") +
                  " today for 5 more fame.");
    const std::string timer = TextOf(std::string(kBoard) + "Pages/Daily/Info/Timer/Value");
    // The expected text is worked out from the same fake clock that the label reads, so real time
    // spent in the test does not matter.
    EXPECT_EQ(timer, "New day in " + PlayfabLeaderboardManager::TimeLeftInDay(engine::UtcNow()));
}

TEST_F(OnlineScene, OneCountdownRunsHoweverOftenTheBoardIsShown) {
    for (int i = 0; i < 3; ++i) {
        OpenBoard();
        ASSERT_TRUE(Press("MainCanvas/Screen/LogCanvas/Header/Close"));
    }
    // A countdown started at each opening would have left three running here.
    EXPECT_EQ(Board()->RunningCoroutines(), 1u);
    // The label follows the clock.
    OpenBoard();
    const std::string before = TextOf(std::string(kBoard) + "Pages/Daily/Info/Timer/Value");
    // Moving the clock changes the time of day but redraws nothing; the frames that follow give
    // the countdown its next tick.
    clock->AdvanceSeconds(61);
    app->Advance(1.1);
    EXPECT_NE(TextOf(std::string(kBoard) + "Pages/Daily/Info/Timer/Value"), before);
}

TEST_F(OnlineScene, AMilestoneIsPaidOnceAndStaysClaimedInTheSave) {
    // 120 lies between the milestones of 100 and 250, so one can be claimed and the next cannot.
    Player::MonstersKilled = 120;
    const int gold = Player::PlayerGold, silver = Player::PlayerSilver;
    OpenBoard();
    ASSERT_TRUE(Press(std::string(kBoard) + "Tabs/Milestones"));
    const std::string list = std::string(kBoard) + "Pages/Milestones/List/";
    EXPECT_EQ(TextOf(std::string(kBoard) + "Pages/Milestones/Head/Counter"), "Monsters defeated: 120");
    EXPECT_EQ(TextOf(list + "Kills_100/Text/Req"), "100 monsters");
    EXPECT_EQ(TextOf(list + "Kills_100/Text/Gold/Value"), "300 gold");
    EXPECT_FALSE(Find(list + "Kills_250/Claim")->Get<engine::Button>()->interactable) << "too few kills";

    ASSERT_TRUE(Press(list + "Kills_100/Claim"));
    EXPECT_EQ(Player::PlayerGold, gold + 300);
    EXPECT_EQ(Player::PlayerSilver, silver + 500);
    // Press reports a failure of its own only when the button is missing, so false here means that
    // the click was refused. The unchanged gold below confirms that nothing was paid again.
    EXPECT_FALSE(Press(list + "Kills_100/Claim")) << "claimed: the button is off";
    EXPECT_EQ(Player::PlayerGold, gold + 300);

    Restart();
    // The claim is stored by the milestone's id and has to come back from the save.
    EXPECT_TRUE(Player::UnlockedLeaderboard_MonsterKiller_Reward->contains("Kills_100"));
    // Raised after the restart so that the milestone of 500 can be claimed while the one of 100 is
    // still marked as taken.
    Player::MonstersKilled = 600;
    OpenBoard();
    ASSERT_TRUE(Press(std::string(kBoard) + "Tabs/Milestones"));
    EXPECT_FALSE(Find(list + "Kills_100/Claim")->Get<engine::Button>()->interactable);
    // A claimed milestone also shows an open chest, so the state can be seen without trying the
    // button.
    EXPECT_EQ(Find(list + "Kills_100/Chest")->Get<engine::Image>()->picture, "UI/Online/ChestOpen");
    // A milestone with gold and an item: both arrive.
    const auto items = Player::Inventory->size();
    ASSERT_TRUE(Press(list + "Kills_500/Claim"));
    ASSERT_EQ(Player::Inventory->size(), items + 1);
    EXPECT_EQ(Player::Inventory->back()->name, "LOOT_SWORD_BROADSWORD");
    // The item must arrive with an id of its own, not merely as a name in the list.
    EXPECT_NE(Player::Inventory->back()->id, 0);
}

TEST_F(OnlineScene, AGuildIsFoundedAnApplicantAcceptedAndAMemberLeaves) {
    OpenGuild();
    EXPECT_TRUE(Shown(std::string(kGuild) + "Body/Join"));
    EXPECT_FALSE(Shown(std::string(kGuild) + "Body/MyGuild"));
    // A name the check refuses is never sent.
    auto* name = Find(std::string(kGuild) + "Body/Join/Create/Name")->Get<engine::TextInput>();
    name->SetText("ab");
    ASSERT_TRUE(Press(std::string(kGuild) + "Body/Join/Create/Found"));
    // Two characters are too few. The key that the name check returns appears here as its English
    // text.
    EXPECT_EQ(TextOf(std::string(kGuild) + "Message"), "A guild name has 3 to 40 characters.");
    name->SetText("Murgia Rangers");
    ASSERT_TRUE(Press(std::string(kGuild) + "Body/Join/Create/Found"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Message"), "Your guild is founded.");
    ASSERT_TRUE(Shown(std::string(kGuild) + "Body/MyGuild"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Body/MyGuild/Top/Names/Name"), "Murgia Rangers");
    EXPECT_EQ(TextOf(std::string(kGuild) + "Body/MyGuild/Top/Names/Role"), "Leader");

    // Another player finds the guild through the boards and asks to join.
    auto* guild = app->runtime().FindObjectOfType<GuildParent>();
    // The id is copied because the requests sent by the other account need it; an empty one would
    // make them meaningless.
    const std::string group = guild->MyGuild();
    ASSERT_FALSE(group.empty());
    OtherPlayer ana(backend.address(), "device-ana-000002");
    ana.Name("Ana");
    // The score puts her on the daily board, and her public data gives her entity id and the group
    // she wants. The application itself is the separate call that follows.
    ana.Stat("MonsterKilled", 3);
    ana.Publish({{"EntityId", ana.login.entity.id}, {"GuildApplication", group}});
    ASSERT_TRUE(
        ana.Call<online::GroupEntityResult>(&online::BackendClient::apply_to_group,
                                            online::GroupEntityRequest{{group, "group"}, ana.login.entity}));
    // Her calls went straight to the service, so the game learns of them only when it fetches
    // again.
    ASSERT_TRUE(Press(std::string(kGuild) + "Header/Refresh"));
    const std::string applicants = std::string(kGuild) + "Body/MyGuild/Applicants/List";
    ASSERT_EQ(Names(applicants), std::vector<std::string>{"Ana"});
    // The same child path does different things depending on the list: it accepts an applicant
    // here, removes a member further down and asks to join in the directory.
    ASSERT_TRUE(PressIn(RowNamed(applicants, "Ana"), "Action"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Message"), "The player has joined your guild.");
    // Asked from her own account, so the membership is confirmed by the service and not only by
    // the list on the screen.
    auto listed = ana.Call<online::ListMembershipResult>(&online::BackendClient::list_membership,
                                                         online::ListMembershipRequest{ana.login.entity});
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->groups.size(), 1u);
    EXPECT_EQ(listed->groups[0].group_name, "Murgia Rangers");
    const std::string members = std::string(kGuild) + "Body/MyGuild/Members";
    EXPECT_TRUE(Names(applicants).empty());
    ASSERT_NE(RowNamed(members, "Ana"), nullptr);

    // The leader removes her, then disbands the guild.
    ASSERT_TRUE(PressIn(RowNamed(members, "Ana"), "Action"));
    // Removal is checked on both sides: the row is gone from the game, and the service lists no
    // group for her.
    EXPECT_EQ(RowNamed(members, "Ana"), nullptr);
    listed = ana.Call<online::ListMembershipResult>(&online::BackendClient::list_membership,
                                                    online::ListMembershipRequest{ana.login.entity});
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->groups.empty());
    ASSERT_TRUE(Press(std::string(kGuild) + "Body/MyGuild/Leave"));
    EXPECT_FALSE(Shown(std::string(kGuild) + "Body/MyGuild"));
    EXPECT_TRUE(Shown(std::string(kGuild) + "Body/Join"));
}

TEST_F(OnlineScene, TheGameAsksToJoinAnotherPlayersGuildIsAcceptedAndLeaves) {
    OtherPlayer cy(backend.address(), "device-cy-0000002");
    cy.Name("Cy");
    // The fame score puts this account on a board, and the public data published below carries the
    // guild's id and name that the directory shows.
    cy.Stat("Best Players", 40);
    auto created = cy.Call<online::CreateGroupResult>(
        &online::BackendClient::create_group, online::CreateGroupRequest{"Valmora Wardens", cy.login.entity});
    ASSERT_TRUE(created);
    cy.Publish(
        {{"EntityId", cy.login.entity.id}, {"GuildId", created->group.id}, {"GuildName", "Valmora Wardens"}});

    OpenGuild();
    const std::string directory = std::string(kGuild) + "Body/Join/Directory/List";
    ASSERT_EQ(Names(directory), std::vector<std::string>{"Valmora Wardens"});
    EXPECT_FALSE(Shown(std::string(kGuild) + "Body/Join/Directory/Empty"));
    ASSERT_TRUE(PressIn(RowNamed(directory, "Valmora Wardens"), "Action"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Message"), "Asked to join");
    // The leader's account has to accept. The request pairs the group key from the creation answer
    // with the entity of the player in this game.
    ASSERT_TRUE(cy.Call<online::GroupEntityResult>(
        &online::BackendClient::accept_group_application,
        online::GroupEntityRequest{created->group, {*Player::entityId, "player"}}));

    // The acceptance happened outside the game, so the guild view changes only after a refresh.
    ASSERT_TRUE(Press(std::string(kGuild) + "Header/Refresh"));
    ASSERT_TRUE(Shown(std::string(kGuild) + "Body/MyGuild"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Body/MyGuild/Top/Names/Name"), "Valmora Wardens");
    EXPECT_EQ(TextOf(std::string(kGuild) + "Body/MyGuild/Top/Names/Role"), "Member");
    EXPECT_FALSE(Shown(std::string(kGuild) + "Body/MyGuild/Applicants")) << "only the leader accepts";

    ASSERT_TRUE(Press(std::string(kGuild) + "Body/MyGuild/Leave"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Message"), "You are no longer in the guild.");
    EXPECT_FALSE(Shown(std::string(kGuild) + "Body/MyGuild"));
    // The request names the game's own entity, so the other account can ask the service whether
    // the membership really ended.
    auto listed =
        cy.Call<online::ListMembershipResult>(&online::BackendClient::list_membership,
                                              online::ListMembershipRequest{{*Player::entityId, "player"}});
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->groups.empty());
}

TEST_F(OnlineScene, AServiceThatGoesAwayIsToldAndTheGameRecoversWhenItIsBack) {
    // Kept so that the service can return on the port the running game already uses.
    const int port = backend.port();
    backend.Stop();
    // Play goes on: the kills of the fights while the service is away are not queued.
    Kill(1);
    OpenBoard();
    Settle();
    EXPECT_EQ(TextOf(std::string(kBoard) + "Status/Text"),
              "The game service cannot be reached. Trying again…");
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::Unreachable);

    backend.Start(port);
    Kill(1);  // the next kill online sends the day's total
    // The board was opened during the outage; closing and opening it again makes it load once
    // more.
    ASSERT_TRUE(Press("MainCanvas/Screen/LogCanvas/Header/Close"));
    OpenBoard();
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::SignedIn);
    EXPECT_FALSE(Shown(std::string(kBoard) + "Status"));
    const auto rows = Rows(Board()->Scores);
    ASSERT_EQ(rows.size(), 1u);
    // A kill sends the day's total and not an increment, so the first kill after the outage also
    // brings in those won while the service was away.
    EXPECT_EQ(rows[0].score, std::to_string(Player::todayMonsterKilled));
}

TEST_F(OnlineScene, TheFameOfTheDayThatEndedGoesToTheFameBoardAtTheNextSignIn) {
    // The last kill on 31 December (UTC) after a long day, the game opened again on 1 January.
    clock->SetUtc(engine::DateTime::FromParts(2026, 12, 31, 23, 30, 0, 0, engine::DateTimeKind::Utc));
    // The fight takes place on the 31st by the fake clock, and only then is the count raised, so
    // that the total belongs to that day.
    Kill(1);
    Player::todayMonsterKilled = 60;
    Restart();
    EXPECT_EQ(Player::todayMonsterKilled, 60) << "the same UTC day: nothing is sent";
    // The clock moves while no game is running, so the new day has to be noticed at launch from
    // what was saved. The following test covers the change during play.
    app->Quit();
    app.reset();
    clock->SetUtc(engine::DateTime::FromParts(2027, 1, 1, 0, 10, 0, 0, engine::DateTimeKind::Utc));
    Start();
    EXPECT_EQ(Player::todayMonsterKilled, 0);
    ASSERT_TRUE(Press(kMapButton));
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/FameBoard/Header/Toggle"));
    auto* world = app->runtime().FindObjectOfType<WorldExploreManager>();
    EXPECT_EQ(world->state, WorldExploreManager::State::isFullSize);
    world->RefreshFameLeader();
    Settle();
    const auto rows = Rows(world->Scores);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].place, "1");
    // 60 kills pass the tiers of 10 and 50, so the board receives 5 + 10 = 15 fame and not the
    // number of kills.
    EXPECT_EQ(rows[0].score, "15") << "the tiers of 10 and 50 kills";
    // The fame board uses the same row as the daily board but hides its reward label, since the
    // score is already fame.
    EXPECT_FALSE(rows[0].fameShown);
}

TEST_F(OnlineScene, ADayThatEndsWhileTheGameRunsSendsItsFame) {
    clock->SetUtc(engine::DateTime::FromParts(2026, 12, 31, 23, 59, 0, 0, engine::DateTimeKind::Utc));
    Kill(1);
    Player::todayMonsterKilled = 12;
    // The day is stamped together with the count, so the 12 kills belong to the 31st before the
    // clock moves 65 seconds into the new year.
    Player::todayMonsterKilledDay = engine::UtcNow();
    clock->SetUtc(engine::DateTime::FromParts(2027, 1, 1, 0, 0, 5, 0, engine::DateTimeKind::Utc));
    app->Advance(1.5);
    Settle();
    EXPECT_EQ(Player::todayMonsterKilled, 0);
    OtherPlayer other(backend.address(), "device-other-0003");
    auto fame = other.Call<online::GetLeaderboardResult>(
        &online::BackendClient::get_leaderboard, online::GetLeaderboardRequest{"Best Players", 0, 10});
    ASSERT_TRUE(fame);
    ASSERT_EQ(fame->leaderboard.size(), 1u);
    EXPECT_EQ(fame->leaderboard[0].player_id, Login()->PlayerId());
    // The fame has to be worked out before the count is reset. 12 kills reach only the first tier,
    // worth 5; after the reset the result would be 0.
    EXPECT_EQ(fame->leaderboard[0].stat_value, 5) << "the fame of 12 kills, not of none";
}

TEST_F(OnlineScene, ARankingRewardOfTodayIsPaidOnceOnTheWelcomeBackScreen) {
    auto reward = std::make_shared<LeaderboardData>();
    // Dated today, because the test is about a reward of the current day. It is added before the
    // quit, so it also has to survive the save.
    reward->RewardData = engine::UtcNow();
    reward->type = LeaderboardData::rewardType::fame;
    reward->Reward = 25;
    Player::LeaderboardData->push_back(reward);
    // Away for an hour with the first skill (the welcome-back screen needs it).
    Kill(1);
    app->Quit();
    app.reset();
    // The fixture's clock starts at 04:26:40 UTC, so one more hour gives an absence to reward
    // without leaving the day of the ranking reward.
    clock->AdvanceSeconds(3600);
    // Popups are kept because Start would otherwise close the welcome-back window before it can be
    // read.
    Start(true);
    ASSERT_TRUE(Shown("Popups/WelcomeBack"));
    ASSERT_TRUE(Shown("Popups/WelcomeBack/Ranking"));
    EXPECT_EQ(TextOf("Popups/WelcomeBack/Ranking/Fame"), "Ranking reward: 25 fame");
    ASSERT_TRUE(Press("Popups/WelcomeBack/Ranking/Claim"));
    EXPECT_FALSE(Shown("Popups/WelcomeBack/Ranking"));
    EXPECT_TRUE(Shown("Popups/WelcomeBack/Reward")) << "the offline reward is still there to claim";
    // The entry is removed on payment, so a later launch finds nothing to pay.
    EXPECT_TRUE(Player::LeaderboardData->empty()) << "paid once";
    OtherPlayer other(backend.address(), "device-other-0004");
    auto fame = other.Call<online::GetLeaderboardResult>(
        &online::BackendClient::get_leaderboard, online::GetLeaderboardRequest{"Best Players", 0, 10});
    ASSERT_TRUE(fame);
    ASSERT_EQ(fame->leaderboard.size(), 1u);
    EXPECT_EQ(fame->leaderboard[0].stat_value, 25);
}

struct ServiceLate : OnlineGame {
    void SetUp() override {
        // Stopped before the launch, but its address is still given to the game, so the sign-in
        // fails because nothing answers and not because no address is set.
        late.Stop();
        address = late.address();
        OnlineGame::SetUp();
    }
    testing_support::LiveBackend late;
};

TEST_F(ServiceLate, TheSignInIsRetriedWithoutHoldingPlayAndSucceedsOnceTheServiceIsUp) {
    EXPECT_FALSE(PlayFabLogIn::isPlayFabLoggedIn);
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::Unreachable);
    // Play goes on meanwhile.
    Kill(1);
    late.Start(late.port());
    // Forty steps of an eighth of the longest wait make five full waits of game time at most.
    // Small steps end the loop soon after the sign-in succeeds.
    for (int i = 0; i < 40 && !PlayFabLogIn::isPlayFabLoggedIn; ++i) {
        app->Advance(PlayFabLogIn::kMaxRetry / 8, 0.05);
        Settle();
    }
    EXPECT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::SignedIn);
}

TEST_F(OnlineScene, TheFameBoardRefreshesOnItsOwnEvery1000Seconds) {
    auto* world = app->runtime().FindObjectOfType<WorldExploreManager>();
    ASSERT_NE(world, nullptr);
    // The launch has already loaded the board once, so what appears later must come from a new
    // load.
    EXPECT_TRUE(world->Scores.empty()) << "nobody has fame yet";
    OtherPlayer ana(backend.address(), "device-ana-000005");
    ana.Publish({{"ProfilePictureID", "1"}});
    ana.Stat("Best Players", 30);
    // The sign-in came in the first frame; the fixture has played 6 s since.
    app->Advance(PlayfabLeaderboardManager::kAutomaticRefreshSeconds - 6 - 10, 0.1);
    Settle();
    EXPECT_TRUE(world->Scores.empty()) << "not yet";
    // The two advances stand on either side of the refresh: 6 s already played plus the first one
    // end 10 s before it, and 20 s more end 10 s after it.
    app->Advance(20, 0.1);
    Settle();
    ASSERT_EQ(Rows(world->Scores).size(), 1u);
    EXPECT_EQ(Rows(world->Scores)[0].score, "30");
}

TEST_F(OnlineScene, GuildTablesFollowTheAnswers) {
    auto* controller = app->runtime().FindObjectOfType<GuildController>();
    ASSERT_NE(controller, nullptr);
    const auto me = GuildController::EntityKeyMaker(*Player::entityId, *Player::entityType);
    // True means only that the request was sent. The tables change when the answer is handled, so
    // Settle comes before they are read.
    ASSERT_TRUE(controller->CreateGroup("Karsthal Watch", me));
    Settle();
    ASSERT_EQ(controller->GroupNameById.size(), 1u);
    // Copied, because deleting the group erases the table entry that holds this key.
    const std::string group = controller->GroupNameById.begin()->first;
    // An invited player is a member at once: the inviter accepts on its behalf.
    OtherPlayer bo(backend.address(), "device-bo-0000005");
    ASSERT_TRUE(controller->InviteToGroup(group, bo.login.entity));
    Settle();
    // A pair is the entity id first and the group second.
    EXPECT_TRUE(controller->EntityGroupPairs.contains({bo.login.entity.id, group}));
    auto listed = bo.Call<online::ListMembershipResult>(&online::BackendClient::list_membership,
                                                        online::ListMembershipRequest{bo.login.entity});
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->groups.size(), 1u);
    // Listing twice keeps one pair and one name.
    ASSERT_TRUE(controller->ListGroups(me));
    ASSERT_TRUE(controller->ListGroups(me));
    // All three requests are sent before an answer is handled, so the repeated results overlap and
    // still must not add up.
    ASSERT_TRUE(controller->ListGroups(bo.login.entity));
    Settle();
    // One pair for the founder and one for the invited player, both in the same group, which has a
    // single name.
    EXPECT_EQ(controller->EntityGroupPairs.size(), 2u);
    EXPECT_EQ(controller->GroupNameById.size(), 1u);
    // Deleting drops every pair of the group, whoever the member.
    ASSERT_TRUE(controller->DeleteGroup(group));
    Settle();
    EXPECT_TRUE(controller->EntityGroupPairs.empty());
    EXPECT_TRUE(controller->GroupNameById.empty());
    // A refusal changes nothing.
    ASSERT_TRUE(controller->KickMember(group, bo.login.entity));
    Settle();
    EXPECT_TRUE(controller->EntityGroupPairs.empty());
}

struct NoService : OnlineGame {
    void SetUp() override {
        // It must be assigned and not left unset: for an unset address the base fixture would use
        // the live backend.
        address = "";
        OnlineGame::SetUp();
    }
};

TEST_F(NoService, EveryOnlineScreenSaysSoAndNothingIsSent) {
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::Off);
    EXPECT_FALSE(PlayFabLogIn::isPlayFabLoggedIn);
    const std::string off =
        "Online play is off: set the game service address in the options to play with others.";
    ASSERT_TRUE(Press(kMapButton));
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/FameBoard/Header/Toggle"));
    EXPECT_TRUE(Shown("MainCanvas/Screen/WorldLog/FameBoard/Body/Status"));
    EXPECT_EQ(TextOf("MainCanvas/Screen/WorldLog/FameBoard/Body/Status/Text"), off);
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/Header/Ranking"));
    EXPECT_TRUE(Shown(std::string(kBoard) + "Status"));
    EXPECT_EQ(TextOf(std::string(kBoard) + "Status/Text"), off);
    EXPECT_TRUE(app->runtime().FindObjectOfType<PlayfabLeaderboardManager>()->Scores.empty());
    ASSERT_TRUE(Press(kMapButton));
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/Header/Guild"));
    EXPECT_TRUE(Shown(std::string(kGuild) + "Status"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Status/Text"), off);
    // A guild request before any sign-in is refused in the game, never sent with an unset key.
    Find(std::string(kGuild) + "Body/Join/Create/Name")->Get<engine::TextInput>()->SetText("Lone Wolves");
    // This name would pass the name check, so the refusal has to come from the missing sign-in.
    ASSERT_TRUE(Press(std::string(kGuild) + "Body/Join/Create/Found"));
    EXPECT_EQ(TextOf(std::string(kGuild) + "Message"), "Not signed in to the game service yet.");
    EXPECT_EQ(Login()->Pending(), 0u);
    // When signed in, a kill sends the day's total; here it must leave no call waiting.
    Kill(1);
    EXPECT_EQ(Login()->Pending(), 0u);
}

TEST_F(NoService, TheAddressSetInTheOptionsIsCheckedKeptAndUsedAtOnce) {
    ASSERT_TRUE(Press("MainCanvas/TopBar/Row/Options"));
    auto* input = Find("Popups/Options/Body/Backend/Edit/Address")->Get<engine::TextInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->text(), "");
    // Host and port are fine but the scheme is missing, which is the fault the message has to
    // name.
    input->SetText("game.example.org:8470");
    ASSERT_TRUE(Press("Popups/Options/Body/Backend/Edit/Save"));
    EXPECT_EQ(TextOf("Popups/Options/Body/Backend/Message"),
              "The address must start with http:// or https://.");
    // Read back from the data folder, so this checks what was stored and not what the window
    // shows.
    EXPECT_EQ(GameSettings::Load(dir.path()).backendAddress, "") << "a wrong address is not kept";
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::Off);

    // The fixture's live backend has been running all along; the game simply was not given its
    // address at launch.
    input->SetText(backend.address());
    ASSERT_TRUE(Press("Popups/Options/Body/Backend/Edit/Save"));
    Settle();
    EXPECT_EQ(TextOf("Popups/Options/Body/Backend/Message"), "Saved. Signing in to the new address.");
    EXPECT_EQ(GameSettings::Load(dir.path()).backendAddress, backend.address());
    EXPECT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    // The next start takes it from the settings.
    address.reset();
    app->Quit();
    app.reset();
    // The game is built by hand because Start would pass the live backend's address as an option
    // and hide whether the settings were read. Here the option is left at its default.
    GameOptions o;
    o.dataDir = dir.str();
    o.clock = clock;
    o.language = "en";
    app = std::make_unique<GameApp>(o);
    app->Advance(1);
    Settle();
    EXPECT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
}

struct NoNetwork : OnlineGame {
    void SetUp() override {
        // The address stays that of the running backend, so the offline flag alone has to hold
        // back the sign-in.
        offline = true;
        OnlineGame::SetUp();
    }
};

TEST_F(NoNetwork, AStartWithoutNetworkSendsNothingAndSaysSo) {
    EXPECT_EQ(Login()->state(), PlayFabLogIn::State::NoNetwork);
    EXPECT_EQ(Login()->Pending(), 0u);
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Map"));
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/FameBoard/Header/Toggle"));
    EXPECT_TRUE(Shown("MainCanvas/Screen/WorldLog/FameBoard/Body/Status"));
    EXPECT_EQ(TextOf("MainCanvas/Screen/WorldLog/FameBoard/Body/Status/Text"),
              "No network: online play is off for this session.");
    // Two of the longest retry waits pass without a sign-in. An unreachable service is tried
    // again, but this state lasts for the whole session.
    app->Advance(PlayFabLogIn::kMaxRetry * 2, 0.1);
    EXPECT_FALSE(PlayFabLogIn::isPlayFabLoggedIn);
}

}  // namespace
}  // namespace online_test

#endif
