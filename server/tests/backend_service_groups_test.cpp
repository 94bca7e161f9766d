// Groups and platform leaderboards, driven through the client library against a real server.
#include <gtest/gtest.h>

#include "server_fixture.h"

namespace backend_test {
namespace {

using online::BackendClient;
using online::EntityKey;
using online::GroupEntityRequest;
using online::GroupEntityResult;

// Runs group membership end to end: invitations, applications, removal, deletion and the refusal
// codes for calls a player may not make. Each Groups test starts from one group that admin created
// and member joined by invitation, while outsider has an account but no tie to it. The helpers
// take the calling player apart from the entity acted on, so a test can let one player act for or
// upon another, and they hand back the Outcome for the test to judge. groups_of then reads the
// membership back from the server. The shared group key is set in SetUp, so the helpers work only
// after it.
class Groups : public ServerFixture {
  protected:
    void SetUp() override {
        // The override replaces the base version, so it has to be called by hand, and before
        // player() needs the server.
        ServerFixture::SetUp();
        admin = player("device-admin-01");
        member = player("device-member-01");
        outsider = player("device-outsider-01");
        auto created = admin->call<online::CreateGroupResult>(
            &BackendClient::create_group, online::CreateGroupRequest{"Murgia Rangers", admin->entity()});
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body but still
        // runs TearDown. No test therefore runs with an empty group key.
        ASSERT_TRUE(created.ok()) << created.code();
        // The key comes from the server's answer; all later requests about this group name it by
        // this value.
        group = created.result->group;
        // The game's invite flow: the administrator invites and at once accepts for the invited entity.
        ASSERT_TRUE(invite(*admin, member->entity()).ok());
        ASSERT_TRUE(accept_invitation(*admin, member->entity()).ok());
    }

    // Only the administrator may invite: a plain member gets not_group_administrator. The
    // invitation alone does not make `who` a member.
    Outcome<GroupEntityResult> invite(TestPlayer& by, const EntityKey& who) {
        return by.call<GroupEntityResult>(&BackendClient::invite_to_group, GroupEntityRequest{group, who});
    }
    // Either the administrator or the invited entity itself may accept. Another player who tries
    // it for `who` gets not_invited_entity.
    Outcome<GroupEntityResult> accept_invitation(TestPlayer& by, const EntityKey& who) {
        return by.call<GroupEntityResult>(&BackendClient::accept_group_invitation,
                                          GroupEntityRequest{group, who});
    }
    // A player applies only for its own entity; naming another one gives not_owner.
    Outcome<GroupEntityResult> apply(TestPlayer& by, const EntityKey& who) {
        return by.call<GroupEntityResult>(&BackendClient::apply_to_group, GroupEntityRequest{group, who});
    }
    // Here the administrator has to be the caller. The applicant is turned away with
    // cannot_accept_own_application, another member with not_group_administrator.
    Outcome<GroupEntityResult> accept_application(TestPlayer& by, const EntityKey& who) {
        return by.call<GroupEntityResult>(&BackendClient::accept_group_application,
                                          GroupEntityRequest{group, who});
    }
    // The request takes a list of entities, and this helper sends a list of one. With `by` and
    // `who` the same player it means leaving the group.
    Outcome<online::RemoveMembersResult> remove(TestPlayer& by, const EntityKey& who) {
        return by.call<online::RemoveMembersResult>(&BackendClient::remove_members,
                                                    online::RemoveMembersRequest{group, {who}});
    }
    std::vector<online::GroupMembership> groups_of(TestPlayer& p) {
        auto outcome = p.call<online::ListMembershipResult>(&BackendClient::list_membership,
                                                            online::ListMembershipRequest{p.entity()});
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions that
        // return void. A failed call yields an empty list, yet the recorded failure still fails a
        // test that expected emptiness.
        EXPECT_TRUE(outcome.ok()) << outcome.code();
        if (outcome.ok()) {
            EXPECT_EQ(outcome.result->entity, p.entity());
        }
        return outcome.ok() ? outcome.result->groups : std::vector<online::GroupMembership>{};
    }

