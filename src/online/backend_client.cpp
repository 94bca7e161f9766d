// BackendClient: asynchronous calls to the backend service whose handlers run on the game's main thread.
#include "online/backend_client.h"

#include <algorithm>

namespace online {

// Runs backend requests on worker threads and hands their outcomes to whichever thread calls
// poll(). Each public call goes through send(), which counts it and queues a job; a worker runs
// the job on its own transport and queues a completion holding the result or the error; poll()
// takes the completions and runs the handlers. One mutex guards both queues, the count, the ticket
// and the stop flag. With an empty address no worker starts, and send() queues an error instead.
BackendClient::BackendClient(Settings settings) : settings_(std::move(settings)) {
    if (!enabled()) return;
    // A setting of zero or less still gives one worker, since queued jobs would otherwise never
    // run.
    const int count = std::max(1, settings_.workers);
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

BackendClient::~BackendClient() {
    {
        // Setting the flag under the mutex keeps a worker from missing it between testing its wait
        // condition and falling asleep. Jobs not yet started are dropped without calling their
        // handlers.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joining waits for a request already under way, so destruction can block until that request
    // ends. The completion it adds is discarded with done_.
    for (auto& worker : workers_) worker.join();
}

std::size_t BackendClient::poll() {
    std::vector<Completion> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping takes the whole batch at once; a completion added while the handlers run waits
        // for the next poll().
        ready.swap(done_);
        // The count drops before the handlers run: with three calls in flight and two finished,
        // the first handler sees pending() at 1.
        in_flight_ -= ready.size();
    }
    // Outside the lock: a handler may send the next call (the invite flow does).
    for (auto& completion : ready) completion();
    return ready.size();
}

std::size_t BackendClient::pending() const {
    std::lock_guard lock(mutex_);
    return in_flight_;
}

// Returns a copy taken under the lock, because a worker may be replacing the ticket at the same
// moment.
std::string BackendClient::session_ticket() const {
    std::lock_guard lock(mutex_);
    return ticket_;
}

// The job owns copies of the path and the request, so the caller's arguments need not outlive this
// call. The template can be defined here because the methods that instantiate it are in this file
// too.
template <typename Result, typename Request>
void BackendClient::send(const char* path, const Request& request, ResultHandler<Result> on_result,
                         ErrorHandler on_error) {
    {
        // Counted before the job is queued; otherwise poll() could subtract a call not yet added
        // and wrap the unsigned count. The lock ends with this block because enqueue() and
        // complete() take the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        ++in_flight_;
    }
    if (!enabled()) {
        // With no workers, the error still goes through done_, so its handler runs inside poll()
        // and not in the middle of the caller's own call.
        complete([on_error = std::move(on_error)] {
            if (on_error) on_error({0, "backend_off", "no backend address is set"});
        });
        return;
    }
    // Being mutable lets the job move its captured handlers into the completion instead of copying
    // them; that is sound because a job runs once.
    enqueue([this, path = std::string(path), request, on_result = std::move(on_result),
             on_error = std::move(on_error)](BackendTransport& transport) mutable {
        Result result;
        BackendError error;
        // The ticket is read when the job runs, not when the call was made, so a call sent from a
        // login's success handler finds the new ticket already stored.
        const bool ok = transport.Call(path, request, session_ticket(), result, error);
        // Decided at compile time, so the other result types need no session_ticket field.
        if constexpr (std::is_same_v<Result, LoginResult>) {
            // Stored here, before any later call leaves a worker.
            if (ok) {
                std::lock_guard lock(mutex_);
                ticket_ = result.session_ticket;
            }
        }
        if (ok)
            complete([on_result = std::move(on_result), result = std::move(result)] {
                if (on_result) on_result(result);
            });
        else
            complete([on_error = std::move(on_error), error = std::move(error)] {
                if (on_error) on_error(error);
            });
    });
}

void BackendClient::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    // One job needs one worker, and notifying after the unlock lets that worker take the mutex at
    // once.
    wake_.notify_one();
}

// Called on a worker, or on the caller's thread when the backend is off. Nothing is notified,
// since poll() collects done_ by itself.
void BackendClient::complete(Completion completion) {
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(completion));
}

void BackendClient::work() {
    // Each worker keeps one transport for its whole life, so a connection is never shared between
    // threads.
    BackendTransport transport(settings_.address, settings_.timeout);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wake-ups and jobs queued before this wait began.
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked: the request blocks, and the job itself locks the mutex to read the ticket
        // and to queue its completion.
        job(transport);
    }
}

// This and the methods below only bind a service path and a result type to send(). Naming
// LoginResult here is what makes send() store the ticket.
void BackendClient::login_with_device(const LoginWithDeviceRequest& request,
                                      ResultHandler<LoginResult> on_result, ErrorHandler on_error) {
    send<LoginResult>("/v1/login/device", request, std::move(on_result), std::move(on_error));
}

