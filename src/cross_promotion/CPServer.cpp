/*
 * Keeps the promotion data fresh through two routines that Start launches together: one repeats
 * the slot-list request, the other asks once for the download-all links. Awake has to read the
 * host first, since both addresses are built from it. The MD5 kept in the preferences ties one
 * slot request to the next: it goes out with the request, and an answer carrying the same value
 * leaves CPData untouched.
 */
#include "cross_promotion/CPServer.h"

#include "common/Server.h"
#include "common/UserID.h"
#include "cross_promotion/CPData.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

using namespace platform;

namespace Nuvo {
namespace {

constexpr const char* kExistMD5Key = "NUVO_CPEXSTMD5";

} // namespace

std::string CPServer::CPExistMD5() {
    return prefs::preferences().get_string(kExistMD5Key);
}

void CPServer::SetCPExistMD5(const std::string& md5) {
    prefs::preferences().set_string(kExistMD5Key, md5);
}

void CPServer::Awake() {
    HOST = settings().get<std::string>("cp.host", "");
}

void CPServer::Start() {
    start_routine(_getSlots());
    start_routine(_getDownloadLinks());
}

Routine CPServer::_getSlots() {
    // The request carries the user id, so nothing is sent until that id is ready.
    while (!Common::UserID::Instance || !Common::UserID::Instance->IsReady()) {
        co_await next_frame();
    }
    for (;;) {
        const CPSlotsDataPostRequest request{.gameId = CPGameId,
                                             .version = VERSION,
                                             .userId = Common::UserID::GetUserIDFV(),
                                             .existMD5 = CPExistMD5()};
        Common::Server::CResponse<CPResponceSlotsData> response;
        co_await Common::Server::SendRequest(HOST + GET_CP_ORDERED_DATA, &request, response);
        // The response is only dereferenced after success; a failed request keeps the stored MD5
        // and waits as long as a successful one.
        if (response.IsSuc && response.Response->MD5 != CPExistMD5()) {
            SetCPExistMD5(response.Response->MD5);
            CPData::UpdateDataFromServer(response.Response->slots);
        }
        // The wait starts when the request has ended and uses unscaled time, so slowing or pausing
        // the game clock does not stretch it. With an end at 100 the next request goes out once
        // the clock is past 86500.
        const double ended = world().time().unscaled_time();
        while (world().time().unscaled_time() - ended <= kRefreshSeconds) {
            co_await next_frame();
        }
    }
}

Routine CPServer::_getDownloadLinks() {
    Common::Server::CResponse<CPResponceDownloadAll> response;
    co_await Common::Server::SendRequest(HOST + GET_DOWNLOAD_ALL_DATA, response);
    if (response.IsSuc) {
        CPData::UpdateDataFromServer(*response.Response);
    }
}

void CPServer::Reflect(TypeBuilder<CPServer>&) {}

} // namespace Nuvo

REGISTER_COMPONENT_AS(Nuvo::CPServer, "CPServer");