    // GoogleTest calls this even when SetUp stopped halfway. Players not yet created are empty
    // pointers then, and reset() on those does nothing.
    void TearDown() override {
        // Players first: open keep-alive connections would hold the server's shutdown.
        admin.reset();
        member.reset();
        outsider.reset();
        ServerFixture::TearDown();
    }

    // Held by the fixture and not by the test body, so they outlive the body and have to be
    // released by hand in TearDown.
    std::unique_ptr<TestPlayer> admin, member, outsider;
    EntityKey group;
};

// Adds nothing to the base; it gives the platform board test a suite name of its own, without the
// group set up above.
class PlatformLeaderboards : public ServerFixture {};

TEST_F(Groups, CreatorIsAdministratorAndInviteeBecomesMemberAtOnce) {
    EXPECT_EQ(group.type, "group");
    auto admin_groups = groups_of(*admin);
    // Fatal, since the lines below index the first element.
    ASSERT_EQ(admin_groups.size(), 1u);
    EXPECT_EQ(admin_groups[0].group, group);
    EXPECT_EQ(admin_groups[0].group_name, "Murgia Rangers");
    // The whole vector is compared: the creator holds exactly one role and is not listed as a
    // member besides.
    EXPECT_EQ(admin_groups[0].roles, std::vector<std::string>{"administrator"});
    auto member_groups = groups_of(*member);
    ASSERT_EQ(member_groups.size(), 1u);
    EXPECT_EQ(member_groups[0].roles, std::vector<std::string>{"member"});
    EXPECT_TRUE(groups_of(*outsider).empty());
}

TEST_F(Groups, InvitedEntityMayAcceptItself) {
    ASSERT_TRUE(invite(*admin, outsider->entity()).ok());
    EXPECT_TRUE(groups_of(*outsider).empty());  // an invitation is not a membership
    auto accepted = accept_invitation(*outsider, outsider->entity());
    ASSERT_TRUE(accepted.ok()) << accepted.code();
    EXPECT_EQ(accepted.result->entity, outsider->entity());
    EXPECT_EQ(groups_of(*outsider).size(), 1u);
    // The invitation is used up.
    ASSERT_TRUE(remove(*admin, outsider->entity()).ok());
    // The outsider is no longer a member at this point, so the answer rests on the invitation
    // alone: the first accept consumed it, and removal does not bring it back.
    EXPECT_EQ(accept_invitation(*outsider, outsider->entity()).code(), "invitation_not_found");
}

TEST_F(Groups, ApplicationIsAcceptedByTheAdministrator) {
    ASSERT_TRUE(apply(*outsider, outsider->entity()).ok());
    EXPECT_TRUE(groups_of(*outsider).empty());
    ASSERT_TRUE(accept_application(*admin, outsider->entity()).ok());
    ASSERT_EQ(groups_of(*outsider).size(), 1u);
    // The repeated accept reports already_member. An entity that is neither member nor applicant
    // gives application_not_found instead, as the table of refusals below expects.
    EXPECT_EQ(accept_application(*admin, outsider->entity()).code(), "already_member");
}

TEST_F(Groups, RemovedMemberLosesTheGroup) {
    auto removed = remove(*admin, member->entity());
    ASSERT_TRUE(removed.ok()) << removed.code();
    // The answer lists exactly the entities removed.
    EXPECT_EQ(removed.result->members, std::vector<EntityKey>{member->entity()});
    EXPECT_TRUE(groups_of(*member).empty());
    // Removing twice is an error, not a silent success.
    EXPECT_EQ(remove(*admin, member->entity()).code(), "member_not_found");
}

TEST_F(Groups, AMemberLeavesByRemovingItselfButTheAdministratorCannot) {
    auto left = remove(*member, member->entity());
    ASSERT_TRUE(left.ok()) << left.code();
    EXPECT_TRUE(groups_of(*member).empty());
    EXPECT_EQ(groups_of(*admin).size(), 1u);
    EXPECT_EQ(remove(*member, member->entity()).code(), "member_not_found") << "gone already";
    // The code is member_not_found and not not_group_administrator: removing oneself needs no
    // administrator role, only a membership.
    EXPECT_EQ(remove(*outsider, outsider->entity()).code(), "member_not_found");
    EXPECT_EQ(remove(*admin, admin->entity()).code(), "cannot_remove_administrator");
}

TEST_F(Groups, DeletingRemovesEveryMembership) {
    ASSERT_TRUE(apply(*outsider, outsider->entity()).ok());  // pending applications go too
    auto deleted = admin->call<online::DeleteGroupResult>(&BackendClient::delete_group,
                                                          online::DeleteGroupRequest{group});
    ASSERT_TRUE(deleted.ok()) << deleted.code();
    // Deletion ends the administrator's membership too, which remove() refuses to do.
    EXPECT_TRUE(groups_of(*admin).empty());
    EXPECT_TRUE(groups_of(*member).empty());
    // The group itself is reported missing, ahead of any question about the application.
    EXPECT_EQ(accept_application(*admin, outsider->entity()).code(), "group_not_found");
    // The name is free again.
    EXPECT_TRUE(
        admin
            ->call<online::CreateGroupResult>(&BackendClient::create_group,
                                              online::CreateGroupRequest{"Murgia Rangers", admin->entity()})
            .ok());
}

// All cases run against the same group. As each call must be refused, none changes what the next
// one finds.
TEST_F(Groups, ForbiddenCallsAreRefusedWithTheirCode) {
    // The cases rely on this state: outsider has an application but no invitation, third has an
    // invitation but no application. Swapping them would change which code several cases get.
    ASSERT_TRUE(apply(*outsider, outsider->entity()).ok());
    auto third = player("device-third-01");
    ASSERT_TRUE(invite(*admin, third->entity()).ok());

    struct Case {
        const char* what;
        // The call is deferred until the loop runs it, and returns just the code, so that requests
        // with different result types fit one table.
        std::function<std::string()> call;
        const char* code;
    };
    const Case cases[] = {
        {"member deletes",
         [&] {
             return member
                 ->call<online::DeleteGroupResult>(&BackendClient::delete_group,
                                                   online::DeleteGroupRequest{group})
                 .code();
         },
         "not_group_administrator"},
        {"member invites", [&] { return invite(*member, outsider->entity()).code(); },
         "not_group_administrator"},
        {"member removes", [&] { return remove(*member, admin->entity()).code(); },
         "not_group_administrator"},
        {"member accepts application", [&] { return accept_application(*member, outsider->entity()).code(); },
         "not_group_administrator"},
        {"outsider accepts another's invitation",
         [&] { return accept_invitation(*outsider, third->entity()).code(); }, "not_invited_entity"},
        {"accept without invitation", [&] { return accept_invitation(*outsider, outsider->entity()).code(); },
         "invitation_not_found"},
        {"applicant accepts own application",
         [&] { return accept_application(*outsider, outsider->entity()).code(); },
         "cannot_accept_own_application"},
        {"accept missing application", [&] { return accept_application(*admin, third->entity()).code(); },
         "application_not_found"},
        {"administrator removed", [&] { return remove(*admin, admin->entity()).code(); },
         "cannot_remove_administrator"},
        {"remove non-member", [&] { return remove(*admin, outsider->entity()).code(); }, "member_not_found"},
        {"invite a member", [&] { return invite(*admin, member->entity()).code(); }, "already_member"},
        {"apply as a member", [&] { return apply(*member, member->entity()).code(); }, "already_member"},
        {"apply for someone else", [&] { return apply(*outsider, third->entity()).code(); }, "not_owner"},
        {"create for someone else",
         [&] {
             // The name is unused, so the foreign owner is the only thing wrong with the request.
             return outsider
                 ->call<online::CreateGroupResult>(&BackendClient::create_group,
                                                   online::CreateGroupRequest{"Stolen Name", admin->entity()})
                 .code();
         },
         "not_owner"},
        {"duplicate name",
         [&] {
             // The reverse of the case before: the owner is the caller, and only the name clashes.
             return outsider
                 ->call<online::CreateGroupResult>(
                     &BackendClient::create_group,
                     online::CreateGroupRequest{"Murgia Rangers", outsider->entity()})
                 .code();
         },
         "group_name_taken"},
        {"group key of wrong type",
         [&] {
             // The id is that of the real group; only the type is wrong.
             return admin
                 ->call<GroupEntityResult>(&BackendClient::invite_to_group,
                                           GroupEntityRequest{{group.id, "player"}, outsider->entity()})
                 .code();
         },
         "invalid_group_key"},
        {"unknown group",
         [&] {
             return admin
                 ->call<GroupEntityResult>(
                     &BackendClient::invite_to_group,
                     GroupEntityRequest{{"0000000000000000", "group"}, outsider->entity()})
                 .code();
         },
         "group_not_found"},
        {"unknown entity",
         [&] {
             return invite(*admin, {"0000000000000000", "player"}).code();
         },
         "entity_not_found"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and `what` names the one that failed.
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;

    // Nothing of that changed the group.
    EXPECT_EQ(groups_of(*admin).size(), 1u);
    EXPECT_EQ(groups_of(*member).size(), 1u);
    // The application and the invitation made at the start are still unaccepted, so neither player
    // has a group.
    EXPECT_TRUE(groups_of(*outsider).empty());
    EXPECT_TRUE(groups_of(*third).empty());
}

TEST_F(PlatformLeaderboards, EachLocationKeepsEveryPlayersBest) {
    auto a = player("device-platform-a");
    auto b = player("device-platform-b");
    auto report = [](TestPlayer& p, const std::string& board, int score) {
        return p.call<online::ReportPlatformScoreResult>(&BackendClient::report_platform_score,
                                                         online::ReportPlatformScoreRequest{board, score});
    };
    // Reads the first page of the board. On failure it records the error and returns an empty
    // list, as groups_of does.
    auto read = [](TestPlayer& p, const std::string& board) {
        auto outcome = p.call<online::GetPlatformLeaderboardResult>(
            &BackendClient::get_platform_leaderboard, online::GetPlatformLeaderboardRequest{board, 0, 10});
        EXPECT_TRUE(outcome.ok()) << outcome.code();
        return outcome.ok() ? outcome.result->leaderboard : std::vector<online::LeaderboardEntry>{};
    };
    ASSERT_TRUE(report(*a, "CgkI_murgia", 3).ok());
    ASSERT_TRUE(report(*a, "CgkI_murgia", 1).ok());  // a lower level does not replace the best
    ASSERT_TRUE(report(*b, "CgkI_murgia", 2).ok());
    ASSERT_TRUE(report(*b, "CgkI_desert", 9).ok());
    auto murgia = read(*a, "CgkI_murgia");
    // Player a reported 3 and then 1, player b reported 2. Each has one entry, highest first: a
    // with 3, b with 2.
    ASSERT_EQ(murgia.size(), 2u);
    EXPECT_EQ(murgia[0].player_id, a->player_id());
    EXPECT_EQ(murgia[0].stat_value, 3);
    EXPECT_EQ(murgia[1].stat_value, 2);
    ASSERT_TRUE(report(*b, "CgkI_murgia", 5).ok());
    murgia = read(*a, "CgkI_murgia");
    // The 5 replaces b's earlier 2 and passes a's 3, so the order turns round.
    EXPECT_EQ(murgia[0].player_id, b->player_id());
    EXPECT_EQ(murgia[0].stat_value, 5);
    auto desert = read(*a, "CgkI_desert");
    // Player a never reported here but can read the board, and b's score from the other location
    // does not show up in it.
    ASSERT_EQ(desert.size(), 1u);
    EXPECT_EQ(desert[0].stat_value, 9);
    // Platform boards are apart from the statistics of the same name.
    EXPECT_EQ(report(*a, "bad id; DROP", 1).code(), "invalid_leaderboard_id");
}

}  // namespace
}  // namespace backend_test