void BackendClient::update_display_name(const UpdateDisplayNameRequest& request,
                                        ResultHandler<UpdateDisplayNameResult> on_result,
                                        ErrorHandler on_error) {
    send<UpdateDisplayNameResult>("/v1/player/display-name", request, std::move(on_result),
                                  std::move(on_error));
}

void BackendClient::update_player_data(const UpdatePlayerDataRequest& request,
                                       ResultHandler<UpdatePlayerDataResult> on_result,
                                       ErrorHandler on_error) {
    send<UpdatePlayerDataResult>("/v1/player/data/update", request, std::move(on_result),
                                 std::move(on_error));
}

void BackendClient::get_player_data(const GetPlayerDataRequest& request,
                                    ResultHandler<GetPlayerDataResult> on_result, ErrorHandler on_error) {
    send<GetPlayerDataResult>("/v1/player/data/get", request, std::move(on_result), std::move(on_error));
}

void BackendClient::update_player_statistics(const UpdatePlayerStatisticsRequest& request,
                                             ResultHandler<UpdatePlayerStatisticsResult> on_result,
                                             ErrorHandler on_error) {
    send<UpdatePlayerStatisticsResult>("/v1/statistics/update", request, std::move(on_result),
                                       std::move(on_error));
}

void BackendClient::get_leaderboard(const GetLeaderboardRequest& request,
                                    ResultHandler<GetLeaderboardResult> on_result, ErrorHandler on_error) {
    send<GetLeaderboardResult>("/v1/leaderboard/get", request, std::move(on_result), std::move(on_error));
}

void BackendClient::list_membership(const ListMembershipRequest& request,
                                    ResultHandler<ListMembershipResult> on_result, ErrorHandler on_error) {
    send<ListMembershipResult>("/v1/groups/list-memberships", request, std::move(on_result),
                               std::move(on_error));
}

void BackendClient::create_group(const CreateGroupRequest& request,
                                 ResultHandler<CreateGroupResult> on_result, ErrorHandler on_error) {
    send<CreateGroupResult>("/v1/groups/create", request, std::move(on_result), std::move(on_error));
}

void BackendClient::delete_group(const DeleteGroupRequest& request,
                                 ResultHandler<DeleteGroupResult> on_result, ErrorHandler on_error) {
    send<DeleteGroupResult>("/v1/groups/delete", request, std::move(on_result), std::move(on_error));
}

// The invitation and application calls share one result type and differ in request and path.
void BackendClient::invite_to_group(const InviteToGroupRequest& request,
                                    ResultHandler<GroupEntityResult> on_result, ErrorHandler on_error) {
    send<GroupEntityResult>("/v1/groups/invite", request, std::move(on_result), std::move(on_error));
}

void BackendClient::accept_group_invitation(const AcceptGroupInvitationRequest& request,
                                            ResultHandler<GroupEntityResult> on_result,
                                            ErrorHandler on_error) {
    send<GroupEntityResult>("/v1/groups/accept-invitation", request, std::move(on_result),
                            std::move(on_error));
}

void BackendClient::apply_to_group(const ApplyToGroupRequest& request,
                                   ResultHandler<GroupEntityResult> on_result, ErrorHandler on_error) {
    send<GroupEntityResult>("/v1/groups/apply", request, std::move(on_result), std::move(on_error));
}

void BackendClient::accept_group_application(const AcceptGroupApplicationRequest& request,
                                             ResultHandler<GroupEntityResult> on_result,
                                             ErrorHandler on_error) {
    send<GroupEntityResult>("/v1/groups/accept-application", request, std::move(on_result),
                            std::move(on_error));
}

void BackendClient::remove_members(const RemoveMembersRequest& request,
                                   ResultHandler<RemoveMembersResult> on_result, ErrorHandler on_error) {
    send<RemoveMembersResult>("/v1/groups/remove-members", request, std::move(on_result),
                              std::move(on_error));
}

void BackendClient::report_platform_score(const ReportPlatformScoreRequest& request,
                                          ResultHandler<ReportPlatformScoreResult> on_result,
                                          ErrorHandler on_error) {
    send<ReportPlatformScoreResult>("/v1/platform-leaderboards/report-score", request, std::move(on_result),
                                    std::move(on_error));
}

void BackendClient::get_platform_leaderboard(const GetPlatformLeaderboardRequest& request,
                                             ResultHandler<GetPlatformLeaderboardResult> on_result,
                                             ErrorHandler on_error) {
    send<GetPlatformLeaderboardResult>("/v1/platform-leaderboards/get", request, std::move(on_result),
                                       std::move(on_error));
}

}  // namespace online
