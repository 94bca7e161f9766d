// BackendClient: asynchronous calls to the backend service whose handlers run on the game's main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/backend_transport.h"
#include "online/backend_types.h"

namespace online {

// Each call sends its request on a worker thread; its result handler or its
// error handler is queued and runs inside poll(), which the frame loop calls
// once per frame. Handlers never run on a worker and never after destruction.
class BackendClient {
  public:
    struct Settings {
        std::string address;  // the "backend address" setting; empty switches the backend off
        int workers = 2;
        std::chrono::milliseconds timeout{10000};
    };

    template <typename Result>
    using ResultHandler = std::function<void(const Result&)>;
    using ErrorHandler = std::function<void(const BackendError&)>;

    explicit BackendClient(Settings settings);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    bool enabled() const { return !settings_.address.empty(); }
    // Runs the handlers of the calls finished so far, in completion order; returns how many ran.
    std::size_t poll();
    // Calls sent and not yet handled by poll().
    std::size_t pending() const;
    // Ticket of the last successful login (sent with every later call).
    std::string session_ticket() const;

    void login_with_device(const LoginWithDeviceRequest& request, ResultHandler<LoginResult> on_result,
                           ErrorHandler on_error);
    void update_display_name(const UpdateDisplayNameRequest& request,
                             ResultHandler<UpdateDisplayNameResult> on_result, ErrorHandler on_error);
    void update_player_data(const UpdatePlayerDataRequest& request,
                            ResultHandler<UpdatePlayerDataResult> on_result, ErrorHandler on_error);
    void get_player_data(const GetPlayerDataRequest& request, ResultHandler<GetPlayerDataResult> on_result,
                         ErrorHandler on_error);
    void update_player_statistics(const UpdatePlayerStatisticsRequest& request,
                                  ResultHandler<UpdatePlayerStatisticsResult> on_result,
                                  ErrorHandler on_error);
    void get_leaderboard(const GetLeaderboardRequest& request, ResultHandler<GetLeaderboardResult> on_result,
                         ErrorHandler on_error);
    void list_membership(const ListMembershipRequest& request, ResultHandler<ListMembershipResult> on_result,
                         ErrorHandler on_error);
    void create_group(const CreateGroupRequest& request, ResultHandler<CreateGroupResult> on_result,
                      ErrorHandler on_error);
    void delete_group(const DeleteGroupRequest& request, ResultHandler<DeleteGroupResult> on_result,
                      ErrorHandler on_error);
    void invite_to_group(const InviteToGroupRequest& request, ResultHandler<GroupEntityResult> on_result,
                         ErrorHandler on_error);
    void accept_group_invitation(const AcceptGroupInvitationRequest& request,
                                 ResultHandler<GroupEntityResult> on_result, ErrorHandler on_error);
    void apply_to_group(const ApplyToGroupRequest& request, ResultHandler<GroupEntityResult> on_result,
                        ErrorHandler on_error);
    void accept_group_application(const AcceptGroupApplicationRequest& request,
                                  ResultHandler<GroupEntityResult> on_result, ErrorHandler on_error);
    void remove_members(const RemoveMembersRequest& request, ResultHandler<RemoveMembersResult> on_result,
                        ErrorHandler on_error);
    void report_platform_score(const ReportPlatformScoreRequest& request,
                               ResultHandler<ReportPlatformScoreResult> on_result, ErrorHandler on_error);
    void get_platform_leaderboard(const GetPlatformLeaderboardRequest& request,
                                  ResultHandler<GetPlatformLeaderboardResult> on_result,
                                  ErrorHandler on_error);

  private:
    using Job = std::function<void(BackendTransport&)>;
    using Completion = std::function<void()>;

    template <typename Result, typename Request>
    void send(const char* path, const Request& request, ResultHandler<Result> on_result,
              ErrorHandler on_error);
    void enqueue(Job job);
    void complete(Completion completion);
    void work();

    Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Completion> done_;
    std::size_t in_flight_ = 0;
    std::string ticket_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace online
