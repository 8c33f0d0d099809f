/*
 * Keeps one random identifier in a file and hands it to callbacks from worker threads. Each Init()
 * starts a thread that reads the file, or makes and stores a new identifier, and then gives
 * exactly one answer. The process-wide service sits in one static pointer that starts as a service
 * which never answers, so service() always has an object to return.
 */
#include "platform/appsetid/appsetid.h"
#include "platform/files/files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <sys/random.h>

namespace platform::appsetid {
namespace {

constexpr const char* kFileName = "app-set-id";

bool is_uuid(const std::string& text) {
    // Lower case only, with the version digit 4 and a variant digit of 8, 9, a or b; text in upper
    // case counts as damaged and is replaced.
    static const std::regex shape(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    return std::regex_match(text, shape);
}

// Asks nothing and answers nothing: a build without an identifier service.
class Unanswering : public AppSetIdService {
public:
    void Init(std::shared_ptr<Callback>) override {}
};

std::unique_ptr<AppSetIdService>& installed() {
    static std::unique_ptr<AppSetIdService> current = std::make_unique<Unanswering>();
    return current;
}

} // namespace

std::string random_uuid_v4() {
    std::array<unsigned char, 16> bytes{};
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on from what it already has.
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error(std::string("the system's random source failed: ") +
                                     std::strerror(errno));
        }
        got += static_cast<std::size_t>(n);
    }
    // Version and variant bits overwrite random ones: 0xB7 becomes 0x47 here, and 0xF2 becomes
    // 0xB2 in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

std::string read_or_make_app_set_id(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    if (std::ifstream in(file); in) {
        std::string id;
        std::getline(in, id);
        if (is_uuid(id)) {
            return id;
        }
        // A damaged file is replaced: a new identifier is better than none.
    }
    std::error_code ec;
    // The error code is not checked here; a folder that cannot be made shows up as a failed write
    // below, which throws.
    std::filesystem::create_directories(folder, ec);
    const std::string id = random_uuid_v4();
    if (files::write_atomically(file, id + "\n")) {
        throw std::runtime_error(file.string() + ": cannot write the identifier");
    }
    return id;
}

std::filesystem::path app_set_id_folder(const std::string& maker) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / maker;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share" / maker;
}

DesktopAppSetId::DesktopAppSetId(std::filesystem::path folder) : folder_(std::move(folder)) {}

DesktopAppSetId::~DesktopAppSetId() = default;

void DesktopAppSetId::Init(std::shared_ptr<Callback> callback) {
    // The thread holds its own copies of the folder and the callback pointer.
    workers_.emplace_back([folder = folder_, callback = std::move(callback)] {
        std::string id;
        try {
            id = read_or_make_app_set_id(folder);
        } catch (const std::exception& e) {
            callback->onError(e.what());
            return;
        }
        // Outside the try, so an exception from onSuccess cannot lead to a second answer through
        // onError.
        callback->onSuccess(id);
    });
}

AppSetIdService& service() {
    return *installed();
}

void set_service(std::unique_ptr<AppSetIdService> service) {
    // Destroys the previous service, so a reference from service() must not be kept across this
    // call.
    installed() = service ? std::move(service) : std::make_unique<Unanswering>();
}

} // namespace platform::appsetid
