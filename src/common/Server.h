// The game's JSON web client: posts a plain request record to a web service and turns the answer
// into a plain response record, asking again every 10 seconds of real time until an answer is
// usable or the server says 501 (it will never serve this). Each call is a routine that the
// caller runs as a nested step:
//
//     Server::CResponse<CPResponceSlotsData> response;
//     co_await Server::SendRequest(HOST + GET_CP_ORDERED_DATA, &request, response);
//     if (response.IsSuc) { use(*response.Response); }
#pragma once

#include "platform/engine/routine.h"
#include "platform/json/record.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Common {

class Server {
public:
    // Filled by a request's routine; read once the routine has ended.
    template <class T> struct CResponse {
        // An answer arrived and parsed into a record.
        bool IsSuc = false;
        // The parsed answer of the last successful exchange.
        std::shared_ptr<T> Response;
    };

    // Time-out of one exchange, and the pause before asking again, in seconds.
    static constexpr double kTimeoutSeconds = 10;
    static constexpr double kRetrySeconds = 10;
    // Largest answer body read; a longer one counts as no answer.
    static constexpr std::size_t kMaxAnswerBytes = 256 * 1024;

    // Posts `json_obj` (none when null) to `uri` until an answer parses or the server says 501.
    // `responce` must outlive the routine.
    template <class T, class Q>
    static platform::Routine SendRequest(std::string uri, const Q* json_obj,
                                         CResponse<T>& responce) {
        std::optional<std::string> body;
        if (json_obj) {
            body = platform::json::to_text(*json_obj);
        }
        return Exchange(
            std::move(uri), std::move(body),
            [&responce](const std::string& text) {
                const platform::Json parsed = platform::Json::parse(text);
                if (parsed.is_null()) {
                    responce.Response = nullptr;
                    return false;
                }
                responce.Response = std::make_shared<T>(parsed.template get<T>());
                responce.IsSuc = true;
                return true;
            },
            [&responce] { responce.IsSuc = false; });
    }

    // The same with no request body.
    template <class T>
    static platform::Routine SendRequest(std::string uri, CResponse<T>& responce) {
        return SendRequest<T, std::nullptr_t>(std::move(uri), nullptr, responce);
    }

    // Posts `json_obj` once and forgets the answer.
    template <class Q> static platform::Routine SendRequest(std::string url, const Q& json_obj) {
        return PostOnce(std::move(url), platform::json::to_text(json_obj));
    }

private:
    // Reads an answer body; true when it was usable. May throw on a bad answer.
    using Reader = std::function<bool(const std::string&)>;

    static platform::Routine Exchange(std::string uri, std::optional<std::string> body, Reader read,
                                      std::function<void()> on_bad_answer);
    static platform::Routine PostOnce(std::string url, std::string body);
};

} // namespace Common
