// Plain records as JSON: one member per field, named as the field, in declaration order.
//
//     struct Answer {
//         std::string MD5;
//         std::vector<Slot> slots;
//         JSON_RECORD(Answer, MD5, slots)
//     };
//
// Reading fills the members that are present; members the record does not declare are ignored
// and absent ones keep the field's initial value. A member of the wrong kind, or a text that is
// not an object, throws Json::exception. A record that is only written or only read leaves the
// other function unused, which is no fault.
#pragma once

#include "platform/engine/reflection.h"

#include <string>

#define JSON_RECORD_TO(field) json_out[#field] = record.field;
#define JSON_RECORD_FROM(field) record.field = json_in.value(#field, defaults.field);

#define JSON_RECORD(Type, ...)                                                                     \
    [[maybe_unused]] friend void to_json(::platform::Json& json_out, const Type& record) {         \
        json_out = ::platform::Json::object();                                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JSON_RECORD_TO, __VA_ARGS__))                     \
    }                                                                                              \
    [[maybe_unused]] friend void from_json(const ::platform::Json& json_in, Type& record) {        \
        if (!json_in.is_object()) {                                                                \
            throw ::platform::Json::type_error::create(302, "a " #Type " must be an object",       \
                                                       &json_in);                                  \
        }                                                                                          \
        const Type defaults{};                                                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JSON_RECORD_FROM, __VA_ARGS__))                   \
    }

namespace platform::json {

// The JSON text of a record.
template <class T> std::string to_text(const T& record) {
    return Json(record).dump();
}

} // namespace platform::json
