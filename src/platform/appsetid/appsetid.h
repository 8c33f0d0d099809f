// The app-set identifier: an identifier that the apps of one maker share on a device.
//
// Init() asks for it once; the answer reaches the callback on a thread of the service's own (as
// the phone's plugin does), so the callback must only store the text and publish it to the main
// thread (an atomic flag, release on write and acquire on read).
//
// On the desktop the identifier is a random version 4 UUID made from the operating system's
// random source at the first request and kept in the file "app-set-id" of a folder shared by
// the maker's apps ($XDG_DATA_HOME/<maker>/, see app_set_id_folder). It is never derived from
// the hardware, the network or an account.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::appsetid {

// Receives the one answer of an Init() call, on the service's thread.
class Callback {
public:
    virtual ~Callback() = default;
    virtual void onSuccess(std::string appSetId) = 0;
    virtual void onError(std::string msg) = 0;
};

class AppSetIdService {
public:
    virtual ~AppSetIdService() = default;
    // Asks for the identifier; `callback` gets exactly one answer, later, on another thread.
    virtual void Init(std::shared_ptr<Callback> callback) = 0;
};

// The desktop service: the identifier file in `folder`, made when missing.
class DesktopAppSetId : public AppSetIdService {
public:
    explicit DesktopAppSetId(std::filesystem::path folder);
    // Waits for answers still being made.
    ~DesktopAppSetId() override;
    void Init(std::shared_ptr<Callback> callback) override;

private:
    std::filesystem::path folder_;
    std::vector<std::jthread> workers_;
};

// Reads the identifier kept in `folder`, or makes, stores and returns a new one. Throws
// std::runtime_error with a message naming the file when it can be neither read nor made.
std::string read_or_make_app_set_id(const std::filesystem::path& folder);

// A fresh random version 4 UUID in lower-case text ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
// Throws std::runtime_error when the operating system's random source fails.
std::string random_uuid_v4();

// The folder the maker's apps share: $XDG_DATA_HOME/<maker> (~/.local/share/<maker>).
std::filesystem::path app_set_id_folder(const std::string& maker);

// The service the game uses; an unanswering fake until one is installed.
AppSetIdService& service();
// Installs the process-wide service; nullptr goes back to the unanswering default.
void set_service(std::unique_ptr<AppSetIdService> service);

} // namespace platform::appsetid
